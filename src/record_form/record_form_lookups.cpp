#include "record_form_page.h"
#include "record_form_texts.h"

#include "home/screen_names.h"
#include "home/screen_registry.h"
#include "platform/activity_indicator.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "session/session_texts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The record form's openers of its lookup list pages and its entry form. The pages live in a
// subsystem above the form, so the form reaches them through the screen registry by name.

using namespace RecordFormTexts;

void RecordFormPage::OpenLookupListB()
{
    platform::Fire(this, &RecordFormPage::OpenLookupListAsync, ScreenNames::LookupListB);
}

void RecordFormPage::OpenLookupListC()
{
    platform::Fire(this, &RecordFormPage::OpenLookupListAsync, ScreenNames::LookupListC);
}

void RecordFormPage::OpenLookupListD()
{
    platform::Fire(this, &RecordFormPage::OpenLookupListAsync, ScreenNames::LookupListD);
}

void RecordFormPage::OpenEntryForm()
{
    platform::Fire(this, &RecordFormPage::OpenEntryFormAsync);
}

platform::Page *RecordFormPage::CreateRegisteredPage(const QString &screenName,
                                                     const QVariantMap &arguments)
{
    const home::Screen *screen = home::ScreenRegistry::Instance().Find(screenName);
    // An unknown name, a missing factory and a factory that returns nothing all give null here and
    // end in the same alert.
    QWidget *widget = screen && screen->factory ? screen->factory(arguments) : nullptr;
    auto *page = qobject_cast<platform::Page *>(widget);
    if (!page) {
        // A widget that is not a Page has no other owner at this point; deleting null does
        // nothing.
        delete widget;
        // The alert is started but not awaited, so null is returned without waiting for the user's
        // answer. Callers only have to stop.
        platform::Fire(this, [self = QPointer(this), screenName]() -> QCoro::Task<> {
            if (self) {
                co_await self->DisplayAlert(NoticeAlertTitle,
                                            LookupOpenFailedMessage.arg(screenName),
                                            SessionTexts::AlertOkText);
            }
        });
    }
    return page;
}

QCoro::Task<> RecordFormPage::OpenLookupListAsync(QString screenName)
{
    QPointer self(this);
    FormBusyIndicator->show();
    FormBusyIndicator->SetRunning(true);
    SearchEntry->setFocus();

    bool goOn = true;
    if (RecordId <= 0 && ShowSaveAlerts) {
        goOn = co_await DisplayAlert(SaveConfirmTitle, SaveConfirmText, YesText, NoText);
        if (!self) {
            co_return;
        }
    }
    const bool locked = SaveButton->text() == LockedCaption;
    // The page's first load searches the record again, which would put the stored values over
    // what the user typed: it opens only once the back office holds what the form shows, or on
    // a record that is not the user's to change (the page then shows its entries only).
    bool saved = true;
    if (goOn && !locked) {
        const SaveOutcome outcome = co_await SaveRecordAsync();
        saved = outcome == SaveOutcome::Saved || outcome == SaveOutcome::Locked;
        if (!self) {
            co_return;
        }
    }
    FormBusyIndicator->hide();
    FormBusyIndicator->SetRunning(false);
    if (RecordId <= 0 || !saved) {
        co_return;
    }
    const QVariantMap arguments {
        { ScreenNames::RecordKindCodeArgument, FormCode },
        { ScreenNames::RecordNumberArgument, SearchEntry->text() },
        { ScreenNames::RecordSubKeyArgument, QString() },
        { ScreenNames::RecordRowValueArgument,
          SettingsRow.RowCount() > 0 && SettingsRow.HasColumn(SettingsExtrasColumn)
              ? SettingsRow.Text(0, SettingsExtrasColumn)
              : QString() },
        { ScreenNames::RecordLabelTextArgument, Sec5Label1->text() },
        { ScreenNames::RecordIdArgument, QString::number(RecordId) },
        { ScreenNames::FormArgument, QVariant::fromValue<QObject *>(this) },
    };
    platform::Page *page = CreateRegisteredPage(screenName, arguments);
    if (!page) {
        co_return;
    }
    // A locked form lets the page show its entries but not change them.
    if (SaveButton->text() == LockedCaption) {
        if (auto *buttons = page->findChild<QWidget *>(ScreenNames::LookupButtonsRowName)) {
            const QList<QPushButton *> children =
                buttons->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
            for (qsizetype i = 0; i < children.size() && i < 2; ++i) {
                children.at(i)->setEnabled(false);
            }
        }
    }
    co_await Navigation().PushModalAsync(page);
}

QCoro::Task<> RecordFormPage::OpenEntryFormAsync()
{
    QPointer self(this);
    // Any one of these is enough to refuse: a locked form, no saved record, an empty search entry
    // or a label containing the blocking text.
    if (SaveButton->text() == LockedCaption || RecordId <= 0 || SearchEntry->text().isEmpty()
        || Sec5Label1->text().contains(EntryFormBlockText)) {
        co_await DisplayAlert(NoticeAlertTitle, EntryFormRefusedMessage, SessionTexts::AlertOkText);
        co_return;
    }
    const QVariantMap arguments {
        { ScreenNames::FormArgument, QVariant::fromValue<QObject *>(this) },
        { ScreenNames::EntryKeyArgument, SearchEntry->text() },
        { ScreenNames::EntryCaptionArgument, Sec5Label1->text() },
        { ScreenNames::FormCodeArgument, FormCode },
    };
    platform::Page *page = CreateRegisteredPage(ScreenNames::EntryForm, arguments);
    if (!page) {
        co_return;
    }
    co_await Navigation().PushModalAsync(page);
}
