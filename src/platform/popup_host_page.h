#pragma once

#include "page.h"

#include <QString>

namespace platform {

/// The object name of the host page's centring container.
inline const QString PopupContainerName = QStringLiteral("PopupContainer");
/// The host page's title.
inline const QString PopupHostTitle = QStringLiteral("Popup");

/// The modal page that shows one popup card over the calling page. A builder sets its
/// background to a translucent black (the caller stays visible, dimmed, and takes no input),
/// adds its card to PopupContainer, which centres it, or makes the card the page's whole content
/// with SetContent, and pushes the page with the calling page's Navigation().PushModalAsync.
/// CloseAsync or Escape closes it.
class PopupHostPage : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PopupHostPage)

public:
    explicit PopupHostPage(QWidget *parent = nullptr);

    /// The container that centres its one item, named PopupContainerName; null once
    /// SetContent replaced it.
    QWidget *PopupContainer = nullptr;

    /// Adds `card` as the container's item, centred.
    void AddCard(QWidget *card);
    /// Makes `content` the page's whole content in place of the centring container.
    void SetContent(QWidget *content);

    /// Closes the page: starts popping it from its window's modal stack and returns at once,
    /// before the pop; the caller cannot wait for it and hears of no failure. Closes nothing
    /// while the page is not the topmost modal page of a window (it was closed already, or is
    /// not shown).
    void CloseAsync();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<> CloseBody();
    bool closing = false;
};

} // namespace platform
