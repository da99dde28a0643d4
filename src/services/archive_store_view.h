#pragma once

#include "platform/hosted_view.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace platform {
class Editor;
}

class ArchiveStore;

/// The screen through which a user writes records into the archive store, appends texts to its
/// index and deletes the records of a key. Hosted by the home page, with one tab; it keeps no
/// data of its own. A store failure or a refused write keeps the editors as they are and says so
/// in red in the status label; a write clears the status. The store's work runs on a worker
/// thread, one press at a time, so that a large or damaged archive never holds up the window.
class ArchiveStoreView : public platform::HostedView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArchiveStoreView)

public:
    explicit ArchiveStoreView(QWidget *parent = nullptr);

    QWidget *FormStack = nullptr;
    platform::Editor *KeyEditor = nullptr;
    platform::Editor *ValueEditor = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *DeleteButton = nullptr;
    QLabel *StatusLabel = nullptr;
    platform::Editor *IndexEditor = nullptr;

    /// Whether a press's work on the archive is still running.
    bool IsBusy() const { return busy; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InitializeComponent();
    void OnLoaded();
    QCoro::Task<> OnSaveClicked();
    QCoro::Task<> OnDeleteClicked();
    // Runs `work` on the store on a worker thread; the text of its failure, if it failed.
    QCoro::Task<std::optional<QString>> RunOnStore(std::function<void(const ArchiveStore &)> work);
    // Shows `message` in red in the status label.
    void ShowProblem(const QString &message);
    // The process's store, on the file the deployment names.
    static ArchiveStore &Store();

    bool firstLoad = true;
    bool busy = false;
};
