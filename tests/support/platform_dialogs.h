#pragma once

#include "support/wait.h"

#include <QString>
#include <QStringList>

class QDialog;
class QFileDialog;

/// Helpers that find and answer platform's awaited dialogs as a person would.
namespace testing_support {

/// The visible alert (one- or two-button), prompt or action sheet, or null.
QDialog *VisibleAlert();
QDialog *VisiblePrompt();
QDialog *VisibleActionSheet();
/// Every visible alert, prompt and action sheet.
QList<QDialog *> VisibleDialogs();

/// Waits up to `timeoutMs` for the dialog to show; null when none did.
QDialog *WaitForAlert(int timeoutMs = kWaitBoundMs);
QDialog *WaitForPrompt(int timeoutMs = kWaitBoundMs);
QDialog *WaitForActionSheet(int timeoutMs = kWaitBoundMs);

/// The dialog's heading and message.
QString DialogTitle(const QDialog *dialog);
QString DialogMessage(const QDialog *dialog);
/// The texts of the dialog's visible buttons, in layout order.
QStringList DialogButtons(const QDialog *dialog);

/// Clicks the visible button with `text`; false when there is none.
bool ClickDialogButton(QDialog *dialog, const QString &text);
/// Types `text` into the prompt's entry (after clearing it); false when it has no entry.
bool TypeIntoPrompt(QDialog *dialog, const QString &text);

/// Deletes every dialog left open and delivers pending deletions, so that nothing of one test is
/// found by the next.
void CloseStrayDialogs();

/// The visible file picker, or null; waits up to `timeoutMs`.
QFileDialog *WaitForFilePicker(int timeoutMs = kWaitBoundMs);
/// Chooses `files` in the picker and accepts it.
void AcceptFilePicker(QFileDialog *dialog, const QStringList &files);

} // namespace testing_support
