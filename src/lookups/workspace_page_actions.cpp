// What the user does with the workspace's rows: hover, selection, taps, column widths, the side
// list's hiding and the context menu's three actions.
#include "lookup_table_page.h"
#include "lookups_texts.h"
#include "record_opener.h"
#include "record_text_action.h"
#include "selection_form_page.h"
#include "workspace_list_model.h"
#include "workspace_page.h"

#include "platform/delay.h"
#include "platform/handler.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

namespace T = LookupsTexts;

// Turns raw mouse and key events of the two lists into the page's own actions. The main list's
// header is row 0 of its model, so header and record taps take the same path here and are told
// apart later. Returning true keeps the event from the view, whose own press handling then does
// not run.
bool WorkspacePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MainList->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove:
            OnPointerMoved(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            OnPointerLeft();
            break;
        // A widget gets a double click's second press as a double-click event: a tap too.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A press can come with no move before it, so the hovered row is brought up to date
            // first; a right press thus names the row for the context menu.
            OnPointerMoved(mouse->position().toPoint());
            const QModelIndex index = MainList->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && index.isValid()) {
                // The left press is withheld from the view, so focus and the current cell, which
                // Enter and the keyboard menu read, are set by hand.
                MainList->setFocus(Qt::MouseFocusReason);
                MainList->setCurrentIndex(index);
                platform::Fire(this, &WorkspacePage::OnMainCellTapped, index.row(), index.column());
            }
            return mouse->button() == Qt::LeftButton;
        }
        default:
            break;
        }
    } else if (watched == SideList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton
                && SideList->indexAt(mouse->position().toPoint()).isValid()) {
                platform::Fire(this, &WorkspacePage::OnSideCellTapped);
            }
            return true;
        }
    } else if (watched == MainList && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // With no current cell the row is -1. Enter skips the tap count and opens at once; a
            // repeat while a record is opening returns early in OpenRecordAsync.
            const int row = MainList->currentIndex().row();
            if (mainModel->IsDataRow(row)) {
                platform::Fire(this, &WorkspacePage::OpenRecordAsync, row);
            }
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void WorkspacePage::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = event->globalPos();
    if (event->reason() != QContextMenuEvent::Mouse) {
        // From the keyboard the menu acts on the current row, and opens beside it.
        const QModelIndex current = MainList->currentIndex();
        if (current.isValid()) {
            hoveredRow = current.row();
            at = MainList->viewport()->mapToGlobal(MainList->visualRect(current).center());
        } else {
            // With no current cell, hoveredRow keeps the row the pointer was over last, and the
            // menu opens near the list's corner.
            at = MainList->mapToGlobal(QPoint(10, 10));
        }
    }
    ShowMenu(at);
    event->accept();
}

void WorkspacePage::ShowMenu(const QPoint &globalPosition)
{
    contextMenu->popup(globalPosition);
}

void WorkspacePage::OnPointerMoved(const QPoint &position)
{
    pointerPosition = position;
    pointerInside = true;
    const int row = MainList->indexAt(position).row();
    // Blank space below the rows clears only the darkening: after row 3, moving there leaves
    // hoveredRow at 3, and a menu action still acts on 3.
    if (row < 0) {
        mainModel->SetHoveredRow(-1);
        return;
    }
    // The header row is remembered as hovered but not darkened.
    hoveredRow = row;
    mainModel->SetHoveredRow(row);
}

void WorkspacePage::OnPointerLeft()
{
    // hoveredRow stays, since moving onto the open menu takes the pointer off the list while the
    // menu's actions still need the row.
    pointerInside = false;
    mainModel->SetHoveredRow(-1);
}

void WorkspacePage::SelectRow(int modelRow)
{
    if (mainModel->IsDataRow(modelRow)) {
        mainModel->SetSelectedRow(modelRow);
    }
}

void WorkspacePage::SelectHoveredRow()
{
    SelectRow(hoveredRow);
}

QCoro::Task<> WorkspacePage::OnMainCellTapped(int modelRow, int column)
{
    QPointer<WorkspacePage> self = this;
    // Each tap takes a new number, so a pause that ends can tell whether another tap came since.
    // With first taps at 0, 200 and 300 ms, the first arms, the second acts and clears, the third
    // arms again; at 400 ms the first finds generation 3 instead of its own 1 and leaves the
    // third's count alone.
    const int generation = ++mainTapGeneration;
    if (mainTapCounter == 0) {
        // The first tap selects; a second one within the pause acts.
        mainTapCounter = 1;
        SelectRow(modelRow);
        co_await platform::Delay(SecondTapMs);
        if (self && mainTapGeneration == generation) {
            mainTapCounter = 0;
        }
        co_return;
    }
    // The second tap acts once: the count starts again at once.
    mainTapCounter = 0;
    // The row and column are those of the second tap, wherever the first one fell: row 2 then row
    // 5 within 400 ms opens row 5.
    if (mainModel->IsDataRow(modelRow)) {
        co_await OpenRecordAsync(modelRow);
    } else if (modelRow == 0) {
        co_await AskColumnWidthAsync(column);
    }
}

// Opens one record at a time: the opening flag stays true through both pauses, about 5.9 seconds
// when a window opened, and calls in between return without being queued.
QCoro::Task<> WorkspacePage::OpenRecordAsync(int modelRow)
{
    if (opening || !mainModel->IsDataRow(modelRow)) {
        co_return;
    }
    QPointer<WorkspacePage> self = this;
    // The record is read now: a reload during the pause changes no row of it.
    const QString formCode = RecordText(modelRow, T::RecordListKindColumn);
    const QString recordNumber = RecordText(modelRow, T::RecordListNumberColumn);
    opening = true;
    SelectRow(modelRow);
    co_await platform::Delay(OpenDelayMs);
    // The page may be destroyed during a pause, so no member is touched after one until self is
    // checked.
    if (!self) {
        co_return;
    }
    setEnabled(false);
    platform::Window *opened = nullptr;
    try {
        opened = lookups::OpenRecordForm(formCode, recordNumber);
    } catch (...) {
        // The page takes input again before the failure is told.
        EnableAgain();
        opening = false;
        throw;
    }
    if (opened) {
        co_await platform::Delay(OpenDisabledMs);
        if (!self) {
            co_return;
        }
    }
    EnableAgain();
    opening = false;
    // Disabling the page took the keyboard focus from the list, and Enter is caught only while the
    // list has it.
    MainList->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> WorkspacePage::AskColumnWidthAsync(int column)
{
    if (column < 0 || column >= mainModel->columnCount()) {
        co_return;
    }
    QPointer<WorkspacePage> self = this;
    const QString name = mainModel->data(mainModel->index(0, column), Qt::DisplayRole).toString();
    const bool hide =
        co_await DisplayAlert(T::WorkspaceColumnTitle, T::WorkspaceHideColumnMessage.arg(name),
                              T::WorkspaceYesText, T::WorkspaceNoText);
    if (!self) {
        co_return;
    }
    // Hiding is stored as width 0, which the prompt below refuses, so the first question is the
    // one way to hide a column here.
    if (hide) {
        columnWidths.insert(column, 0);
        ApplyColumnWidths();
        co_return;
    }
    const std::optional<QString> answer =
        co_await DisplayPromptAsync(T::WorkspaceColumnTitle, T::WorkspaceWidthMessage.arg(name),
                                    T::WorkspaceYesText, T::WorkspaceNoText);
    if (!self || !answer) {
        co_return;
    }
    bool isNumber = false;
    const double width = answer->trimmed().toDouble(&isNumber);
    if (isNumber && width > 0) {
        columnWidths.insert(column, width);
        ApplyColumnWidths();
    }
}

QCoro::Task<> WorkspacePage::OnSideCellTapped()
{
    QPointer<WorkspacePage> self = this;
    // Every second tap asks, however far apart the taps are.
    const bool ask = sideTapCounter == 1;
    sideTapCounter = ask ? 0 : 1;
    if (!ask) {
        co_return;
    }
    const bool hide =
        co_await DisplayAlert(T::WorkspaceColumnTitle, T::WorkspaceHideSideListMessage,
                              T::WorkspaceYesText, T::WorkspaceNoText);
    if (self) {
        SideList->setVisible(!hide);
    }
}

QString WorkspacePage::RecordText(int modelRow, const QString &column) const
{
    const brenlow::ResultTable &table = mainModel->Table();
    // A column the table lacks reads as empty text. The row must be a record's, since TableRow
    // maps it from the model, where row 0 is the header, to the table.
    const int index = table.ColumnIndex(column);
    return index < 0 ? QString() : table.Text(WorkspaceListModel::TableRow(modelRow), index);
}

QCoro::Task<std::optional<int>> WorkspacePage::HoveredRecordAsync()
{
    QPointer<WorkspacePage> self = this;
    if (hoveredRow < 0) {
        co_await DisplayAlert(T::AlertTitle, T::NoSelectionMessage, T::AlertDismiss);
        co_return std::nullopt;
    }
    SelectHoveredRow();
    if (!mainModel->IsDataRow(hoveredRow)) {
        co_return std::nullopt;
    }
    co_return hoveredRow;
}

QCoro::Task<> WorkspacePage::OpenSelectionForm()
{
    QPointer<WorkspacePage> self = this;
    const std::optional<int> row = co_await HoveredRecordAsync();
    if (!self || !row) {
        co_return;
    }
    auto *page = new SelectionFormPage;
    // Black at alpha 127 of 255, about half transparent.
    page->SetBackgroundColor(QColor(0, 0, 0, 127));
    page->RecordId = RecordText(*row, T::RecordListIdColumn);
    page->RecordTitle = RecordText(*row, T::RecordListNumberColumn);
    co_await Navigation().PushModalAsync(page);
}

QCoro::Task<> WorkspacePage::CopyRecordText()
{
    QPointer<WorkspacePage> self = this;
    const std::optional<int> row = co_await HoveredRecordAsync();
    if (!self || !row) {
        co_return;
    }
    // Both are read before the copy is awaited: a reload meanwhile could replace the table, and
    // the message must name the record that was copied.
    const QString recordTitle = RecordText(*row, T::RecordListNumberColumn);
    const QString status = RecordText(*row, T::RecordListStatusColumn);
    const bool copied =
        co_await lookups::CopyRecordTextAsync(this, RecordText(*row, T::RecordListIdColumn));
    if (!self || !copied) {
        co_return;
    }
    co_await DisplayAlert(T::AlertTitle,
                          T::CopiedMessageStart + recordTitle + T::CopiedMessageMiddle + status
                              + T::CopiedMessageEnd,
                          T::EntryDismiss);
}

QCoro::Task<> WorkspacePage::OpenLookupTable()
{
    QPointer<WorkspacePage> self = this;
    // The row number is taken once, so a later pointer move does not change which record the page
    // gets.
    const std::optional<int> row = co_await HoveredRecordAsync();
    if (!self || !row) {
        co_return;
    }
    auto *page = new LookupTablePage;
    page->RecordTitle = RecordText(*row, T::RecordListNumberColumn);
    page->RecordId = RecordText(*row, T::RecordListIdColumn);
    co_await Navigation().PushModalAsync(page);
}
