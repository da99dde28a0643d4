#pragma once

#include <QPlainTextEdit>

namespace platform {

/// A multi-line plain-text editor that grows with its text: its height follows the laid-out
/// document (wrapped lines included), never below HeightRequest(), so it shows every line
/// without a scroll bar of its own. Raises Focused and Unfocused like an entry.
class Editor : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Editor)

public:
    explicit Editor(QWidget *parent = nullptr);

    /// The text, as plain text.
    QString Text() const { return toPlainText(); }
    /// Replaces the text; the height follows.
    void SetText(const QString &text) { setPlainText(text); }

    /// The least height in pixels (the editor is never shorter); 0 until set.
    int HeightRequest() const { return heightRequest; }
    void SetHeightRequest(int height);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// The editor gained the keyboard focus.
    void Focused();
    /// The editor lost the keyboard focus.
    void Unfocused();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The height that shows the whole document at the current width.
    int ContentHeight() const;
    void FollowContent();

    int heightRequest = 0;
    int contentHeight = 0;
};

} // namespace platform
