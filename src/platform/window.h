#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

namespace platform {

class Page;

/// A top-level window holding one page and that page's modal stack.
///
/// The page fills the window; pages pushed modally lie over it, each covering the whole window
/// and resized with it. A window deletes itself when closed. Closing emits Closing and then
/// Destroying; a window destroyed without being closed still emits Destroying, exactly once.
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

Q_SIGNALS:
    /// The window is closing (the user or code closed it); Destroying follows.
    void Closing();
    /// The window is going away: closed, or destroyed with the application. Emitted once, while
    /// its pages still exist.
    void Destroying();
    /// The window's size changed.
    void SizeChanged();

protected:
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
    };

    void EmitDestroying();
    void Fit(QWidget *widget) const;
    QMargins FrameAllowance() const;
    QRect AvailableArea() const;
    void KeepInside();
    void Block(QWidget *below, ModalEntry &entry);
    void Unblock(QWidget *below, const ModalEntry &entry);
    void ForgetModal(QObject *object);
    static void FocusInto(QWidget *page);

    QPointer<platform::Page> page;
    QList<ModalEntry> modals;
    bool destroyingEmitted = false;
};

} // namespace platform
