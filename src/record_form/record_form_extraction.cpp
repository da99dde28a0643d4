#include "record_form_page.h"

#include "services/field_extraction_service.h"

// Paste data: the form's entries and pickers filled from the clipboard by the back office's
// field definitions. The extraction runs on without the handler waiting for it and shows its own
// failures near the form.
QCoro::Task<> RecordFormPage::RunFieldExtraction()
{
    Extractor = std::make_shared<FieldExtractionService>();
    Extractor->Host = this;
    Extractor->FormCode = FormCode;
    static_cast<void>(Extractor->ExtractAsync());
    co_return;
}
