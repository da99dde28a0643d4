#include "lookup_table_page.h"

#include "lookups_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "brenlow/result_table.h"
#include "platform/activity_indicator.h"
#include "platform/handler.h"
#include "platform/web_view.h"
#include "platform/window.h"
#include "widgets/named_member.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>

using namespace LookupsTexts;

namespace {

// The page around the text and the marks around each word. None of them holds a highlight
// word, so marking a later word never reaches into the markup.
const QString DocumentPrefix = QStringLiteral("<!DOCTYPE html>");
const QString TextOpening = QStringLiteral(
    "<html><body style=\"font-family: sans-serif; font-size: 11pt; line-height: 1.5\">");
const QString TextClosing = QStringLiteral("</body></html>");
const QString MarkOpening = QStringLiteral("<mark>");
const QString MarkClosing = QStringLiteral("</mark>");
const QString LineBreak = QStringLiteral("<br>");

} // namespace

LookupTablePage::LookupTablePage(QWidget *parent)
    : platform::Page(parent)
{
    InitializeComponent();
    connect(this, &platform::Page::Loaded, this, &LookupTablePage::OnLoaded);
}

void LookupTablePage::InitializeComponent()
{
    SetTitle(LookupTableTitle);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setRowStretch(1, 1);
    // The back button keeps 15 from the left edge; the text takes the whole width below it.
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(15, 0, 0, 0);
    grid->addLayout(buttonRow, 0, 0);

    BACKDESK_NAMED(BackButton) = new QPushButton(BackButtonText);
    BackButton->setDefault(true);
    buttonRow->addWidget(BackButton);
    BACKDESK_NAMED(BusyIndicator) = new platform::ActivityIndicator;
    BusyIndicator->setFixedSize(26, 26);
    BusyIndicator->KeepRoomWhenHidden();
    BusyIndicator->hide();
    buttonRow->addSpacing(10);
    buttonRow->addWidget(BusyIndicator, 0, Qt::AlignVCenter);
    buttonRow->addStretch(1);
    connect(BackButton, &QPushButton::clicked, this,
            [this] { platform::Fire(this, &LookupTablePage::GoBack); });

    BACKDESK_NAMED(TextView) = new platform::WebView;
    // The text comes from the back office: nothing in it may run.
    TextView->SetScriptsEnabled(false);
    grid->addWidget(TextView, 1, 0);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The whole window's: the web view takes the keys typed into it for itself, and while this
    // page is shown it is the window's topmost page.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this,
            [this] { platform::Fire(this, &LookupTablePage::GoBack); });
    setFocusProxy(BackButton);
}

const QStringList &LookupTablePage::HighlightWords()
{
    static const QStringList words = {
        QStringLiteral("signature"),      QStringLiteral("proof of delivery"),
        QStringLiteral("instruction"),    QStringLiteral("important"),
        QStringLiteral("hazardous"),      QStringLiteral("urgent"),
        QStringLiteral("perishable"),     QStringLiteral("fragile"),
        QStringLiteral("overweight"),     QStringLiteral("restricted"),
        QStringLiteral("appointment"),    QStringLiteral("cancelled"),
        QStringLiteral("identification"), QStringLiteral("delivery"),
        QStringLiteral("temperature"),    QStringLiteral("notice"),
    };
    return words;
}

QString LookupTablePage::MarkWords(QString text, const QStringList &words)
{
    for (const QString &word : words) {
        if (!word.isEmpty()) {
            text.replace(word, MarkOpening + word + MarkClosing);
        }
    }
    return text;
}

QString LookupTablePage::FormatText(const QString &longText)
{
    // Escaped first: the back office's text is shown as it stands, never read as markup.
    QString text = TextOpening + longText.toHtmlEscaped() + TextClosing;
    text = MarkWords(std::move(text), HighlightWords());
    text.replace(LineSeparatorText, LineBreak);
    return DocumentPrefix + text;
}

void LookupTablePage::OnLoaded()
{
    if (platform::Window *window = GetWindow()) {
        window->SetTitleWhileShown(this, LookupTableTitlePrefix + RecordTitle);
    }
    platform::Fire(this, &LookupTablePage::LoadText);
}

QCoro::Task<> LookupTablePage::LoadText()
{
    QPointer self(this);
    brenlow::BackOfficeParameters parameters;
    parameters.Add(LongTextRecordParam, RecordId);
    QString html;
    const platform::ActivityIndicator::Busy busy(BusyIndicator);
    try {
        const brenlow::ResultTable table =
            co_await brenlow::RunAsync(LongTextOperation, std::move(parameters));
        html = FormatText(table.IsEmpty() || table.Text(0, 0).isEmpty() ? NoLongTextMessage
                                                                        : table.Text(0, 0));
    } catch (const brenlow::BackOfficeError &error) {
        html = FormatText(LongTextFailedMessage.arg(error.Text()));
    }
    if (self) {
        ShowHtml(html);
    }
}

void LookupTablePage::ShowHtml(const QString &html)
{
    shownHtml = html;
    TextView->SetHtml(html);
}

QCoro::Task<> LookupTablePage::GoBack()
{
    co_await Navigation().PopModalAsync();
}
