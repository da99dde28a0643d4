#pragma once

#include <QLayout>
#include <QList>

namespace platform {

/// A layout that places its items in a row and wraps them onto a new line when the row is
/// full, like a wrapping flex layout. The layout's alignment places each line (left, centred,
/// right) and the block of lines (top, centred, bottom); items keep their size hints.
class FlowLayout : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowLayout)

public:
    /// Spacings of -1 take the layout's spacing().
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = -1,
                        int verticalSpacing = -1);
    ~FlowLayout() override;

    /// The gap between items of a line.
    int HorizontalSpacing() const;
    void SetHorizontalSpacing(int spacing);
    /// The gap between lines.
    int VerticalSpacing() const;
    void SetVerticalSpacing(int spacing);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Lays the items out in `rect` (moving them unless `measureOnly`); returns the height used.
    int Arrange(const QRect &rect, bool measureOnly) const;

    QList<QLayoutItem *> items;
    int horizontalSpacing = -1;
    int verticalSpacing = -1;
};

} // namespace platform
