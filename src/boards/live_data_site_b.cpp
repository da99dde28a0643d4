// The loaders of live data site B: the import of its new items and the refresh of the record
// the form shows. Both read eighteen values and treat them in one routine, which splits some at
// commas, moves what a number pattern leaves between fields and looks for a number between 15
// and 35 among the words of two values.
#include "boards_texts.h"
#include "live_data_page.h"
#include "site_b_scripts.h"

#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "record_form/record_form_page.h"

#include <QRegularExpression>

using namespace BoardsTexts;

namespace {

const QString &Field(int number)
{
    return RecordFormPage::LiveDataFields().at(number - 1);
}

// A word as a number: without the joining character, with `.` as the decimal mark; 0 when it
// is none.
double WordNumber(QString word)
{
    word.remove(SiteBScripts::JoiningCharacter);
    bool number = false;
    const double value = word.toDouble(&number);
    return number ? value : 0;
}

bool InSearchRange(double number)
{
    return number > 15 && number < 35;
}

bool HasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString LiveDataPage::NumberSearch(const QString &words, const QString &source)
{
    QString found;
    for (const QString &word : words.split(u' ')) {
        if (!InSearchRange(WordNumber(word))) {
            continue;
        }
        const qsizetype at = source.indexOf(word);
        if (at < 0) {
            // A number of one value that the other does not hold: the run ends.
            throw RunEnded {};
        }
        found = source.mid(at);
    }
    return found;
}

void LiveDataPage::TreatSiteBValues(const QStringList &values)
{
    RecordFormPage &form = Form();
    const auto value = [&values](int number) -> const QString & {
        return values.at(number - 1);
    };
    const auto entry = [&form](int number) {
        return form.findChild<platform::Entry *>(Field(number));
    };
    const auto text = [&entry](int number) {
        platform::Entry *field = entry(number);
        if (!field) {
            throw RunEnded {};
        }
        return field->text();
    };

    WriteEntry(Field(15), NumberSearch(value(3), value(3)));
    WriteEntry(Field(20), NumberSearch(value(6), value(4)));
    WriteEntry(Field(23),
               SiteBScripts::CompositeA + value(14) + SiteBScripts::CompositeB + value(15)
                   + SiteBScripts::CompositeC);

    // The place picker: the first value that chooses an item past its first one.
    form.FillPickerField(Field(5), Normalised(value(9)));
    auto *places = form.findChild<platform::Picker *>(Field(5));
    if (!places) {
        throw RunEnded {};
    }
    for (int number : { 16, 17, 18 }) {
        if (places->currentIndex() <= 0) {
            form.FillPickerField(Field(5), Normalised(value(number)));
        }
    }

    form.FillPickerField(Field(8), value(12));
    form.FillPickerField(Field(7), value(11));
    form.FillPickerField(Field(11), value(14));
    form.FillPickerField(Field(16), value(15));
    form.FillPickerField(Field(2), SiteBScripts::PickerCode);
    WriteEntry(Field(14), HasDigit(value(7)) ? value(7) : ReadyCode);
    WriteEntry(Field(19), HasDigit(value(8)) ? value(8) : ReadyCode);
    WriteEntry(Field(21), value(13));
    WriteEntry(Field(3), EntryTextA);

    const QStringList pick = value(14).split(u',');
    const QStringList drop = value(15).split(u',');
    WriteEntry(Field(12), pick.size() >= 2 ? pick.at(1) : value(14));
    WriteEntry(Field(17), drop.size() >= 2 ? drop.at(1) : value(15));
    WriteEntry(Field(13), pick.at(0));
    WriteEntry(Field(18), drop.at(0));

    // What the number pattern leaves of a street is its name: it moves to the next field.
    static const QRegularExpression numberPattern(SiteBScripts::NumberPattern);
    const auto moveRemainder = [&](int from, int to) {
        QString remainder = text(from);
        remainder.remove(numberPattern);
        if (!remainder.isEmpty()) {
            WriteEntry(Field(to), remainder);
            WriteEntry(Field(from), QString(text(from)).remove(remainder));
        }
    };
    moveRemainder(13, 14);
    moveRemainder(18, 19);

    form.FillDropdownField(Field(6), value(10));
    WriteEntry(Field(4), SiteBScripts::EntryTextB);

    const auto joinedNumber = [&](int number, int field) {
        const QStringList parts = value(number).split(u',');
        bool parsed = false;
        parts.value(0).toDouble(&parsed);
        if (parts.size() > 2 && parsed) {
            WriteEntry(Field(field), parts.at(0) + SiteBScripts::JoiningCharacter + parts.at(1));
        }
    };
    joinedNumber(3, 15);
    joinedNumber(4, 20);
}

QCoro::Task<> LiveDataPage::ReadSiteBValues(QPointer<LiveDataPage> self, const QString &item,
                                            int waitMs, QStringList &values)
{
    co_await Evaluate(
        self, SiteBScripts::DetailPrefix + ScriptLiteral(item) + SiteBScripts::DetailSuffix);
    co_await Wait(self, waitMs);
    for (const QString &script : SiteBScripts::Values()) {
        values.append(co_await Evaluate(self, script));
    }
}

QCoro::Task<> LiveDataPage::ImportSiteBAsync()
{
    return ImportSiteB(this);
}

QCoro::Task<> LiveDataPage::ImportSiteB(QPointer<LiveDataPage> self)
{
    AutomationIdle = false;
    try {
        CheckSiteState(co_await Evaluate(self, SiteBScripts::State));
        const QString list = co_await Evaluate(self, SiteBScripts::List);
        co_await Wait(self, 1500);
        for (const QString &item : ParseItemList(list)) {
            if (!IsNewItem(QueryItemState(item))) {
                continue;
            }
            co_await StartNewRecord(self);
            co_await Wait(self, 2900);
            Form().SearchEntry->setText(item);
            QStringList values;
            co_await ReadSiteBValues(self, item, 4000, values);
            TreatSiteBValues(values);

            MoveFocus(Field(6));
            co_await Wait(self, 900);
            MoveFocus(Field(21));
            co_await Wait(self, 900);
            Form().HideAllPanels();
            co_await Wait(self, 2900);

            const bool complete = !values.at(9).contains(MissingValueMarker)
                && !values.at(2).contains(MissingValueMarker)
                && !values.at(4).contains(MissingValueMarker);
            co_await SaveAndWait(self, complete, 2900);
            co_await StartNewRecord(self);
            co_await Wait(self, 2900);
        }
    } catch (...) {
    }
    if (self) {
        AutomationIdle = true;
        RunScriptRefreshCheck();
    }
}

QCoro::Task<> LiveDataPage::RefreshSiteBAsync()
{
    QPointer self(this);
    AutomationIdle = false;
    try {
        if (Form().RefreshSwitch()->isToggled()) {
            const QString item = Form().SearchEntry->text();
            QStringList values;
            co_await ReadSiteBValues(self, item, 6000, values);
            TreatSiteBValues(values);
        }
        Form().HideAllPanels();
    } catch (...) {
    }
    if (self) {
        AutomationIdle = true;
    }
}
