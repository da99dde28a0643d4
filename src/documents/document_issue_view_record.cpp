// Loading the document issue view: the record list, the chosen record's parties, the catalogue
// pickers with their defaults, and the document type that links five of them.

#include "catalogue_lines.h"
#include "document_dates.h"
#include "document_issue_view.h"
#include "documents_texts.h"

#include "brenlow/back_office_request.h"
#include "platform/clock.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "session/document_choice_lists.h"
#include "widgets/back_office_alert.h"

#include <QCalendarWidget>
#include <QPushButton>

#include <functional>

using namespace DocumentsTexts;

namespace {

using ItemTest = std::function<bool(const CatalogOptionItem &)>;

QString Displayed(const CatalogOptionItem &item)
{
    return item.Line;
}

// Replacing a picker's list clears its selection, so a choice has to be made after this call, not
// before it.
void Fill(platform::Picker *picker, const QStringList &lines, bool codeSetLines = false)
{
    picker->SetItemsSource(CatalogueLines::ItemsOf(lines, codeSetLines), &Displayed);
}

// Selects the first item that passes `test`, or nothing when none does.
void SelectFirst(platform::Picker *picker, const ItemTest &test)
{
    const QList<CatalogOptionItem> items = picker->ItemsAs<CatalogOptionItem>();
    for (int index = 0; index < items.size(); ++index) {
        if (test(items.at(index))) {
            picker->SetSelectedIndex(index);
            return;
        }
    }
    picker->SetSelectedIndex(-1);
}

// The text may stand anywhere in the line and its case counts, and SelectFirst takes the first
// line in list order that holds it: "01" would match "601" as well, so a text should be long
// enough to fit one line.
ItemTest LineHolds(const QString &text)
{
    // An empty text would be in every line: it selects nothing instead of the first line.
    if (text.isEmpty()) {
        return [](const CatalogOptionItem &) {
            return false;
        };
    }
    return [text](const CatalogOptionItem &item) {
        return item.Line.contains(text);
    };
}

// Unlike LineHolds it has no test for an empty text, which every code contains and which would
// therefore select the first item.
ItemTest CodeHolds(const QString &text)
{
    return [text](const CatalogOptionItem &item) {
        return item.Code.contains(text);
    };
}

} // namespace

// The picker gets its list even when the request fails; it then holds the placeholder alone.
QCoro::Task<> DocumentIssueView::LoadRecordList()
{
    // The view can be destroyed while the request is awaited; self turns null then, and no member
    // may be touched before it is tested.
    QPointer self(this);
    QList<CatalogPickerItem> items { { PlaceholderKey, PlaceholderLabel } };
    brenlow::BackOfficeRequest request;
    request.OperationName = OptionListOperation;
    const auto rows = co_await widgets::ExecuteOrAlert(AlertPage(), request);
    if (!self) {
        co_return;
    }
    if (rows) {
        for (int row = 0; row < rows->RowCount(); ++row) {
            items.append({ rows->Text(row, OptionCodeColumn), rows->Text(row, OptionTextColumn) });
        }
    }
    recordPicker->SetItemsSource(items, [](const CatalogPickerItem &item) { return item.Label; });
}

QCoro::Task<> DocumentIssueView::LoadRecord()
{
    // Taken before the wait: the request and the closing alert name the same record even if the
    // picker has moved meanwhile.
    const auto chosen = recordPicker->SelectedAs<CatalogPickerItem>();
    if (!chosen) {
        co_return;
    }
    QPointer self(this);
    // Numbers this load. With the counter at 4, two quick loads take 5 and 6; whichever answer
    // comes first, number 5 finds 6 in loadGeneration and gives way.
    const int generation = ++loadGeneration;
    brenlow::BackOfficeRequest request;
    request.OperationName = RecordOperation;
    request.Parameters.Add(RecordKeyParam, chosen->Key);
    const auto record = co_await widgets::ExecuteOrAlert(AlertPage(), request);
    // A failed load keeps what the view shows; a load that a newer one overtook changes nothing.
    if (!self || !record || generation != loadGeneration) {
        co_return;
    }
    // Kept in the view because SelectDefaults reads its columns later. An answer without rows
    // still goes on: it empties the parties, hides their panels and ends with the alert.
    recordTable = *record;
    const bool found = !recordTable.IsEmpty();

    // Every load starts from empty parties, so that nothing of the last record stays behind.
    ClearPartyEntries();
    if (found) {
        FillParties(recordTable);
    }
    FillCatalogues();
    SetPartyPanelsVisible(found);

    const QString now = DocumentDates::Format(platform::Clock::Now());
    for (platform::Entry *date : { date1Entry, date2Entry }) {
        date->setText(now);
        date->setCursorPosition(0);
    }
    // Each calendar is made at the first load that gets this far and kept; later loads set its
    // date again.
    if (!date1Calendar) {
        date1Calendar = MakeCalendar(date1Entry);
        date1Calendar->setObjectName(QStringLiteral("date1Calendar"));
    }
    if (!date2Calendar) {
        date2Calendar = MakeCalendar(date2Entry);
        date2Calendar->setObjectName(QStringLiteral("date2Calendar"));
    }
    for (QCalendarWidget *calendar : { date1Calendar, date2Calendar }) {
        calendar->setSelectedDate(platform::Clock::Today());
    }
    SelectDefaults(found);

    // The alert comes last because it waits: no member is used after it, so the view may go away
    // meanwhile.
    if (!found) {
        if (platform::Page *page = AlertPage()) {
            co_await page->DisplayAlert(
                AlertTitle, RecordNotFoundMessage.arg(chosen->Label, chosen->Key), AlertDismiss);
        }
    }
}

void DocumentIssueView::ClearPartyEntries()
{
    for (platform::Entry *entry : { partyAEntry1, partyAEntry2, partyAEntry4, partyBEntry1,
                                    partyBEntry2, partyBEntry4, partyBEntry5 }) {
        entry->clear();
    }
}

// Needs a record with at least one row. The two parties are read differently: the issuer's address
// has a column of its own, while the customer's comes out of the split column and the mail address
// is read separately.
void DocumentIssueView::FillParties(const brenlow::ResultTable &record)
{
    const CatalogueLines::PartyFields issuer =
        CatalogueLines::SplitPartyColumn(record.Text(0, IssuerColumn), { IssuerHeading, false });
    partyAEntry1->setText(issuer.Name);
    partyAEntry2->setText(issuer.TaxId);
    partyAEntry4->setText(record.Text(0, IssuerAddressColumn));

    const CatalogueLines::PartyFields customer =
        CatalogueLines::SplitPartyColumn(record.Text(0, CustomerColumn), { CustomerHeading, true });
    partyBEntry1->setText(customer.Name);
    partyBEntry2->setText(customer.TaxId);
    partyBEntry4->setText(customer.Address);
    partyBEntry5->setText(record.Text(0, CustomerEmailColumn));
    for (platform::Entry *entry : { partyAEntry1, partyAEntry2, partyAEntry4, partyBEntry1,
                                    partyBEntry2, partyBEntry4, partyBEntry5 }) {
        // A long text shows from its start.
        entry->setCursorPosition(0);
    }
}

// On a first load the other linked pickers are still empty when the type is selected, so
// OnLinkedChoiceChanged passes over them; on a later load they still hold their old lists, and the
// Fill calls that follow replace those and clear their selections.
void DocumentIssueView::FillCatalogues()
{
    // The order matters: the document type is chosen while choice10 alone has its list, so the
    // linked choice that its selection starts meets the lists that are there at that moment.
    Fill(partyACatalogPicker, DocumentChoiceList09::Lines());
    Fill(partyBCatalogPicker, DocumentChoiceList09::Lines());
    Fill(choice10Picker, DocumentChoiceList10::Lines());
    Fill(choice06Picker, DocumentChoiceList06::Lines());
    SelectFirst(choice06Picker,
                [](const CatalogOptionItem &item) { return item.Code == DefaultDocumentTypeCode; });
    Fill(choice01Picker, DocumentChoiceList01::Lines());
    Fill(choice05Picker, DocumentChoiceList05::Lines());
    Fill(choice02Picker, DocumentChoiceList02::Lines());
    Fill(choice04Picker, DocumentChoiceList04::Lines());
    Fill(choice07Picker, DocumentChoiceList07::Lines());
    Fill(choice08Picker, DocumentChoiceList08::Lines(), true);
    Fill(choice03Picker, DocumentChoiceList03::Lines());
}

// Expects filled lists and replaces whatever the linked choice left in choice10. The pickers
// choice01 and choice03 get no default here, and choice06 has its own from FillCatalogues.
void DocumentIssueView::SelectDefaults(bool haveRecord)
{
    // Three defaults read the record; without one they select nothing.
    const auto column = [this, haveRecord](const QString &name) {
        return haveRecord ? recordTable.Text(0, name) : QString();
    };
    SelectFirst(choice05Picker, LineHolds(DefaultLevyKindText));
    SelectFirst(choice02Picker, LineHolds(column(IssueModeColumn)));
    SelectFirst(choice04Picker, CodeHolds(DefaultUnitCodeText));
    SelectFirst(choice07Picker, CodeHolds(DefaultPaymentCodeText));
    SelectFirst(choice08Picker, LineHolds(DefaultRowCodeText));
    SelectFirst(choice10Picker, LineHolds(column(CurrencyColumn)));
    SelectFirst(partyACatalogPicker, LineHolds(DefaultIssuerRegimeText));
    SelectFirst(partyBCatalogPicker, LineHolds(column(CustomerRegimeColumn)));
}

// The button to the next step goes with the panels, so it is not offered while there is no record
// to show.
void DocumentIssueView::SetPartyPanelsVisible(bool visible)
{
    partyAPanel->setVisible(visible);
    partyBPanel->setVisible(visible);
    detailStepButton->setVisible(visible);
}

void DocumentIssueView::OnLinkedChoiceChanged(int index)
{
    // A list replaced clears the selection: that is no choice of a type, and changes nothing.
    if (index < 0) {
        return;
    }
    const auto type = choice06Picker->SelectedAs<CatalogOptionItem>();
    if (!type) {
        return;
    }
    // The order is shared: a picker, its forced test and its remembered choice sit at the same
    // position, 0 for choice04 and 3 for choice10. A picker added here needs its partner in the
    // other two.
    const std::array<platform::Picker *, 5> linked { choice04Picker, choice07Picker, choice08Picker,
                                                     choice10Picker, choice01Picker };
    if (type->Line.contains(LinkedChoiceMarker)) {
        const std::array<ItemTest, 5> forced { CodeHolds(ForcedUnitCodeText),
                                               CodeHolds(ForcedPaymentCodeText),
                                               LineHolds(ForcedRowLineText),
                                               LineHolds(DocumentChoiceLists::FilterLine),
                                               LineHolds(ForcedReferenceLineText) };
        for (std::size_t which = 0; which < linked.size(); ++which) {
            rememberedChoices[which] = linked[which]->SelectedAs<CatalogOptionItem>();
        }
        for (std::size_t which = 0; which < linked.size(); ++which) {
            if (linked[which]->count() > 0) {
                SelectFirst(linked[which], forced[which]);
            }
        }
        return;
    }
    // Any other type puts back what the user had chosen, by the line it showed.
    for (std::size_t which = 0; which < linked.size(); ++which) {
        const std::optional<CatalogOptionItem> &remembered = rememberedChoices[which];
        if (!remembered || linked[which]->count() == 0) {
            continue;
        }
        // Compared by text and not by position, since the list may have been filled again in
        // between. A line remembered at 3 that now stands at 5 selects 5; one that is gone leaves
        // the selection as it is.
        const QString line = remembered->Line;
        const QList<CatalogOptionItem> items = linked[which]->ItemsAs<CatalogOptionItem>();
        for (int position = 0; position < items.size(); ++position) {
            if (items.at(position).Line == line) {
                linked[which]->SetSelectedIndex(position);
                break;
            }
        }
    }
}
