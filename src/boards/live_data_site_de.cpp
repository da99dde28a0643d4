// The loaders of live data sites D and E: per site an import of its new items and the refresh
// of the record the form shows. The two sites share one routine; their scripts, how many values
// they read and where the values go differ.
#include "boards_texts.h"
#include "live_data_page.h"
#include "site_de_scripts.h"

#include "platform/entry.h"
#include "platform/picker.h"
#include "platform/switch.h"
#include "record_form/catalog_items.h"
#include "record_form/record_form_page.h"
#include "record_form/record_form_texts.h"

using namespace BoardsTexts;

namespace {

const QString &Field(int number)
{
    return RecordFormPage::LiveDataFields().at(number - 1);
}

} // namespace

QCoro::Task<> LiveDataPage::ImportSiteDAsync()
{
    return ImportSiteDE(this, SiteDE::D);
}

QCoro::Task<> LiveDataPage::ImportSiteEAsync()
{
    return ImportSiteDE(this, SiteDE::E);
}

QCoro::Task<> LiveDataPage::RefreshSiteDAsync()
{
    return RefreshSiteDE(this, SiteDE::D);
}

QCoro::Task<> LiveDataPage::RefreshSiteEAsync()
{
    return RefreshSiteDE(this, SiteDE::E);
}

QString LiveDataPage::SiteDEItemNumber(const QString &element)
{
    // The site may give the number as the form's search shows it, with the record prefix.
    return element.startsWith(RecordFormTexts::KeyPrefix)
        ? element.mid(RecordFormTexts::KeyPrefix.size())
        : element;
}

QCoro::Task<> LiveDataPage::ImportSiteDE(QPointer<LiveDataPage> self, SiteDE site)
{
    AutomationIdle = false;
    try {
        CheckSiteState(co_await Evaluate(self, SiteDEScripts::State));
        const QString list = co_await Evaluate(
            self, site == SiteDE::D ? SiteDEScripts::ListD : SiteDEScripts::ListE);
        const QStringList items = list.isEmpty() ? QStringList() : ParseItemList(list);
        for (const QString &element : items) {
            const QString item = SiteDEItemNumber(element);
            const brenlow::ResultTable state = QueryItemState(item);
            if (state.IsEmpty() || !IsNewItem(state)) {
                continue;
            }
            co_await StartNewRecord(self);
            co_await Wait(self, 2900);
            if (!Form().ImportSwitch()->isToggled()) {
                continue;
            }
            Form().SearchEntry->setText(item);
            // Site E opens what the entry holds once the form's own key handler has seen it.
            const QString opened = site == SiteDE::D ? item : Form().SearchEntry->text();
            QStringList values;
            co_await ReadSiteDEValues(self, site, opened, values);
            WriteSiteDEValues(site, values);

            MoveFocus(Field(6));
            co_await Wait(self, 900);
            MoveFocus(Field(21));
            co_await Wait(self, 900);
            Form().HideAllPanels();
            co_await Wait(self, 2900);

            // Every item of these sites is saved; the run goes on once the form shows the
            // saved record or the wait for it is over.
            co_await SaveAndWait(self, true, 0);
            co_await WaitForLoadedRecordAsync();
            co_await StartNewRecord(self);
            co_await Wait(self, 2900);
            co_await Evaluate(
                self, site == SiteDE::D ? SiteDEScripts::ClosingD : SiteDEScripts::ClosingE);
        }
    } catch (...) {
        // Every failure ends the run quietly; the loop tries again on its next run.
    }
    if (self) {
        AutomationIdle = true;
        RunScriptRefreshCheck();
    }
}

QCoro::Task<> LiveDataPage::RefreshSiteDE(QPointer<LiveDataPage> self, SiteDE site)
{
    // The refresh holds the loop's guard as site A's does: an import of the same site would
    // otherwise write the same fields at the same time.
    DetailRefreshIdle = false;
    try {
        const QString item = Form().SearchEntry->text();
        QStringList values;
        co_await ReadSiteDEValues(self, site, item, values);
        WriteSiteDEValues(site, values);
        co_await Evaluate(self,
                          site == SiteDE::D ? SiteDEScripts::ClosingD : SiteDEScripts::ClosingE);
        Form().HideAllPanels();
        co_await Wait(self, 2900);
    } catch (...) {
    }
    if (self) {
        DetailRefreshIdle = true;
    }
}

QCoro::Task<> LiveDataPage::ReadSiteDEValues(QPointer<LiveDataPage> self, SiteDE site,
                                             const QString &item, QStringList &values)
{
    const bool d = site == SiteDE::D;
    co_await Evaluate(self,
                      (d ? SiteDEScripts::DetailPrefixD : SiteDEScripts::DetailPrefixE)
                          + ScriptLiteral(item)
                          + (d ? SiteDEScripts::DetailSuffixD : SiteDEScripts::DetailSuffixE));
    co_await Wait(self, 5000);
    const QStringList scripts = d
        ? SiteDEScripts::Values(QStringLiteral("siteD"), SiteDEScripts::ValueCountD)
        : SiteDEScripts::Values(QStringLiteral("siteE"), SiteDEScripts::ValueCountE);
    for (const QString &script : scripts) {
        values.append(co_await Evaluate(self, script));
    }
}

void LiveDataPage::WriteSiteDEValues(SiteDE site, const QStringList &values)
{
    RecordFormPage &form = Form();
    const bool d = site == SiteDE::D;
    const auto value = [&values](int number) -> const QString & {
        return values.at(number - 1);
    };

    form.FillPickerField(Field(2), SiteDEScripts::PickerCode);
    form.FillPickerField(Field(5), value(d ? 1 : 2));
    form.FillPickerField(Field(7), value(d ? 2 : 3));
    form.FillPickerField(Field(8), value(d ? 3 : 4));
    if (!d) {
        form.FillPickerField(Field(11), value(7));
        form.FillPickerField(Field(16), value(12));
    }

    // The place's name goes to F6 without the part the place picker took.
    QString place = value(d ? 1 : 2);
    auto *places = form.findChild<platform::Picker *>(Field(5));
    if (!places) {
        throw RunEnded {};
    }
    if (places->SelectedIndex() > 0) {
        const std::optional<FormCatalogItemC> taken = places->SelectedAs<FormCatalogItemC>();
        if (taken && !taken->Text.isEmpty()) {
            place.remove(taken->Text);
        }
    }
    form.FillDropdownField(Field(6), place);

    WriteEntry(Field(3), EntryTextA);
    WriteEntry(Field(4), d ? SiteDEScripts::EntryTextB : value(1));
    WriteEntry(Field(21), value(d ? 9 : 15));
    WriteEntry(Field(15),
               d ? value(7) + SiteDEScripts::PairJoiner + value(8)
                 : value(10) + SiteDEScripts::PairJoiner + value(11));
    WriteEntry(Field(12), value(d ? 6 : 9));
    WriteEntry(Field(13), value(d ? 5 : 8));
    if (!d) {
        WriteEntry(Field(17), value(14));
        WriteEntry(Field(18), value(13));
    }
    WriteEntry(Field(22), d ? value(4) : value(5) + SiteDEScripts::ShortJoiner + value(6));
}
