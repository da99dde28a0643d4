/*
 * Finds the application's open dialogs by object name among the top-level widgets, then reads or
 * operates them through their child widgets. The waiting functions poll the same lookup that the
 * immediate ones do once, so both apply the same test of type, visibility and name. A typical test
 * waits for a dialog, checks its texts, and then clicks, types or accepts. Most helpers take the
 * null of a failed wait and answer with an empty text or false, but AcceptFilePicker needs a real
 * dialog.
 */
#include "platform_dialogs.h"

#include "platform/dialog_names.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace testing_support {

namespace {

// Returns the first match in the order Qt lists the windows. Visibility matters because a dialog
// that was closed but not yet deleted is still a top-level widget with the same name.
QDialog *VisibleNamed(QLatin1StringView name)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->objectName() == name) {
            return dialog;
        }
    }
    return nullptr;
}

QDialog *WaitForNamed(QLatin1StringView name, int timeoutMs)
{
    QDialog *found = nullptr;
    // Each poll stores its lookup in found, so after a timeout it holds the null of the last try
    // and the wait's own result can be ignored.
    WaitUntil([&] { return (found = VisibleNamed(name)) != nullptr; }, timeoutMs);
    return found;
}

QString LabelText(const QDialog *dialog, QLatin1StringView name)
{
    // A missing dialog and a missing label both give an empty text, so the caller needs no null
    // check before comparing.
    const auto *label = dialog ? dialog->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

} // namespace

QDialog *VisibleAlert()
{
    return VisibleNamed(platform::dialog_names::kAlert);
}

QDialog *VisiblePrompt()
{
    return VisibleNamed(platform::dialog_names::kPrompt);
}

QDialog *VisibleActionSheet()
{
    return VisibleNamed(platform::dialog_names::kActionSheet);
}

QList<QDialog *> VisibleDialogs()
{
    QList<QDialog *> found;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible()
            && (dialog->objectName() == platform::dialog_names::kAlert
                || dialog->objectName() == platform::dialog_names::kPrompt
                || dialog->objectName() == platform::dialog_names::kActionSheet)) {
            found.append(dialog);
        }
    }
    return found;
}

QDialog *WaitForAlert(int timeoutMs)
{
    return WaitForNamed(platform::dialog_names::kAlert, timeoutMs);
}

QDialog *WaitForPrompt(int timeoutMs)
{
    return WaitForNamed(platform::dialog_names::kPrompt, timeoutMs);
}

QDialog *WaitForActionSheet(int timeoutMs)
{
    return WaitForNamed(platform::dialog_names::kActionSheet, timeoutMs);
}

QString DialogTitle(const QDialog *dialog)
{
    return LabelText(dialog, platform::dialog_names::kTitleLabel);
}

QString DialogMessage(const QDialog *dialog)
{
    return LabelText(dialog, platform::dialog_names::kMessageLabel);
}

QStringList DialogButtons(const QDialog *dialog)
{
    QStringList texts;
    if (!dialog) {
        return texts;
    }
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (const QAbstractButton *button : buttons) {
        // Visibility is judged relative to the dialog, so buttons still count when the dialog
        // itself is hidden; only those hidden inside it are left out.
        if (button->isVisibleTo(dialog)) {
            texts.append(button->text());
        }
    }
    return texts;
}

bool ClickDialogButton(QDialog *dialog, const QString &text)
{
    if (!dialog) {
        return false;
    }
    const QList<QAbstractButton *> buttons = dialog->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // Unlike in DialogButtons, the button must really be on screen, so a hidden dialog gives
        // false. The text must match exactly, including any mnemonic ampersand.
        if (button->isVisible() && button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

bool TypeIntoPrompt(QDialog *dialog, const QString &text)
{
    auto *entry =
        dialog ? dialog->findChild<QLineEdit *>(platform::dialog_names::kPromptEntry) : nullptr;
    if (!entry) {
        return false;
    }
    // Key clicks insert at the cursor, so without clearing, typing "x" over a preset "ab" would
    // leave both texts in the entry.
    entry->clear();
    QTest::keyClicks(entry, text);
    return true;
}

QFileDialog *WaitForFilePicker(int timeoutMs)
{
    // Null after a timeout, and also when the dialog with that name is not a QFileDialog.
    return qobject_cast<QFileDialog *>(
        WaitForNamed(platform::dialog_names::kFilePicker, timeoutMs));
}

void AcceptFilePicker(QFileDialog *dialog, const QStringList &files)
{
    if (files.size() == 1) {
        dialog->selectFile(files.first());
    } else {
        QStringList quoted;
        for (const QString &file : files) {
            // Several files are passed as one string of quoted bare names, such as "a.txt"
            // "b.txt". The folder comes from the first file alone, so all of them must lie in that
            // folder.
            quoted.append(u'"' + QFileInfo(file).fileName() + u'"');
        }
        if (!files.isEmpty()) {
            dialog->setDirectory(QFileInfo(files.first()).absolutePath());
        }
        dialog->selectFile(quoted.join(u' '));
    }
    // QFileDialog::accept is protected; QDialog::accept is public and dispatches to it.
    static_cast<QDialog *>(dialog)->accept();
}

void CloseStrayDialogs()
{
    // Deleting one dialog can delete another that is its child. The QPointer of that one then
    // turns null, and deleting null does nothing. Hidden dialogs are collected as well.
    QList<QPointer<QWidget>> strays;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(widget)) {
            strays.append(widget);
        }
    }
    for (const QPointer<QWidget> &stray : strays) {
        delete stray.data();
    }
    // Deferred deletions are sent explicitly because processEvents alone does not deliver those
    // posted outside a running event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace testing_support
