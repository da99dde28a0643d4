#pragma once

#include "navigation.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace platform {

class LoadedWatcher;
class Window;

/// The question a page asks before its window closes while it holds unsaved edits.
inline const QString kUnsavedEditsTitle = QStringLiteral("Changes not saved");
inline const QString kUnsavedEditsMessage =
    QStringLiteral("This window holds changes that are not saved. Close it and lose them?");
inline const QString kUnsavedEditsClose = QStringLiteral("Close without saving");
inline const QString kUnsavedEditsKeep = QStringLiteral("Keep editing");

/// Base class of every page: the whole content of a window, or a modal page pushed over it.
///
/// A page paints its own background (BackgroundColor, which may be translucent; the palette's
/// window colour or the style sheet when unset), knows its window and its navigation, and shows
/// the awaited dialogs. Dialogs are window-modal and never block in a nested event loop; when
/// the page or its window goes while one is open, the awaiting code resumes with the cancel
/// answer. A handler that awaits a dialog must check its QPointer to the page afterwards.
class Page : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Page)
    Q_PROPERTY(QString title READ Title WRITE SetTitle NOTIFY TitleChanged)
    Q_PROPERTY(QColor backgroundColor READ BackgroundColor WRITE SetBackgroundColor)

public:
    explicit Page(QWidget *parent = nullptr);
    ~Page() override;

    /// The page's title (what a shell or a window may show for it).
    QString Title() const { return title; }
    void SetTitle(const QString &title);

    /// The colour the page paints behind its content; invalid means the theme's background.
    QColor BackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const QColor &color);

    /// The modal stack of the window that holds this page.
    platform::Navigation &Navigation() { return navigation; }

    /// The window that holds this page (as its page or pushed on it), or null.
    Window *GetWindow() const;

    /// Whether Loaded has been raised since the page was last put into a parent.
    bool IsLoaded() const;

    /// The size a window that opens for this page starts at (fitted to the screen); invalid, as
    /// here, for the size every window opens at.
    virtual QSize PreferredWindowSize() const { return {}; }

    /// An alert with one button; resumes when it is dismissed.
    QCoro::Task<> DisplayAlert(QString title, QString message, QString cancel);
    /// A question; true when `accept` is chosen, false for `cancel` or a dismissal.
    QCoro::Task<bool> DisplayAlert(QString title, QString message, QString accept, QString cancel);
    /// A text prompt; the entered text, or nullopt on cancel. `maxLength` <= 0 means no limit.
    QCoro::Task<std::optional<QString>>
    DisplayPromptAsync(QString title, QString message, QString accept = QStringLiteral("OK"),
                       QString cancel = QStringLiteral("Cancel"), QString placeholder = {},
                       int maxLength = -1, QString initialValue = {});
    /// A list of choices; the chosen button's text, or `cancel` on cancel or a dismissal.
    /// An empty `cancel` or `destruction` leaves that button out.
    QCoro::Task<QString> DisplayActionSheet(QString title, QString cancel, QString destruction,
                                            QStringList buttons);

    /// Whether the page holds edits that closing its window would lose. The base page says so
    /// while a content view inside it does (ContentView::HasUnsavedEdits).
    virtual bool HasUnsavedEdits() const;
    /// Whether the page asks before its window closes: by default while it has unsaved edits.
    virtual bool AsksBeforeClose() const;
    /// Asks before the page's window closes, once no write runs in the window any more; true lets
    /// it close. The base asks whether to close without saving while the page has unsaved edits
    /// (Return keeps editing) and lets the window close otherwise.
    virtual QCoro::Task<bool> ConfirmCloseAsync();

Q_SIGNALS:
    /// Raised each time the page becomes part of a shown window (see LoadedWatcher).
    void Loaded();
    void TitleChanged(const QString &title);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString title;
    QColor backgroundColor;
    platform::Navigation navigation { this };
    LoadedWatcher *loadedWatcher = nullptr;
};

/// Base class of views hosted inside a page (the home page's content area, a card, a panel).
class ContentView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentView)

public:
    explicit ContentView(QWidget *parent = nullptr);
    ~ContentView() override;

    /// The nearest page among the view's ancestors, or null while it is not in one.
    Page *GetPage() const;
    /// The window that holds the view, or null.
    Window *GetWindow() const;

    /// Whether Loaded has been raised since the view was last put into a parent.
    bool IsLoaded() const;

    /// Whether the view holds edits that closing its window would lose; the page that holds it
    /// asks before its window closes then. The base view has none.
    virtual bool HasUnsavedEdits() const { return false; }

Q_SIGNALS:
    /// Raised each time the view becomes part of a shown window, including after it was taken
    /// out of its container and added again.
    void Loaded();

private:
    LoadedWatcher *loadedWatcher = nullptr;
};

} // namespace platform
