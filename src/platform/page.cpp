#include "page.h"

#include "dialogs.h"
#include "loaded_watcher.h"
#include "window.h"

#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace platform {

namespace {

Window *WindowOf(const QWidget *widget)
{
    // window() gives the top-level ancestor, or the widget itself when it has no parent; the cast
    // turns a top-level widget of another class into null.
    return qobject_cast<Window *>(widget->window());
}

} // namespace

Page::Page(QWidget *parent)
    : QWidget(parent)
    , loadedWatcher(new LoadedWatcher(this, [this] { Q_EMIT Loaded(); }))
{
    // Lets style sheets give pages a background (drawn through PE_Widget in paintEvent).
    setAttribute(Qt::WA_StyledBackground);
}

Page::~Page() = default;

void Page::SetTitle(const QString &newTitle)
{
    // An unchanged title emits nothing, so a TitleChanged handler that sets the same title again
    // does not loop.
    if (title == newTitle) {
        return;
    }
    title = newTitle;
    Q_EMIT TitleChanged(title);
}

void Page::SetBackgroundColor(const QColor &color)
{
    backgroundColor = color;
    update();
}

Window *Page::GetWindow() const
{
    return WindowOf(this);
}

bool Page::IsLoaded() const
{
    // The watcher sets its flag before it raises Loaded, so a Loaded handler already sees true
    // here.
    return loadedWatcher->IsLoaded();
}

QCoro::Task<> Page::DisplayAlert(QString title, QString message, QString cancel)
{
    return dialogs::Alert(this, std::move(title), std::move(message), std::move(cancel));
}

QCoro::Task<bool> Page::DisplayAlert(QString title, QString message, QString accept, QString cancel)
{
    return dialogs::Question(this, std::move(title), std::move(message), std::move(accept),
                             std::move(cancel));
}

QCoro::Task<std::optional<QString>> Page::DisplayPromptAsync(QString title, QString message,
                                                             QString accept, QString cancel,
                                                             QString placeholder, int maxLength,
                                                             QString initialValue)
{
    return dialogs::Prompt(this, std::move(title), std::move(message), std::move(accept),
                           std::move(cancel), std::move(placeholder), maxLength,
                           std::move(initialValue));
}

QCoro::Task<QString> Page::DisplayActionSheet(QString title, QString cancel, QString destruction,
                                              QStringList buttons)
{
    return dialogs::ActionSheet(this, std::move(title), std::move(cancel), std::move(destruction),
                                std::move(buttons));
}

bool Page::HasUnsavedEdits() const
{
    const QList<ContentView *> views = findChildren<ContentView *>();
    return std::any_of(views.cbegin(), views.cend(),
                       [](const ContentView *view) { return view->HasUnsavedEdits(); });
}

bool Page::AsksBeforeClose() const
{
    return HasUnsavedEdits();
}

QCoro::Task<bool> Page::ConfirmCloseAsync()
{
    if (!HasUnsavedEdits()) {
        co_return true;
    }
    co_return co_await dialogs::Question(this, kUnsavedEditsTitle, kUnsavedEditsMessage,
                                         kUnsavedEditsClose, kUnsavedEditsKeep,
                                         dialogs::DefaultAnswer::Cancel);
}

void Page::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (backgroundColor.isValid()) {
        // A translucent colour blends over whatever lies below: the page under a pushed page.
        painter.fillRect(rect(), backgroundColor);
        // Going on would paint the theme background over the colour and hide what it blended with.
        return;
    }
    // The palette colour goes first so that a style sheet background, drawn by PE_Widget, ends up
    // on top of it.
    painter.fillRect(rect(), palette().window());
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

ContentView::ContentView(QWidget *parent)
    : QWidget(parent)
    , loadedWatcher(new LoadedWatcher(this, [this] { Q_EMIT Loaded(); }))
{
}

ContentView::~ContentView() = default;

Page *ContentView::GetPage() const
{
    // Climbs from the parent upwards, so the innermost page wins if pages are nested.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto *page = qobject_cast<Page *>(ancestor)) {
            return page;
        }
    }
    return nullptr;
}

Window *ContentView::GetWindow() const
{
    return WindowOf(this);
}

bool ContentView::IsLoaded() const
{
    return loadedWatcher->IsLoaded();
}

} // namespace platform
