#pragma once

#include "completion.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace platform {

class ActivityIndicator;
class Page;

/// A top-level window holding one page and that page's modal stack.
///
/// The page fills the window; pages pushed modally lie over it, each covering the whole window
/// and resized with it. A window deletes itself when closed. Closing emits Closing and then
/// Destroying; a window destroyed without being closed still emits Destroying, exactly once.
///
/// A close, the user's or code's, never cuts off a save: while a write runs inside the window
/// (WriteInProgress) the window waits for it with a busy indicator, then lets its pages ask
/// (Page::ConfirmCloseAsync, the topmost page first), and closes only when none kept it.
class Window : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Window)
    Q_PROPERTY(QString title READ Title WRITE SetTitle)

public:
    /// A hidden window holding `page` (which may be null and set later).
    explicit Window(platform::Page *page = nullptr, QWidget *parent = nullptr);
    ~Window() override;

    /// The page that fills the window.
    platform::Page *Page() const;
    /// Replaces the page: the old page and every modal page over it are hidden at once and
    /// deleted later, so a handler of the old page can still finish its current step.
    void SetPage(platform::Page *newPage);

    /// The window's title.
    QString Title() const { return windowTitle(); }
    void SetTitle(const QString &title) { setWindowTitle(title); }
    /// Shows `title` while `shownPage`, a modal page of this window, is on it: when the page is
    /// popped, deleted or replaced, the window takes back the title it had before the page first
    /// set one (a page pushed later that set a title of its own keeps it). For any other page it
    /// only sets the title. So a page never reaches back to its window to restore the title,
    /// least of all from its destructor, when the window may be half destroyed already.
    void SetTitleWhileShown(const platform::Page *shownPage, const QString &title);

    int Width() const { return width(); }
    int Height() const { return height(); }
    /// Asks for a new size, made smaller where it would not fit the free area of the window's
    /// screen with its frame (the window system may adjust it further).
    /// A window that is shown, or was placed, stays whole on the screen: it moves as far as
    /// the new size needs.
    void Resize(int width, int height);
    /// Asks for a new width or height, keeping the other; fitted as Resize() fits.
    void SetWidthRequest(int width) { Resize(width, height()); }
    void SetHeightRequest(int height) { Resize(width(), height); }

    /// `wanted`, made smaller where it would not fit the free area of the window's screen
    /// (QScreen::availableGeometry: without panels and docks) once the window's frame is added.
    QSize FittedSize(const QSize &wanted) const;
    /// Moves the window so that it lies, frame included, in the middle of its screen's free
    /// area, making it smaller first where it would not fit.
    void CentreOnScreen();

    /// The modal pages, bottom first.
    QList<platform::Page *> ModalStack() const;
    /// The page the user sees and types into: the topmost modal page, or the window's page.
    platform::Page *TopPage() const;

    /// Pushes `pushed` over the window (see Navigation::PushModalAsync); throws NavigationError.
    void PushModal(platform::Page *pushed);
    /// Pops the topmost modal page (see Navigation::PopModalAsync); throws NavigationError.
    void PopModal();

    /// Closes the window as the user's close does: waits while a write runs inside it, lets its
    /// pages ask, and closes. True once the window has closed (or gone), false when a page kept
    /// it open. A call while another close waits or asks shares that close's outcome.
    QCoro::Task<bool> CloseAsync();
    /// Whether a close is waiting for a write or for a page's question now.
    bool IsClosing() const { return closeAttempt.has_value(); }

Q_SIGNALS:
    /// The window is closing (the user or code closed it); Destroying follows.
    void Closing();
    /// The window is going away: closed, or destroyed with the application. Emitted once, while
    /// its pages still exist.
    void Destroying();
    /// The window's size changed.
    void SizeChanged();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct ModalEntry
    {
        platform::Page *page = nullptr;
        // Kept apart from `page` to recognise the page in its destroyed() signal, when it is
        // only a QObject any more.
        QObject *object = nullptr;
        QPointer<QWidget> focusBefore;
        bool belowWasDisabled = false;
        // The window's title before the page set one through SetTitleWhileShown.
        std::optional<QString> titleBefore;
    };

    void EmitDestroying();
    // Whether a close must wait for a write or let a page ask first.
    bool MustWaitOrAsk() const;
    void ShowCloseIndicator(bool shown);
    void Fit(QWidget *widget) const;
    QMargins FrameAllowance() const;
    QRect AvailableArea() const;
    void KeepInside();
    void Block(QWidget *below, ModalEntry &entry);
    void Unblock(QWidget *below, const ModalEntry &entry);
    void ForgetModal(QObject *object);
    void GiveBackTitle(qsizetype goneIndex, const ModalEntry &gone);
    static void FocusInto(QWidget *page);

    QPointer<platform::Page> page;
    QList<ModalEntry> modals;
    bool destroyingEmitted = false;
    // The close that waits or asks, whose outcome a second close shares.
    std::optional<Completion<bool>> closeAttempt;
    // Set once the pages allowed the close: the close event then goes through.
    bool closeAllowed = false;
    ActivityIndicator *closeIndicator = nullptr;
    // Where the window's frame stood when last moved, for the window Qt makes anew.
    std::optional<QPoint> framePosition;
};

} // namespace platform
