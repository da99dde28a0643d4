#pragma once

#include "platform/page.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

class QPushButton;

namespace platform {
class ActivityIndicator;
class WebView;
} // namespace platform

/// Shows the long text that the back office keeps for a record as formatted text, with the
/// highlight words marked wherever they occur. Openers set RecordTitle and RecordId and push it;
/// the back button pops it. The text is shown as plain text: its markup characters are escaped
/// before the marks go in, and the view runs no script.
class LookupTablePage : public platform::Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LookupTablePage)

public:
    explicit LookupTablePage(QWidget *parent = nullptr);

    /// Shown after the title prefix in the window title.
    QString RecordTitle;
    /// The record whose long text is shown.
    QString RecordId;

    /// The words marked in a long text, in the order they are marked.
    static const QStringList &HighlightWords();
    /// `text` with every occurrence of each of `words` marked, one word after the other over
    /// the whole text, so a later word is found again inside an earlier word's marks.
    static QString MarkWords(QString text, const QStringList &words);
    /// The HTML that shows `longText`: escaped, wrapped, its highlight words marked and its
    /// line separators turned into line breaks.
    static QString FormatText(const QString &longText);

    /// Queries the long text again, on a worker thread with the busy indicator running, and
    /// shows it (or what went wrong).
    QCoro::Task<> LoadText();
    /// The HTML the view shows.
    QString ShownHtml() const { return shownHtml; }

    // Named controls (their objectNames are the same).
    QPushButton *BackButton = nullptr;
    /// Runs beside the back button while the text is being asked for.
    platform::ActivityIndicator *BusyIndicator = nullptr;
    platform::WebView *TextView = nullptr;

private:
    void InitializeComponent();
    void OnLoaded();
    QCoro::Task<> GoBack();
    void ShowHtml(const QString &html);

    QString shownHtml;
};
