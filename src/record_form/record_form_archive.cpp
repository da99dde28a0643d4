// The record form's one use of the archive store.

#include "record_form_page.h"

#include "platform/switch.h"
#include "services/archive_store.h"

void RecordFormPage::DeleteArchivedRecords(const QString &key)
{
    // The switch on keeps the archive; an empty key names no records.
    if (Sec18Switch2->isToggled() || key.isEmpty()) {
        return;
    }
    ArchiveStore::Instance().DeleteEntries(key);
}
