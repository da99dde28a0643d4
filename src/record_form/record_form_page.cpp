#include "record_form_page.h"

#include "history_grid_model.h"
#include "record_form_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_request.h"
#include "platform/application.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/events.h"
#include "platform/handler.h"
#include "platform/picker.h"
#include "platform/preferences.h"
#include "platform/switch.h"
#include "platform/unsaved_work.h"
#include "platform/window.h"
#include "session/color_option.h"
#include "session/session_texts.h"
#include "session/user_context.h"
#include "widgets/back_office_clock.h"
#include "widgets/dense_style.h"
#include "widgets/searchable_dropdown.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>

using namespace RecordFormTexts;

RecordFormPage::RecordFormPage(QWidget *parent)
    : platform::Page(parent)
    , FixedCodesA(RecordFormTexts::FixedCodesA)
{
    setObjectName(QStringLiteral("FormSelf"));
    // Compact desktop inputs: chosen before the controls exist, so each is styled once.
    widgets::UseDenseStyle(this);
    InitializeComponent();
    AssignLoadNames();
    historyModelA = NewHistoryGridModel(this);
    historyModelB = NewHistoryGridModel(this);
    if (HistoryGridA) {
        HistoryGridA->setModel(historyModelA);
    }
    if (HistoryGridB) {
        HistoryGridB->setModel(historyModelB);
    }
    CreateDropdowns();
    edits = new platform::EditWatcher(this);
}

RecordFormPage::~RecordFormPage() = default;

bool RecordFormPage::HasUnsavedEdits() const
{
    return edits->HasEdits();
}

QSize RecordFormPage::sizeHint() const
{
    // The two site rows need about 1,250 pixels; narrower, the form scrolls sideways.
    const QSize wanted(1280, 800);
    const QScreen *shown = screen();
    if (!shown) {
        return wanted;
    }
    return wanted.boundedTo(shown->availableSize());
}

// --- Page load ------------------------------------------------------------------------------

QCoro::Task<> RecordFormPage::OnPageLoaded()
{
    if (!FirstLoad) {
        co_return;
    }
    QPointer self(this);

    // Rows that only some forms have.
    if (FormCode == FormCodeC1 || FormCode == FormCodeC2) {
        Sec13Group->show();
    }
    if (FormCode == FormCodeC1 || FormCode == FormCodeD1 || FormCode == FormCodeD2) {
        Sec4Label2->hide();
        LookupDEntry->hide();
        Sec3Row1->hide();
    }

    // The settings row. A form that the back office does not know cannot work: say so
    // and close its window rather than show an empty form.
    platform::Window *window = GetWindow();
    if (window) {
        window->SetTitle(QString());
        // Windows open at one default size; the form wants room for its widest rows, as far as
        // the screen has it.
        const QSize wanted = window->size().expandedTo(sizeHint());
        window->Resize(wanted.width(), wanted.height());
    }
    brenlow::BackOfficeRequest settings;
    settings.OperationName = FormSettingsOperation;
    settings.Parameters.Add(FormCodeParam, FormCode);
    const brenlow::ResultTable found = settings.Execute();
    if (found.IsEmpty()) {
        co_await DisplayAlert(NoSettingsTitle, NoSettingsMessage.arg(FormCode),
                              SessionTexts::AlertOkText);
        if (!self) {
            co_return;
        }
        if (platform::Window *own = GetWindow()) {
            own->close();
        }
        co_return;
    }
    SettingsRow = found;

    // Background and picture.
    ApplySettingsBackground();
    ApplySettingsPicture();

    // Caption and the note beside the key.
    const auto settingText = [this](const QString &column) {
        return SettingsRow.HasColumn(column) ? SettingsRow.Text(0, column) : QString();
    };
    if (RecordId < 0) {
        Sec5Label1->setText(CaptionPrefix + settingText(SettingsCaptionColumn));
    }
    if (FormCode == FormCodeD1 || FormCode == FormCodeC1) {
        Sec3Row1->hide();
        Sec3Row2->show();
        const QString note = settingText(SettingsNoteColumn);
        if (!note.isEmpty()) {
            Sec3Label->setText(note + NoteSuffix);
        }
    } else {
        Sec3Row1->show();
        Sec3Row2->hide();
    }

    // Title and catalogues.
    if (window) {
        window->SetTitle(settingText(FormTitleColumn));
    }
    LoadCatalogs();

    // Only some user levels may choose the catalogue item and its variant.
    const bool mayEditItems = std::find(ItemEditLevels.begin(), ItemEditLevels.end(), UserLevel())
        != ItemEditLevels.end();
    Dropdown4Entry->setEnabled(mayEditItems);
    Dropdown5Entry->setEnabled(mayEditItems);

    // A new record starts at the current time.
    if (RecordId < 0) {
        const QTime now = platform::Clock::TimeOfDay();
        const QTime minutes(now.hour(), now.minute());
        for (QTimeEdit *picker : { Stamp1TimePicker, Stamp2TimePicker, Stamp3TimePicker,
                                   Stamp5TimePicker, Stamp4TimePicker }) {
            picker->setTime(minutes);
        }
        Sec4Entry->setText(now.toString(ShortTimeFormat));
        SyncTimeEntry1();
        SyncTimeEntry2();
        SyncTimeEntry3();
        SyncTimeEntry4();
        SyncTimeEntry5();
        LoadHistoryGridA();
        LoadHistoryGridB();

        const bool quickEntryForm = FormCode == FormCodeA1 || FormCode == FormCodeA2
            || FormCode == FormCodeC1 || FormCode == FormCodeA3 || FormCode == FormCodeA4
            || FormCode == FormCodeC2;
        const QString user = UserCode();
        if (quickEntryForm && (user == SupervisorCodeA || user == SupervisorCodeB)) {
            Sec18Label->show();
            Sec18Switch2->show();
            Sec18Button3->hide();
            platform::Connect(Sec18Button3, &QPushButton::clicked, this,
                              &RecordFormPage::ShowQuickEntryPopup);
        }
    }

    // Closing the window gives the record back.
    if (window) {
        connect(window, &platform::Window::Closing, this, [this] {
            // The window goes whatever happens; a release the back office refuses is reported.
            // A search still running gives back what it reserves when it ends.
            windowClosing = true;
            platform::RunReported(this, [this] { ReleaseRecord(); });
            Q_EMIT WindowClosing();
        });
    }

    // A handed-over key opens its record; then the user's sizes.
    if (!SearchEntry->text().isEmpty()) {
        SearchRecord();
    }
    ApplyDisplaySettings();

    // A field that takes the focus completes whatever list is still open.
    for (QWidget *field : std::initializer_list<QWidget *> {
             SearchPicker,   Stamp1DatePicker, Stamp1TimeEntry,  Dropdown1Entry,  SearchEntry,
             Sec3Entry,      LookupCEntry,     LookupDEntry,     LookupBEntry,    Sec6Picker,
             Sec7Entry1,     Dropdown2Entry,   Sec8Entry1,       Sec8Entry2,      Sec8Entry3,
             Sec8Picker2,    Sec8Picker1,      Sec9Picker,       Dropdown3Entry,  Sec10Picker1,
             Sec10Picker2,   Sec11Entry1,      Sec11Entry2,      Sec9Entry,       Sec10Entry,
             Dropdown4Entry, Dropdown5Entry,   Stamp2DatePicker, Stamp2TimeEntry, Sec13Picker,
             Sec16Picker,    Dropdown6Entry,   Dropdown7Entry,   Sec15Entry1,     Sec15Entry2,
             Sec15Entry3,    Dropdown8Entry,   Dropdown9Entry,   Sec16Entry1,     Sec16Entry2,
             Sec16Entry3,    FormEditor }) {
        platform::OnFocused(field, this, [this] { OnFieldFocused(); });
    }

    // Typing starts in the key entry, the first field a user types into.
    SearchEntry->setFocus(Qt::OtherFocusReason);
    edits->MarkClean();
    FirstLoad = false;
}

void RecordFormPage::ApplySettingsBackground()
{
    // A settings row without a usable colour keeps the theme's background.
    if (!SettingsRow.HasColumn(SettingsColorColumn)) {
        return;
    }
    const QColor color = ParseColorText(SettingsRow.Text(0, SettingsColorColumn));
    if (color.isValid()) {
        SetBackgroundColor(color);
        // The captions take a text colour that reads on this colour.
        ApplyFormTone();
    }
}

void RecordFormPage::ApplySettingsPicture()
{
    // The picture is decoration: whatever is wrong with it, the form opens without it.
    try {
        if (!SettingsRow.HasColumn(SettingsPictureColumn)) {
            return;
        }
        const QVariant &cell = SettingsRow.Value(0, SettingsPictureColumn);
        // Bytes arrive as they are, or as Base64 text from engines that store them as text.
        const QByteArray bytes = cell.typeId() == QMetaType::QByteArray
            ? cell.toByteArray()
            : QByteArray::fromBase64(cell.toString().toLatin1());
        if (bytes.isEmpty()) {
            return;
        }
        QPixmap picture;
        if (picture.loadFromData(bytes)) {
            SettingsImage->setPixmap(picture.scaled(SettingsImage->size(), Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation));
        }
    } catch (...) {
    }
}

int RecordFormPage::UserLevel() const
{
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    if (user.IsEmpty() || !user.HasColumn(SessionTexts::UserLevelColumn)) {
        return 0;
    }
    return user.Text(0, SessionTexts::UserLevelColumn).toInt();
}

QString RecordFormPage::UserCode() const
{
    const brenlow::ResultTable &user = UserContext::Instance().UserTable;
    if (user.IsEmpty() || !user.HasColumn(SessionTexts::UserCodeColumn)) {
        return {};
    }
    return user.Text(0, SessionTexts::UserCodeColumn);
}

// --- Display sizes --------------------------------------------------------------------------

namespace {

// The controls whose font and height follow the user's two preferences, in that order.
QList<QWidget *> DisplayControls(RecordFormPage *page)
{
    return { page->Stamp3DatePicker, page->Stamp3TimePicker, page->Stamp3TimeEntry,
             page->Stamp4DatePicker, page->Stamp4TimePicker, page->Stamp4TimeEntry,
             page->Stamp2TimePicker, page->Stamp2DatePicker, page->Stamp2TimeEntry,
             page->Sec17Entry1,      page->Stamp5DatePicker, page->Stamp5TimePicker,
             page->Stamp5TimeEntry,  page->Sec17Entry2,      page->Sec4Entry,
             page->Stamp1TimeEntry,  page->SearchPicker,     page->SearchEntry,
             page->Dropdown1Entry,   page->Sec4DatePicker,   page->Stamp1DatePicker,
             page->Dropdown4Entry,   page->Sec13Picker,      page->Sec6Picker,
             page->Sec3Entry,        page->Dropdown3Entry,   page->Sec10Picker1,
             page->Sec10Picker2,     page->Sec11Entry1,      page->Sec11Entry2,
             page->LookupBEntry,     page->Sec10Entry,       page->Sec15Picker,
             page->Dropdown6Entry,   page->Dropdown7Entry,   page->Sec15Entry1,
             page->Sec15Entry2,      page->Sec16Picker,      page->Dropdown8Entry,
             page->Dropdown9Entry,   page->Sec16Entry1,      page->Sec16Entry2,
             page->Sec9Entry,        page->Sec5Entry,        page->FormEditor,
             page->Sec9Picker,       page->LookupDEntry,     page->LookupCEntry,
             page->Sec5Label1,       page->Sec15Entry3,      page->Sec16Entry3,
             page->Sec7Entry2,       page->Sec8Picker1,      page->Sec8Picker2,
             page->Sec8Entry1,       page->Sec8Entry3,       page->Sec8Entry2,
             page->Dropdown5Entry,   page->Sec7Entry1 };
}

// The height a control asks for: its fixed height when it has one, else its natural one.
int HeightRequest(const QWidget *widget)
{
    if (widget->minimumHeight() == widget->maximumHeight()) {
        return widget->minimumHeight();
    }
    return widget->sizeHint().height();
}

// A preference that holds no positive number counts as absent.
double PositivePreference(const QString &key, double fallback)
{
    const double value = platform::Preferences::Get(key, fallback);
    return value > 0 ? value : fallback;
}

// A stored font size the form cannot show (one written before sizes were checked) counts as
// absent.
double FontSizePreference(double fallback)
{
    const double value =
        platform::Preferences::Get(RecordFormTexts::FormFontSizePreference, fallback);
    return value >= RecordFormTexts::FontSizeMin && value <= RecordFormTexts::FontSizeMax
        ? value
        : fallback;
}

} // namespace

void RecordFormPage::ApplyDisplaySettings()
{
    // The application's font may be sized in pixels or in points; the preference is a size in
    // the same unit as the key entry's font.
    const QFont base = SearchEntry->font();
    const bool inPixels = base.pointSizeF() <= 0;
    const double defaultSize = inPixels ? base.pixelSize() : base.pointSizeF();
    for (QWidget *control : DisplayControls(this)) {
        const double size = FontSizePreference(defaultSize);
        QFont font = control->font();
        if (inPixels) {
            font.setPixelSize(qRound(size));
        } else {
            font.setPointSizeF(size);
        }
        control->setFont(font);
    }
    ApplyDisplayHeights(true);
}

void RecordFormPage::changeEvent(QEvent *event)
{
    platform::Page::changeEvent(event);
    const bool restyled =
        event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange;
    if (restyled && !BackgroundColor().isValid() && !formTonePending) {
        // Without a settings colour the form shows the theme's background, which a change of
        // theme changes; the text colours follow once the restyle is over.
        formTonePending = true;
        QTimer::singleShot(0, this, [this] {
            formTonePending = false;
            ApplyFormTone();
        });
    }
    if (event->type() != QEvent::StyleChange || !heightsApplied || heightsPending) {
        return;
    }
    // Only a sheet that sets input heights undoes the user's (the application's dense style does
    // not). Every control is restyled in the same pass; apply the heights once it is over.
    heightsPending = true;
    QTimer::singleShot(0, this, [this] {
        heightsPending = false;
        ApplyDisplayHeights(true);
    });
}

void RecordFormPage::ApplyDisplayHeights(bool)
{
    if (!heightsApplied) {
        // What the layout gave, before the first pass changes anything.
        for (const QWidget *control : DisplayControls(this)) {
            if (const auto *editor = qobject_cast<const platform::Editor *>(control)) {
                layoutHeights.insert(control, editor->HeightRequest());
            } else if (control->minimumHeight() == control->maximumHeight()) {
                layoutHeights.insert(control, control->minimumHeight());
            }
        }
    }
    heightsApplied = true;
    const int defaultHeight = HeightRequest(SearchPicker);
    for (QWidget *control : DisplayControls(this)) {
        if (control == SearchPicker) {
            continue;
        }
        const int height = std::max(int(PositivePreference(FormRowHeightPreference, defaultHeight)),
                                    layoutHeights.value(control, 0));
        // The editor keeps growing with its text: the height is its least one, or the one the
        // user chose for it.
        if (auto *editor = qobject_cast<platform::Editor *>(control)) {
            editor->SetHeightRequest(chosenEditorHeight > 0 ? chosenEditorHeight : height);
        } else {
            control->setFixedHeight(height);
        }
    }
}

// --- Focus ----------------------------------------------------------------------------------

void RecordFormPage::OnFieldFocused()
{
    // A list left open while the user moved on completes to the row it highlights: the one the
    // user saw.
    dropdown2->CompleteOpenList();
    dropdown1->CompleteOpenList();
    dropdown3->CompleteOpenList();
    dropdown4->CompleteOpenList();
    dropdown5->CompleteOpenList();
    if (dropdown6->CompleteOpenList()) {
        LoadSubListA();
    }
    dropdown7->CompleteOpenList();
    if (dropdown8->CompleteOpenList()) {
        LoadSubListB();
    }
    dropdown9->CompleteOpenList();
    HideAllPanels();
}

// --- History grids --------------------------------------------------------------------------

void RecordFormPage::LoadHistoryGridA()
{
    LoadHistoryGrid(HistoryGridA, historyModelA, HistoryAOperation);
}

void RecordFormPage::LoadHistoryGridB()
{
    LoadHistoryGrid(HistoryGridB, historyModelB, HistoryBOperation);
}

void RecordFormPage::LoadHistoryGrid(QTableView *grid, widgets::ResultTableModel *model,
                                     const QString &operation)
{
    brenlow::BackOfficeRequest request;
    request.OperationName = operation;
    request.Parameters.Add(ReleaseRecordParam, qint32(RecordId));
    model->SetTable(request.Execute());
    // Sizing reads a bounded number of rows, so a long history still opens at once.
    grid->horizontalHeader()->setResizeContentsPrecision(200);
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    // The grid's frame follows the columns' width (see the layout).
}

// --- Time mirrors ---------------------------------------------------------------------------

namespace {

void MirrorTime(const QTimeEdit *picker, platform::Entry *entry)
{
    entry->setText(picker->time().toString(RecordFormTexts::ShortTimeFormat).left(5));
}

} // namespace

void RecordFormPage::SyncTimeEntry1()
{
    MirrorTime(Stamp1TimePicker, Stamp1TimeEntry);
}

void RecordFormPage::SyncTimeEntry2()
{
    MirrorTime(Stamp2TimePicker, Stamp2TimeEntry);
}

void RecordFormPage::SyncTimeEntry3()
{
    MirrorTime(Stamp3TimePicker, Stamp3TimeEntry);
}

// Each mirror copies one stamp's picker into that stamp's entry. The fourth and fifth are
// numbered the other way round from their stamps: the fourth serves stamp 5 and the fifth
// stamp 4, and the stamps' picker handlers call them so.
void RecordFormPage::SyncTimeEntry4()
{
    MirrorTime(Stamp5TimePicker, Stamp5TimeEntry);
}

void RecordFormPage::SyncTimeEntry5()
{
    MirrorTime(Stamp4TimePicker, Stamp4TimeEntry);
}

// --- Release and settings upload ------------------------------------------------------------

void RecordFormPage::ReleaseRecord()
{
    // The record that a search has just reserved again for the load is kept.
    if (RecordId <= 0 || RecordId == reservedForLoad) {
        return;
    }
    brenlow::BackOfficeRequest request;
    request.OperationName = RecordReleaseOperation;
    request.Parameters.Add(ReleaseRecordParam, qint32(RecordId))
        .Add(UserCodeParam, UserCode())
        .Add(DeviceAddressParam, UserContext::Instance().GetLocalIpAddress());
    request.Execute();
}

void RecordFormPage::ReleaseReservation(int recordId, const QString &userCode)
{
    if (recordId <= 0) {
        return;
    }
    brenlow::BackOfficeRequest request;
    request.OperationName = RecordReleaseOperation;
    request.Parameters.Add(ReleaseRecordParam, qint32(recordId))
        .Add(UserCodeParam, userCode)
        .Add(DeviceAddressParam, UserContext::Instance().GetLocalIpAddress());
    // Nobody is left to tell of a failure: the page is gone.
    [](brenlow::BackOfficeRequest release) -> QCoro::Task<> {
        try {
            co_await brenlow::ExecuteAsync(std::move(release));
        } catch (...) {
        }
    }(std::move(request));
}

QCoro::Task<> RecordFormPage::SaveSettingToServerAsync()
{
    // An upload that fails is not worth bothering the user with: the settings stay as they were.
    try {
        const QString text = co_await platform::Clipboard::GetTextAsync();
        if (text.isEmpty()) {
            co_return;
        }
        brenlow::BackOfficeRequest request;
        request.OperationName = SettingsUploadOperation;
        request.Parameters.Add(SettingsUploadParam, text);
        widgets::AddNow(request.Parameters);
        request.Execute();
    } catch (...) {
    }
}
