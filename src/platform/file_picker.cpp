/*
 * Shows a non-blocking open-file dialog and turns its outcome into a list of paths that a
 * coroutine can await. Both public functions go through Pick with a different file mode. An empty
 * list stands for no choice, and the single-file form turns it into nullopt.
 */
#include "file_picker.h"

#include "application.h"
#include "completion.h"
#include "dialog_names.h"
#include "window.h"

#include <QApplication>
#include <QFileDialog>

namespace platform {

namespace {

QWidget *DefaultParent()
{
    if (QWidget *active = QApplication::activeWindow()) {
        return active;
    }
    if (Application *application = Application::Current()) {
        return application->MainWindow();
    }
    return nullptr;
}

// The text arguments are taken by value so that the coroutine frame owns them.
QCoro::Task<QStringList> Pick(QString title, QStringList nameFilters, QWidget *parent,
                              QFileDialog::FileMode mode)
{
    if (!parent) {
        parent = DefaultParent();
    }
    auto *dialog = new QFileDialog(parent ? parent->window() : nullptr, title);
    dialog->setObjectName(dialog_names::kFilePicker);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!nameFilters.isEmpty()) {
        dialog->setNameFilters(nameFilters);
    }
    // Window modality needs a parent window to block; without one the dialog blocks the whole
    // application.
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);

    Completion<QStringList> chosen;
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen](int result) {
        chosen.Complete(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
        dialog->deleteLater();
    });
    // A dialog destroyed before it finishes, for instance along with its parent window, still
    // completes the wait with an empty list. After a normal finish, deleteLater leads here too, so
    // Complete is then called a second time.
    QObject::connect(dialog, &QObject::destroyed, dialog, [chosen] { chosen.Complete({}); });
    dialog->open();
    co_return co_await chosen;
}

} // namespace

QCoro::Task<std::optional<QString>> FilePicker::PickAsync(QString title, QStringList nameFilters,
                                                          QWidget *parent)
{
    const QStringList files =
        co_await Pick(std::move(title), std::move(nameFilters), parent, QFileDialog::ExistingFile);
    if (files.isEmpty()) {
        co_return std::nullopt;
    }
    co_return files.first();
}

QCoro::Task<QStringList> FilePicker::PickMultipleAsync(QString title, QStringList nameFilters,
                                                       QWidget *parent)
{
    co_return co_await Pick(std::move(title), std::move(nameFilters), parent,
                            QFileDialog::ExistingFiles);
}

} // namespace platform
