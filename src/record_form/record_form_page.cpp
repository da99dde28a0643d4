#include "record_form_page.h"

RecordFormPage::RecordFormPage(QWidget *parent)
    : platform::Page(parent)
{
    setObjectName(QStringLiteral("RecordFormPage"));
}
