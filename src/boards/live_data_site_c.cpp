// The loaders of live data site C: the import of its new items and the refresh of the record
// the form shows. Both read ten values built around the item's number, have the web API repair
// the damaged words of the two addresses, take the addresses apart at their commas and fill
// the form by one routine.
#include "boards_texts.h"
#include "live_data_page.h"
#include "site_c_scripts.h"

#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "record_form/catalog_items.h"
#include "record_form/record_form_page.h"
#include "services/external_api_client.h"

#include <QRegularExpression>

using namespace BoardsTexts;

namespace {

const QString &Field(int number)
{
    return RecordFormPage::LiveDataFields().at(number - 1);
}

bool HasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString ItemScript(const QString &item)
{
    return SiteCScripts::DetailPrefix + LiveDataPage::ScriptLiteral(item)
        + SiteCScripts::DetailSuffix;
}

} // namespace

LiveDataPage::SiteCAddress LiveDataPage::SiteCCommaParts(const QString &value, bool defaultNumber)
{
    const QStringList parts = value.split(u',');
    // Part 1 must exist, part 2 only when part 1 is not the bay: a value without the parts the
    // site always sends is no address of site C.
    if (parts.size() < 2) {
        throw SiteCValueError {};
    }
    int marked = -1;
    if (parts.at(1).contains(SiteCScripts::PartMarker)) {
        marked = 1;
    } else if (parts.size() < 3) {
        throw SiteCValueError {};
    } else if (parts.at(2).contains(SiteCScripts::PartMarker)) {
        marked = 2;
    }

    SiteCAddress address;
    QString text = marked < 0 ? value : QString(parts.at(marked)).remove(SiteCScripts::PartFiller);
    if (!text.contains(SiteCScripts::KeepText)) {
        const qsizetype cut = text.indexOf(SiteCScripts::CutText);
        if (cut >= 0) {
            text = text.left(cut);
        }
    }
    address.Marked = text;

    const QString before = marked < 0 ? QString() : parts.at(marked - 1);
    const QString word = marked < 0 ? QString() : before.split(u' ').last();
    const bool digit = HasDigit(word);
    address.Remainder = marked < 0 ? QString() : digit ? QString(before).remove(word) : before;
    static const QRegularExpression numberPattern(SiteCScripts::NumberPattern);
    if (digit) {
        address.Number = QString(word).remove(numberPattern);
    } else {
        address.Number = defaultNumber ? ReadyCode : QString();
    }
    return address;
}

QCoro::Task<QString> LiveDataPage::RepairDamagedWords(QString value,
                                                      bool (*damaged)(const QString &))
{
    QStringList words;
    for (const QString &word : value.split(u' ')) {
        if (damaged(word)) {
            words.append(word);
        }
    }
    for (const QString &word : words) {
        try {
            const QString query =
                QString(word).remove(SiteCScripts::QueryFillerA).remove(SiteCScripts::QueryFillerB);
            const QString repaired = co_await ExternalApiClient::Instance().QueryAsync(query);
            value.replace(word, repaired);
        } catch (...) {
            // The web API is down or answered nonsense: the word stays as the site gave it.
        }
    }
    co_return value;
}

QCoro::Task<> LiveDataPage::ReadSiteCValues(QPointer<LiveDataPage> self, const QString &item,
                                            bool import, QStringList &values)
{
    for (const QString &suffix : SiteCScripts::ValueSuffixes()) {
        values.append(
            co_await Evaluate(self, SiteCScripts::ValuePrefix + ScriptLiteral(item) + suffix));
    }
    values[5] = co_await RepairDamagedWords(
        values.at(5), import ? &IsDamagedImportWordA : &IsDamagedRefreshWordA);
    values[7] = co_await RepairDamagedWords(
        values.at(7), import ? &IsDamagedImportWordB : &IsDamagedRefreshWordB);
    if (!self) {
        throw RunEnded {};
    }
}

QString LiveDataPage::WriteSiteCValues(const QStringList &values, const SiteCAddress &first,
                                       const SiteCAddress &second)
{
    RecordFormPage &form = Form();
    const auto value = [&values](int number) -> const QString & {
        return values.at(number - 1);
    };

    form.FillPickerField(
        Field(24), QString(value(4)).replace(SiteCScripts::RewriteFrom, SiteCScripts::RewriteTo));
    form.FillPickerField(Field(2),
                         value(10).contains(SiteCScripts::SpecialCode) ? SiteCScripts::SpecialCode
                                                                       : SiteCScripts::PickerCode);
    for (int field : { 5, 7, 8 }) {
        form.FillPickerField(Field(field), value(1));
    }
    form.FillPickerField(Field(11), value(6));
    form.FillPickerField(Field(16), value(8));
    WriteEntry(Field(3), EntryTextA);
    WriteEntry(Field(4), SiteCScripts::EntryTextB);

    // What the three place pickers took of value 1 does not go to F6 again.
    QString place = value(1);
    const auto takeFrom = [&](int field, auto item) {
        auto *picker = form.findChild<platform::Picker *>(Field(field));
        if (!picker) {
            throw RunEnded {};
        }
        if (picker->SelectedIndex() > 0) {
            if (const auto selected = picker->SelectedAs<decltype(item)>();
                selected && !selected->Text.isEmpty()) {
                place.remove(selected->Text);
            }
        }
    };
    takeFrom(5, FormCatalogItemC {});
    takeFrom(7, FormCatalogValueB {});
    takeFrom(8, FormCatalogItemD {});
    form.FillDropdownField(Field(6), QString(place).remove(SiteCScripts::DropdownFiller));

    WriteEntry(Field(9), value(2));
    WriteEntry(Field(21), value(3));
    WriteEntry(Field(15), value(7));
    WriteEntry(Field(20), value(9));
    WriteEntry(Field(12), first.Marked);
    WriteEntry(Field(17), second.Marked);
    WriteEntry(Field(13), first.Remainder);
    WriteEntry(Field(14), first.Number);
    WriteEntry(Field(18), second.Remainder);
    WriteEntry(Field(19), second.Number);
    if (value(5).contains(SiteCScripts::TriggerText)) {
        auto *entry = form.findChild<QLineEdit *>(Field(12));
        WriteEntry(Field(12), SiteCScripts::PrefixText + (entry ? entry->text() : QString()));
    }
    return place;
}

QCoro::Task<> LiveDataPage::ImportSiteCAsync()
{
    // A run that finds another at work leaves it alone, its guard too.
    if (!AutomationIdle) {
        co_return;
    }
    QPointer self(this);
    AutomationIdle = false;
    try {
        CheckSiteState(co_await Evaluate(self, SiteCScripts::State));
        const QString list = co_await Evaluate(self, SiteCScripts::List);
        co_await Wait(self, 600);
        for (const QString &item : ParseItemList(list)) {
            if (!IsNewItem(QueryItemState(item))) {
                continue;
            }
            // With the import switch off nothing of the item reaches the form.
            if (!Form().ImportSwitch()->isToggled()) {
                continue;
            }
            co_await StartNewRecord(self);
            co_await Wait(self, 2900);
            Form().SearchEntry->setText(item);
            co_await Evaluate(self, ItemScript(item));
            co_await Wait(self, 600);
            QStringList values;
            co_await ReadSiteCValues(self, item, true, values);

            SiteCAddress first;
            SiteCAddress second;
            try {
                first = SiteCCommaParts(values.at(5), true);
                second = SiteCCommaParts(values.at(7), false);
            } catch (const SiteCValueError &) {
                // An address without its parts: the item waits, the others go on. Said once
                // for each item while the page is open, not at every run of the loop.
                if (!siteCReported.contains(item)) {
                    siteCReported.insert(item);
                    qCWarning(lcLiveData) << "Site C's item" << item
                                          << "has an address without its comma parts; it is not "
                                             "imported.";
                }
                // The new record stays empty: not even the item's number is left in it.
                Form().SearchEntry->clear();
                continue;
            }
            const QString place = WriteSiteCValues(values, first, second);
            co_await Evaluate(self, ItemScript(item));

            MoveFocus(Field(6));
            co_await Wait(self, 900);
            MoveFocus(Field(21));
            co_await Wait(self, 900);
            Form().HideAllPanels();
            co_await Wait(self, 2900);

            const bool complete =
                !place.contains(MissingValueMarker) && !values.at(5).contains(MissingValueMarker);
            co_await SaveAndWait(self, complete, 2900);
            co_await StartNewRecord(self);
            co_await Wait(self, 2900);
        }
    } catch (...) {
        // Every failure ends the run quietly; the loop tries again on its next run.
    }
    if (self) {
        AutomationIdle = true;
        RunScriptRefreshCheck();
    }
}

QCoro::Task<> LiveDataPage::RefreshSiteCAsync()
{
    QPointer self(this);
    DetailRefreshIdle = false;
    try {
        if (Form().RefreshSwitch()->isToggled()) {
            const QString item = Form().SearchEntry->text();
            co_await Evaluate(self, ItemScript(item));
            co_await Wait(self, 600);
            QStringList values;
            co_await ReadSiteCValues(self, item, false, values);
            // An address without its parts leaves the form as it was.
            const SiteCAddress first = SiteCCommaParts(values.at(5), true);
            const SiteCAddress second = SiteCCommaParts(values.at(7), true);
            WriteSiteCValues(values, first, second);
            Form().HideAllPanels();
            co_await Evaluate(self, SiteCScripts::Closing);
        }
    } catch (...) {
    }
    if (self) {
        DetailRefreshIdle = true;
    }
}
