#include "window.h"

#include "activity_indicator.h"
#include "application.h"
#include "error.h"
#include "handler.h"
#include "page.h"
#include "unsaved_work.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// The size a window opens at unless its page asks for another.
constexpr QSize DefaultSize(1024, 720);
// What a window manager's frame is taken to add while no window shows one yet: a title bar and
// thin borders.
constexpr QMargins DefaultFrame(8, 32, 8, 8);

// The frame that `window` wears: what its frame geometry adds to its geometry, or nothing while
// the window system has not framed it.
QMargins FrameOf(const QWidget *window)
{
    if (!window || !window->isVisible()) {
        return {};
    }
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    return { inside.left() - frame.left(), inside.top() - frame.top(),
             frame.right() - inside.right(), frame.bottom() - inside.bottom() };
}

} // namespace

Window::Window(platform::Page *initialPage, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::applicationName());
    resize(FittedSize(DefaultSize));
    SetPage(initialPage);
}

Window::~Window()
{
    EmitDestroying();
    // The pages are deleted as children after this body, when `modals` is gone already; their
    // destroyed() signals must not reach ForgetModal then.
    for (const ModalEntry &entry : std::as_const(modals)) {
        disconnect(entry.object, &QObject::destroyed, this, nullptr);
    }
    modals.clear();
}

platform::Page *Window::Page() const
{
    return page;
}

void Window::SetPage(platform::Page *newPage)
{
    if (newPage == page) {
        return;
    }
    for (const ModalEntry &entry : std::as_const(modals)) {
        QObject::disconnect(entry.object, &QObject::destroyed, this, nullptr);
        entry.page->hide();
        entry.page->deleteLater();
    }
    // The lowest page that set a title found the window's own.
    for (const ModalEntry &entry : std::as_const(modals)) {
        if (entry.titleBefore) {
            setWindowTitle(*entry.titleBefore);
            break;
        }
    }
    modals.clear();
    if (page) {
        page->hide();
        page->deleteLater();
    }
    page = newPage;
    if (page) {
        page->setParent(this);
        Fit(page);
        page->show();
        FocusInto(page);
    }
}

QList<platform::Page *> Window::ModalStack() const
{
    QList<platform::Page *> stack;
    stack.reserve(modals.size());
    for (const ModalEntry &entry : modals) {
        stack.append(entry.page);
    }
    return stack;
}

platform::Page *Window::TopPage() const
{
    return modals.isEmpty() ? page.data() : modals.last().page;
}

void Window::PushModal(platform::Page *pushed)
{
    if (!pushed) {
        throw NavigationError(QStringLiteral("There is no page to show."));
    }
    if (pushed == page || ModalStack().contains(pushed)) {
        throw NavigationError(QStringLiteral("This page is already shown in the window."));
    }
    ModalEntry entry { pushed, pushed, focusWidget(), false, std::nullopt };
    Block(TopPage(), entry);
    modals.append(entry);
    connect(pushed, &QObject::destroyed, this, &Window::ForgetModal);

    pushed->setParent(this);
    Fit(pushed);
    pushed->show();
    pushed->raise();
    FocusInto(pushed);
}

void Window::PopModal()
{
    if (modals.isEmpty()) {
        throw NavigationError(QStringLiteral("There is no modal page to close."));
    }
    const ModalEntry entry = modals.takeLast();
    disconnect(entry.object, &QObject::destroyed, this, nullptr);
    entry.page->hide();
    entry.page->deleteLater();
    GiveBackTitle(modals.size(), entry);
    Unblock(TopPage(), entry);
}

void Window::SetTitleWhileShown(const platform::Page *shownPage, const QString &title)
{
    for (ModalEntry &entry : modals) {
        if (entry.page == shownPage && !entry.titleBefore) {
            entry.titleBefore = windowTitle();
        }
    }
    setWindowTitle(title);
}

QCoro::Task<bool> Window::CloseAsync()
{
    QPointer self(this);
    if (closeAttempt) {
        const Completion<bool> running = *closeAttempt;
        co_return co_await running;
    }
    if (destroyingEmitted) {
        co_return true;
    }
    const Completion<bool> attempt;
    closeAttempt = attempt;
    bool closed = false;
    for (;;) {
        if (WriteInProgress::RunsInside(this)) {
            ShowCloseIndicator(true);
            co_await WriteInProgress::EndedInside(this);
            if (!self) {
                attempt.Complete(true);
                co_return true;
            }
            ShowCloseIndicator(false);
        }
        // The page the user sees asks first, then the pages below it.
        QList<QPointer<platform::Page>> pages;
        for (qsizetype index = modals.size() - 1; index >= 0; --index) {
            pages.append(modals.at(index).page);
        }
        pages.append(page);
        bool allowed = true;
        for (const QPointer<platform::Page> &asking : std::as_const(pages)) {
            if (!asking || !asking->AsksBeforeClose()) {
                continue;
            }
            allowed = co_await asking->ConfirmCloseAsync();
            if (!self) {
                attempt.Complete(true);
                co_return true;
            }
            if (!allowed) {
                break;
            }
        }
        if (!allowed) {
            break;
        }
        // A write that began while a question was open is waited for as well.
        if (WriteInProgress::RunsInside(this)) {
            continue;
        }
        closeAllowed = true;
        closed = close();
        closeAllowed = false;
        break;
    }
    closeAttempt.reset();
    attempt.Complete(closed);
    co_return closed;
}

bool Window::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
        if (isVisible()) {
            framePosition = frameGeometry().topLeft();
        }
        break;
    case QEvent::WinIdChange:
        // Qt makes a shown window anew when the first view that draws through OpenGL (the web
        // engine's) appears in it. The new window would be placed anew by the window manager;
        // it opens where the old one stood instead.
        if (isVisible() && framePosition && windowHandle()) {
            windowHandle()->setFramePosition(*framePosition);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void Window::closeEvent(QCloseEvent *event)
{
    // A running write or a page that asks: the close goes the long way, which closes the window
    // again once it may.
    if (!closeAllowed && (closeAttempt || MustWaitOrAsk())) {
        event->ignore();
        if (!closeAttempt) {
            Fire(this, [this]() -> QCoro::Task<> { co_await CloseAsync(); });
        }
        return;
    }
    Q_EMIT Closing();
    event->accept();
    EmitDestroying();
}

bool Window::MustWaitOrAsk() const
{
    if (destroyingEmitted) {
        return false;
    }
    if (WriteInProgress::RunsInside(this)) {
        return true;
    }
    if (page && page->AsksBeforeClose()) {
        return true;
    }
    return std::any_of(modals.cbegin(), modals.cend(), [](const ModalEntry &entry) {
        return entry.page && entry.page->AsksBeforeClose();
    });
}

void Window::ShowCloseIndicator(bool shown)
{
    if (!closeIndicator) {
        closeIndicator = new ActivityIndicator(this);
        closeIndicator->setObjectName(QStringLiteral("WindowCloseIndicator"));
        closeIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
        closeIndicator->resize(48, 48);
    }
    closeIndicator->move((width() - closeIndicator->width()) / 2,
                         (height() - closeIndicator->height()) / 2);
    closeIndicator->SetRunning(shown);
    closeIndicator->setVisible(shown);
    if (shown) {
        closeIndicator->raise();
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (page) {
        Fit(page);
    }
    for (const ModalEntry &entry : std::as_const(modals)) {
        Fit(entry.page);
    }
    Q_EMIT SizeChanged();
}

void Window::EmitDestroying()
{
    if (destroyingEmitted) {
        return;
    }
    destroyingEmitted = true;
    Q_EMIT Destroying();
}

void Window::Fit(QWidget *widget) const
{
    widget->setGeometry(rect());
}

QRect Window::AvailableArea() const
{
    // A window not shown yet opens on the screen of the main window.
    const QScreen *shown = nullptr;
    if (isVisible()) {
        shown = screen();
    } else if (const Application *application = Application::Current();
               application && application->MainWindow() && application->MainWindow() != this) {
        shown = application->MainWindow()->screen();
    }
    if (!shown) {
        shown = QGuiApplication::primaryScreen();
    }
    return shown ? shown->availableGeometry() : QRect();
}

QMargins Window::FrameAllowance() const
{
    // This window's own frame once it wears one; before, the main window's, which the same
    // window manager framed; before any, a typical one.
    if (const QMargins own = FrameOf(this); !own.isNull()) {
        return own;
    }
    if (const Application *application = Application::Current(); application) {
        if (const QMargins main = FrameOf(application->MainWindow()); !main.isNull()) {
            return main;
        }
    }
    return DefaultFrame;
}

QSize Window::FittedSize(const QSize &wanted) const
{
    const QRect area = AvailableArea();
    if (area.isEmpty()) {
        return wanted;
    }
    const QSize room = area.marginsRemoved(FrameAllowance()).size();
    return wanted.boundedTo(room).expandedTo(minimumSize());
}

void Window::Resize(int width, int height)
{
    resize(FittedSize(QSize(width, height)));
    if (isVisible() || testAttribute(Qt::WA_Moved)) {
        KeepInside();
    }
}

void Window::KeepInside()
{
    const QRect area = AvailableArea();
    if (area.isEmpty()) {
        return;
    }
    // pos() is where the frame's top left corner is.
    const QRect framed(pos(), size().grownBy(FrameAllowance()));
    QPoint to = framed.topLeft();
    to.rx() -= std::max(0, framed.right() - area.right());
    to.ry() -= std::max(0, framed.bottom() - area.bottom());
    to.rx() = std::max(to.x(), area.left());
    to.ry() = std::max(to.y(), area.top());
    if (to != framed.topLeft()) {
        move(to);
    }
}

void Window::CentreOnScreen()
{
    const QRect area = AvailableArea();
    if (area.isEmpty()) {
        return;
    }
    resize(FittedSize(size()));
    const QMargins frame = FrameAllowance();
    const QSize framed = size().grownBy(frame);
    // move() places the frame's top left corner.
    move(area.left() + std::max(0, (area.width() - framed.width()) / 2),
         area.top() + std::max(0, (area.height() - framed.height()) / 2));
}

void Window::Block(QWidget *below, ModalEntry &entry)
{
    if (!below) {
        return;
    }
    // Disabling (rather than only covering) also stops keyboard focus, shortcuts and events
    // sent straight to a widget below. A page the screen had disabled itself stays disabled.
    entry.belowWasDisabled = below->testAttribute(Qt::WA_ForceDisabled);
    below->setEnabled(false);
}

void Window::Unblock(QWidget *below, const ModalEntry &entry)
{
    if (below && !entry.belowWasDisabled) {
        below->setEnabled(true);
    }
    if (entry.focusBefore) {
        entry.focusBefore->setFocus();
    } else if (below) {
        FocusInto(below);
    }
}

void Window::ForgetModal(QObject *object)
{
    for (qsizetype index = 0; index < modals.size(); ++index) {
        if (modals[index].object != object) {
            continue;
        }
        const ModalEntry gone = modals.takeAt(index);
        GiveBackTitle(index, gone);
        if (index < modals.size()) {
            // The page above now lies over the one below the deleted page; it inherits how to
            // restore it.
            modals[index].belowWasDisabled = gone.belowWasDisabled;
            modals[index].focusBefore = gone.focusBefore;
        } else {
            Unblock(TopPage(), gone);
        }
        return;
    }
}

void Window::GiveBackTitle(qsizetype goneIndex, const ModalEntry &gone)
{
    if (!gone.titleBefore) {
        return;
    }
    // A page above that set a title of its own shows it still; it gives back the older title
    // when it goes in turn.
    for (qsizetype index = goneIndex; index < modals.size(); ++index) {
        if (modals[index].titleBefore) {
            modals[index].titleBefore = gone.titleBefore;
            return;
        }
    }
    setWindowTitle(*gone.titleBefore);
}

void Window::FocusInto(QWidget *target)
{
    // The first control of the page in tab order, else the page itself, so that typing goes
    // to the page on top and not to the one it covers.
    for (QWidget *candidate = target->nextInFocusChain(); candidate && candidate != target;
         candidate = candidate->nextInFocusChain()) {
        if (target->isAncestorOf(candidate) && (candidate->focusPolicy() & Qt::TabFocus)
            && candidate->isEnabled() && candidate->isVisibleTo(target)) {
            candidate->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    target->setFocus(Qt::OtherFocusReason);
}

} // namespace platform
