#pragma once

#include <QLabel>

/// A one-line label that, when its text is wider than its room, draws the words that fit and an
/// ellipsis instead of cutting the text off at the edge; the whole text shows as its tooltip
/// then. text() stays the whole text, so code that reads the label reads what it set.
class ElidingLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidingLabel)

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    /// The text as it is drawn at the label's current width.
    QString ElidedText() const;
    /// Whether the label is too narrow for its whole text.
    bool IsElided() const;

    /// Room for the ellipsis only: a layout may give the label less than its text needs.
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
