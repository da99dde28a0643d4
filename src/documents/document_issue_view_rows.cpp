// The rows table of the document issue view: the rows of the last import, the cells the user can
// edit (a quantity, a number, a code set or a unit, each written into its row), and the popup
// card that offers a catalogue's lines.

#include "catalogue_lines.h"
#include "document_issue_view.h"
#include "documents_texts.h"

#include "platform/page.h"
#include "platform/picker.h"
#include "platform/popup_card_view.h"
#include "platform/popup_host_page.h"
#include "platform/rounded_border.h"
#include "session/document_choice_lists.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace DocumentsTexts;

namespace {

constexpr int CodeSetColumnWidth = 130;
// Ten pixels each side of a cell's text, as the cells of the table are padded.
constexpr int CellPadding = 22;

// The width of a cell's text. Text of the scripts whose letters keep their own width, the
// imported rows' usual case, is the sum of its letters' widths, each measured once, which is
// never narrower than the text shaped as a whole (kerning only narrows it); any other text is
// shaped as a whole.
class TextMeasure
{
public:
    explicit TextMeasure(const QFont &font)
        : metrics(font)
    {
    }

    int Width(const QString &text)
    {
        qreal width = 0;
        for (const QChar letter : text) {
            if (letter.unicode() >= 0x0590) {
                return int(std::ceil(metrics.horizontalAdvance(text)));
            }
            auto known = letters.constFind(letter);
            if (known == letters.constEnd()) {
                known = letters.insert(letter, metrics.horizontalAdvance(letter));
            }
            width += *known;
        }
        return int(std::ceil(width));
    }

private:
    QFontMetricsF metrics;
    QHash<QChar, qreal> letters;
};

// Return in the popup's picker applies the choice, as the close label does.
class ReturnApplies : public QObject
{
public:
    ReturnApplies(QWidget *watched, QToolButton *close)
        : QObject(watched)
        , close(close)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && close) {
                close->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QToolButton> close;
};

// A positive whole number as the user typed it, or nothing.
std::optional<int> PositiveWholeNumber(const QString &text)
{
    bool whole = false;
    const int number = text.trimmed().toInt(&whole);
    if (!whole || number <= 0) {
        return std::nullopt;
    }
    return number;
}

} // namespace

void DocumentIssueView::ShowImportRows(QList<ImportRow> rows)
{
    ++rowsGeneration;
    ImportRows = std::move(rows);
    rowsModel->Show(ImportRowsModel::Kind::ImportRows);
    rowsHintLabel->hide();
    SizeRowColumns();
}

void DocumentIssueView::ShowImportedDocuments(QList<ImportedDocumentRow> rows)
{
    ++rowsGeneration;
    ImportedDocuments = std::move(rows);
    rowsModel->Show(ImportRowsModel::Kind::ImportedDocuments);
    rowsHintLabel->hide();
    SizeRowColumns();
}

void DocumentIssueView::SizeRowColumns()
{
    // Each column as wide as its widest cell, measured on the texts alone: the view's own
    // measure lays every cell out in full, which takes longer than the table takes to paint.
    const int columns = rowsModel->columnCount();
    QFont boldFont = rowsView->font();
    boldFont.setBold(true);
    TextMeasure plain(rowsView->font());
    TextMeasure bold(boldFont);
    for (int column = 0; column < columns; ++column) {
        int widest = 0;
        for (int row = 0; row < rowsModel->rowCount(); ++row) {
            const QString text = rowsModel->index(row, column).data().toString();
            widest = std::max(widest, (row == 0 ? bold : plain).Width(text));
        }
        rowsView->setColumnWidth(column, widest + CellPadding);
    }
    // The code sets take a fixed width.
    if (columns > ImportRowsModel::CodeSetColumn) {
        rowsView->setColumnWidth(ImportRowsModel::CodeSetColumn, CodeSetColumnWidth);
    }
}

QCoro::Task<> DocumentIssueView::OnRowCellTapped(QModelIndex index)
{
    // Documents imported from XML are read as they are: an edit would overwrite their ids.
    if (!index.isValid() || rowsModel->Shown() != ImportRowsModel::Kind::ImportRows) {
        co_return;
    }
    const int row = index.row();
    if (row <= 0 || row >= ImportRows.size()) {
        co_return;
    }
    switch (index.column()) {
    case ImportRowsModel::QuantityColumn: {
        bool whole = false;
        const int quantity = ImportRows.at(row).Quantity.trimmed().toInt(&whole);
        if (whole && quantity != 0) {
            if (platform::Page *page = AlertPage()) {
                co_await page->DisplayAlert(QuantityTitle, QuantitySetMessage, PromptAccept);
            }
            co_return;
        }
        co_await EditWholeNumber(row, index.column(), QuantityTitle, QuantityPromptMessage);
        co_return;
    }
    case ImportRowsModel::NumberColumn:
        co_await EditWholeNumber(row, index.column(), NumberTitle, NumberPromptMessage);
        co_return;
    case ImportRowsModel::CodeSetColumn:
    case ImportRowsModel::UnitColumn:
        co_await OpenCataloguePopup(row, index.column());
        co_return;
    default:
        co_return;
    }
}

QCoro::Task<> DocumentIssueView::EditWholeNumber(int row, int column, QString title,
                                                 QString message)
{
    platform::Page *page = AlertPage();
    if (!page) {
        co_return;
    }
    QPointer self(this);
    QPointer<platform::Page> alertPage(page);
    const int generation = rowsGeneration;
    const std::optional<QString> answer =
        co_await page->DisplayPromptAsync(title, message, PromptAccept, PromptCancel);
    // A cancelled or empty answer changes nothing, and so does one that comes after a new
    // import replaced the rows.
    if (!self || !answer || answer->trimmed().isEmpty() || generation != rowsGeneration) {
        co_return;
    }
    const std::optional<int> number = PositiveWholeNumber(*answer);
    if (!number) {
        if (alertPage) {
            co_await alertPage->DisplayAlert(title, NotAWholeNumberMessage.arg(answer->trimmed()),
                                             AlertDismiss);
        }
        co_return;
    }
    rowsModel->SetImportRowText(row, column, QString::number(*number));
    rowsModel->SetImportRowWhite(row);
}

QCoro::Task<> DocumentIssueView::OpenCataloguePopup(int row, int column)
{
    platform::Page *page = GetPage();
    if (!page) {
        co_return;
    }
    const bool codeSets = column == ImportRowsModel::CodeSetColumn;
    auto *host = new platform::PopupHostPage;
    host->setObjectName(QStringLiteral("rowCataloguePopup"));
    host->SetBackgroundColor(QColor(0, 0, 0, 148));
    auto *card = new platform::PopupCardView;
    card->OwnerView = this;
    card->HostPage = host;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("rowCatalogueContent"));
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    content->setPalette(white);
    content->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(10);

    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("rowCatalogueClose"));
    close->setText(PopupCloseText);
    close->setToolTip(PopupCloseTip);
    close->setFocusPolicy(Qt::StrongFocus);
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral(
        "QToolButton { color: red; font-weight: bold; font-size: 16pt; border: none; }"
        "QToolButton:focus { border: 1px solid red; }"));
    stack->addWidget(close, 0, Qt::AlignRight);

    auto *choice = new QWidget;
    auto *line = new QHBoxLayout(choice);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *caption = new QLabel(codeSets ? RowCodeCaption : RowUnitCaption);
    auto *picker = new platform::Picker;
    picker->setObjectName(QStringLiteral("rowCataloguePicker"));
    picker->setMinimumWidth(260);
    line->addWidget(caption);
    line->addWidget(picker, 1);
    stack->addWidget(choice);

    // The code sets show their numbered line and tell its group and number; the units show
    // their whole line.
    auto entries = std::make_shared<QList<CatalogueLines::CodeSetEntry>>();
    QLabel *groupLabel = nullptr;
    QLabel *numberLabel = nullptr;
    if (codeSets) {
        for (const QString &codeLine : DocumentChoiceList08::Lines()) {
            entries->append(CatalogueLines::CodeSetEntryOf(codeLine));
        }
        picker->SetItemsSource(
            *entries, [](const CatalogueLines::CodeSetEntry &entry) { return entry.Display; });
        groupLabel = new QLabel;
        groupLabel->setObjectName(QStringLiteral("rowCatalogueGroup"));
        numberLabel = new QLabel;
        numberLabel->setObjectName(QStringLiteral("rowCatalogueNumber"));
        for (QLabel *label : { groupLabel, numberLabel }) {
            label->setTextFormat(Qt::PlainText);
            stack->addWidget(label);
        }
        connect(picker, &platform::Picker::SelectedIndexChanged, groupLabel,
                [entries, groupLabel, numberLabel](int index) {
                    if (index < 0 || index >= entries->size()) {
                        return;
                    }
                    groupLabel->setText(RowGroupPrefix + entries->at(index).Detail);
                    numberLabel->setText(RowNumberPrefix + entries->at(index).Number);
                });
    } else {
        QList<QString> units = DocumentChoiceList04::Lines();
        picker->SetItemsSource(units, [](const QString &unit) { return unit; });
    }
    stack->addStretch(1);

    // The close label applies the choice to the row it was opened for; Escape closes the popup
    // without it.
    const int generation = rowsGeneration;
    QPointer self(this);
    QPointer<platform::PopupHostPage> popup(host);
    connect(close, &QToolButton::clicked, host,
            [self, popup, picker, entries, row, column, codeSets, generation] {
                if (!popup) {
                    return;
                }
                const int chosen = picker->SelectedIndex();
                popup->CloseAsync();
                if (!self || chosen < 0 || generation != self->rowsGeneration) {
                    return;
                }
                if (codeSets) {
                    const CatalogueLines::CodeSetEntry &entry = entries->at(chosen);
                    self->rowsModel->SetImportRowText(row, column, entry.Line);
                    self->rowsModel->SetShownNumber(row, entry.Number);
                } else {
                    self->rowsModel->SetImportRowText(row, column,
                                                      DocumentChoiceList04::Lines().value(chosen));
                }
            });
    new ReturnApplies(picker, close);

    card->CardBorder->SetContent(content);
    card->CardBorder->SetBackgroundColor(Qt::white);
    host->AddCard(card);
    co_await page->Navigation().PushModalAsync(host);
    if (popup) {
        picker->setFocus();
    }
}
