// The loaders of live data site A: two imports (the trade deliveries and the deliveries) and
// the refresh of the record the form shows. They share one detail script, nineteen value
// scripts, one field map and one closing script.
#include "boards_texts.h"
#include "live_data_page.h"
#include "site_a_scripts.h"

#include "platform/entry.h"
#include "platform/switch.h"
#include "record_form/record_form_page.h"

using namespace BoardsTexts;

namespace {

// Field n (1 to 24) of the form's live data fields.
const QString &Field(int number)
{
    return RecordFormPage::LiveDataFields().at(number - 1);
}

// How value n of site A reaches the form: an entry's text or a picker filled by its text.
struct FieldWrite
{
    int value;
    int field;
    bool picker;
};

// Values 1 to 19 in the order the form takes them.
constexpr FieldWrite SiteAFieldMap[] = {
    { 1, 4, false },   { 2, 5, true },    { 3, 6, false },   { 4, 7, true },    { 5, 8, true },
    { 6, 9, false },   { 7, 10, false },  { 8, 11, true },   { 9, 12, false },  { 10, 13, false },
    { 11, 14, false }, { 12, 15, false }, { 13, 16, true },  { 14, 17, false }, { 15, 18, false },
    { 16, 19, false }, { 17, 20, false }, { 18, 21, false }, { 19, 22, false },
};

} // namespace

QCoro::Task<> LiveDataPage::ImportSiteAAsync()
{
    return ImportSiteA(this, SiteAImport::ModeFour);
}

QCoro::Task<> LiveDataPage::ImportSiteA2Async()
{
    return ImportSiteA(this, SiteAImport::ModeThree);
}

QCoro::Task<> LiveDataPage::ImportSiteA(QPointer<LiveDataPage> self, SiteAImport kind)
{
    AutomationIdle = false;
    try {
        CheckSiteState(co_await Evaluate(self, SiteAScripts::State));
        const QString list = co_await Evaluate(
            self, kind == SiteAImport::ModeFour ? SiteAScripts::ListA : SiteAScripts::ListA2);
        co_await Wait(self, 1500);
        const QStringList items = ParseItemList(list);
        for (const QString &item : items) {
            const brenlow::ResultTable lookup = QueryOrEmpty(item);
            if (lookup.IsEmpty() || !IsNewItem(QueryItemState(item))) {
                continue;
            }
            const QString reference = lookup.Text(0, ItemReferenceColumn);
            co_await StartNewRecord(self);
            co_await Wait(self, 2900);
            Form().SearchEntry->setText(item);

            QStringList values;
            co_await ReadSiteAValues(self, item, values);
            if (kind == SiteAImport::ModeFour) {
                WriteEntry(Field(1), reference);
            } else {
                const QString extra = co_await Evaluate(self, SiteAScripts::Extra);
                // The extras go with the record once the form loads it again after the save.
                if (Normalised(extra) != MissingValueMarker) {
                    Form().SetPendingExtraA(extra);
                    Form().SetPendingExtraB(reference);
                }
            }
            WriteSiteAValues(values);
            co_await Evaluate(self, SiteAScripts::Closing);
            co_await Wait(self, 3000);

            // The form's own leave handlers complete what the writes started (the address of
            // F6, the contact of F21).
            MoveFocus(Field(6));
            co_await Wait(self, 900);
            MoveFocus(Field(21));
            co_await Wait(self, kind == SiteAImport::ModeFour ? 900 : 1000);
            Form().HideAllPanels();
            co_await Wait(self, 2900);

            const bool complete =
                values.at(1) != MissingValueMarker && values.at(7) != MissingValueMarker;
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

QCoro::Task<> LiveDataPage::RefreshSiteAAsync()
{
    QPointer self(this);
    DetailRefreshIdle = false;
    try {
        const QString item = Form().SearchEntry->text();
        if (Form().RefreshSwitch()->isToggled()) {
            QStringList values;
            co_await ReadSiteAValues(self, item, values);
            WriteSiteAValues(values);
            co_await Evaluate(self, SiteAScripts::Closing);
            co_await Wait(self, 3000);
            Form().HideAllPanels();
        }
    } catch (...) {
    }
    if (self) {
        DetailRefreshIdle = true;
    }
}

QCoro::Task<> LiveDataPage::ReadSiteAValues(QPointer<LiveDataPage> self, const QString &item,
                                            QStringList &values)
{
    co_await Evaluate(
        self, SiteAScripts::DetailPrefix + ScriptLiteral(item) + SiteAScripts::DetailSuffix);
    co_await Wait(self, 3000);
    for (const QString &script : SiteAScripts::Values()) {
        values.append(co_await Evaluate(self, script));
    }
}

void LiveDataPage::WriteSiteAValues(const QStringList &values)
{
    RecordFormPage &form = Form();
    form.FillPickerField(Field(2), SiteAScripts::PickerCode);
    WriteEntry(Field(3), EntryTextA);
    for (const FieldWrite &write : SiteAFieldMap) {
        const QString &value = values.at(write.value - 1);
        if (write.picker) {
            form.FillPickerField(Field(write.field), value);
        } else {
            WriteEntry(Field(write.field), value);
        }
    }
}
