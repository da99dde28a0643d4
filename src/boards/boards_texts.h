#pragma once

#include <QString>

// The live data boards' names and texts: back-office operations, parameters and columns, the
// codes the page compares site answers with, and the deployment keys it reads.
namespace BoardsTexts {

// The page and its web view; openers find the view by this name.
inline const QString LiveDataWebViewName = QStringLiteral("LiveDataWebView");
inline const QString LiveDataPageTitle = QStringLiteral("Live data");
inline const QString LiveDataPageName = QStringLiteral("LiveDataPage");

// The item-state request: eight parameters in this order (the item twice, the user's code and
// five whole numbers), and the column whose 0 means "not recorded yet".
inline const QString ItemStateOperation = QStringLiteral("live_item_state");
inline const QString ItemKeyParam = QStringLiteral("item_key");
inline const QString ItemTextParam = QStringLiteral("item_text");
inline const QString ItemUserParam = QStringLiteral("user_code");
inline const QString ItemFilterParamA = QStringLiteral("filter_a");
inline const QString ItemFilterParamB = QStringLiteral("filter_b");
inline const QString ItemFilterParamC = QStringLiteral("filter_c");
inline const QString ItemFilterParamD = QStringLiteral("filter_d");
inline const QString ItemFilterParamE = QStringLiteral("filter_e");
inline const QString ItemStateColumn = QStringLiteral("state");
// The look-up of a site A item (under the record form's record-number key) and the reference
// it gives.
inline const QString ItemLookupOperation = QStringLiteral("live_item_lookup");
inline const QString ItemReferenceColumn = QStringLiteral("reference");

// What a site's state script answers while the site is ready, and the code that asks for the
// status message when it is not; the ready code doubles as the default number of site B.
inline const QString ReadyCode = QStringLiteral("0");
inline const QString TriggerCode = QStringLiteral("1");
// The status message's text: prefix, the form's settings text, suffix.
inline const QString StatusPrefix = QStringLiteral("Live data: ");
inline const QString StatusSuffix = QStringLiteral(" is not ready");

// Shared by every site: the mark a site puts after each item number of its list, the text of
// a value the site does not have, and the fixed entry text of F3.
inline const QString ListFiller = QStringLiteral("*");
inline const QString MissingValueMarker = QStringLiteral("----");
inline const QString EntryTextA = QStringLiteral("LIVEFEED");

// The one conversion a site's text goes through before it is compared with a fixed text.
inline QString Normalised(const QString &text)
{
    return text.trimmed();
}

// The most items one list run takes; the rest wait for a later run.
inline constexpr int MaxListItems = 10000;
// How long a loader waits beyond its fixed wait for a save that has not ended (real time).
inline constexpr int SaveWaitMs = 30000;

// Deployment settings of the live data page ([LiveData]).
inline const QString PageScriptSetting = QStringLiteral("LiveData/PageScript");
inline constexpr int PageScriptCount = 4;

} // namespace BoardsTexts

// The refreshing board: its list of the user's tasks (under the item-state request's user key),
// the totals it shares with the date-range summary, and its texts.
namespace BoardsTexts {

inline const QString BoardTasksOperation = QStringLiteral("board_user_tasks");
// The totals' column that names each row's colour: "0x" and eight hexadecimal digits (alpha
// first) or anything else the colour parser reads, such as a colour's name.
inline const QString RowColourColumn = QStringLiteral("row_colour");
// The totals' columns the board shows, from the first.
inline constexpr int TotalsShownColumns = 5;
// The option picker's first item, which asks for the totals of every form.
inline const QString AllOptionsCode = QStringLiteral("0");
inline const QString AllOptionsText = QStringLiteral("Every form");
// The font size of the lists' cells (points; none or 0 for the view's own).
inline const QString BoardFontSizePreference = QStringLiteral("board_pt");

inline const QString BoardTitle = QStringLiteral("Live overview");
inline const QString BoardDatesCaption = QStringLiteral("Dates");
inline const QString BoardRangeSeparator = QStringLiteral("\u2013");
inline const QString BoardOptionCaption = QStringLiteral("Option:");
inline const QString BoardAutoRefreshCaption = QStringLiteral("Auto-load:");
inline const QString BoardRefreshText = QStringLiteral("Reload");
inline const QString BoardReversedRangeMessage =
    QStringLiteral("The start date %1 is after the end date %2: nothing was loaded.");
inline const QString BoardTasksFailedMessage = QStringLiteral("The tasks could not load: %1");
inline const QString BoardTotalsFailedMessage = QStringLiteral("The totals could not load: %1");
inline const QString BoardOptionsFailedMessage = QStringLiteral("The options could not load: %1");

} // namespace BoardsTexts
