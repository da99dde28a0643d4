#pragma once

#include <QColor>
#include <QFrame>
#include <QMargins>
#include <QPointer>

class QVBoxLayout;

namespace platform {

/// A frame that paints a rounded rectangle (background, stroke, corner radius) and holds one
/// content widget inside its padding. Style sheets can set its look through the properties
/// (`qproperty-defaultStrokeColor: #c8c8c8;`).
class RoundedBorder : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedBorder)
    Q_PROPERTY(QColor strokeColor READ StrokeColor WRITE SetStrokeColor)
    Q_PROPERTY(QColor defaultStrokeColor READ DefaultStrokeColor WRITE SetDefaultStrokeColor)
    Q_PROPERTY(QColor backgroundColor READ BackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(qreal strokeThickness READ StrokeThickness WRITE SetStrokeThickness)
    Q_PROPERTY(qreal cornerRadius READ CornerRadius WRITE SetCornerRadius)

public:
    explicit RoundedBorder(QWidget *parent = nullptr);

    /// The widget inside the border, or null.
    QWidget *Content() const { return content; }
    /// Puts `widget` inside the border (the border owns it); the previous content is deleted.
    void SetContent(QWidget *widget);

    /// The border's own stroke colour; while unset (invalid) the default stroke colour is drawn.
    QColor StrokeColor() const { return strokeColor; }
    void SetStrokeColor(const QColor &color);
    /// The stroke colour of borders that set none of their own; the style sheet sets it per
    /// theme, so a colour set in code wins over the theme's.
    QColor DefaultStrokeColor() const { return defaultStrokeColor; }
    void SetDefaultStrokeColor(const QColor &color);
    /// The fill inside the stroke; invalid paints none.
    QColor BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const QColor &color);
    /// Zero draws no stroke.
    qreal StrokeThickness() const { return strokeThickness; }
    void SetStrokeThickness(qreal thickness);
    qreal CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(qreal radius);
    /// Space between the stroke and the content.
    QMargins Padding() const { return padding; }
    void SetPadding(const QMargins &margins);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void UpdateMargins();

    QVBoxLayout *contentLayout = nullptr;
    QPointer<QWidget> content;
    QColor strokeColor;
    QColor defaultStrokeColor { Qt::gray };
    QColor backgroundColor;
    qreal strokeThickness = 1;
    qreal cornerRadius = 0;
    QMargins padding;
};

} // namespace platform
