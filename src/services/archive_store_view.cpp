#include "archive_store_view.h"

#include "archive_store.h"
#include "services_texts.h"

#include "platform/editor.h"
#include "platform/handler.h"
#include "widgets/named_member.h"

#include <QCoroFuture>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <new>

using namespace ServicesTexts;

namespace {

// The editors keep a white ground in both themes, so their text stays black on it.
const QString EditorStyle = QStringLiteral("background-color: white; color: black;");
// Red on a white ground: it reads as well over the half-white form in the dark theme as in the
// light one.
const QString ProblemStyle =
    QStringLiteral("color: red; background-color: white; padding: 2px 6px; border-radius: 3px;");

platform::Editor *WhiteEditor(QWidget *parent)
{
    auto *editor = new platform::Editor(parent);
    editor->setStyleSheet(EditorStyle);
    // Tab moves on through the form, as in every other field of the client.
    editor->setTabChangesFocus(true);
    return editor;
}

} // namespace

ArchiveStoreView::ArchiveStoreView(QWidget *parent)
    : platform::HostedView(parent)
{
    InitializeComponent();
    connect(this, &platform::ContentView::Loaded, this, &ArchiveStoreView::OnLoaded);
}

void ArchiveStoreView::InitializeComponent()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);

    BACKDESK_NAMED(FormStack) = new QWidget;
    auto *stack = new QVBoxLayout(FormStack);
    stack->setContentsMargins(15, 15, 15, 15);
    scroll->setWidget(FormStack);

    // The row of the key and the value.
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignHCenter);
    auto *keyCaption = new QLabel(KeyCaption, FormStack);
    BACKDESK_NAMED(KeyEditor) = WhiteEditor(FormStack);
    KeyEditor->setFixedWidth(300);
    auto *valueCaption = new QLabel(ValueCaption, FormStack);
    valueCaption->setContentsMargins(15, 0, 0, 0);
    BACKDESK_NAMED(ValueEditor) = WhiteEditor(FormStack);
    ValueEditor->setFixedWidth(300);
    keyCaption->setBuddy(KeyEditor);
    valueCaption->setBuddy(ValueEditor);
    row->addWidget(keyCaption, 0, Qt::AlignVCenter);
    row->addWidget(KeyEditor, 0, Qt::AlignVCenter);
    row->addWidget(valueCaption, 0, Qt::AlignVCenter);
    row->addWidget(ValueEditor, 0, Qt::AlignVCenter);
    stack->addLayout(row);

    BACKDESK_NAMED(SaveButton) = new QPushButton(QuerySendText, FormStack);
    SaveButton->setDefault(true);
    stack->addSpacing(15);
    stack->addWidget(SaveButton, 0, Qt::AlignHCenter);

    BACKDESK_NAMED(DeleteButton) = new QPushButton(DeleteCaption, FormStack);
    stack->addSpacing(15);
    auto *deleteRow = new QHBoxLayout;
    deleteRow->setContentsMargins(15, 0, 0, 0);
    deleteRow->addWidget(DeleteButton, 0, Qt::AlignHCenter);
    stack->addLayout(deleteRow);

    BACKDESK_NAMED(StatusLabel) = new QLabel(FormStack);
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setAlignment(Qt::AlignHCenter);
    StatusLabel->setWordWrap(true);
    stack->addWidget(StatusLabel);

    BACKDESK_NAMED(IndexEditor) = WhiteEditor(FormStack);
    IndexEditor->SetHeightRequest(350);
    stack->addWidget(IndexEditor);
    stack->addStretch(1);

    setTabOrder(KeyEditor, ValueEditor);
    setTabOrder(ValueEditor, SaveButton);
    setTabOrder(SaveButton, DeleteButton);
    setTabOrder(DeleteButton, IndexEditor);
    setFocusProxy(KeyEditor);

    // Return in the key or the value saves; Ctrl+Return saves from the index, whose Return
    // starts a new line.
    KeyEditor->installEventFilter(this);
    ValueEditor->installEventFilter(this);
    IndexEditor->installEventFilter(this);

    platform::Connect(SaveButton, &QPushButton::clicked, this, &ArchiveStoreView::OnSaveClicked);
    platform::Connect(DeleteButton, &QPushButton::clicked, this,
                      &ArchiveStoreView::OnDeleteClicked);
}

bool ArchiveStoreView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool control = key->modifiers().testFlag(Qt::ControlModifier);
        if (isReturn
            && ((watched != IndexEditor && !key->modifiers().testFlag(Qt::ShiftModifier))
                || control)) {
            platform::Fire(this, &ArchiveStoreView::OnSaveClicked);
            return true;
        }
    }
    return platform::HostedView::eventFilter(watched, event);
}

ArchiveStore &ArchiveStoreView::Store()
{
    return ArchiveStore::Instance();
}

// The flag firstLoad lets the set-up run once, however often Loaded arrives: a second run would
// ask for another navigation bar and pull the focus away from where the user had left it.
void ArchiveStoreView::OnLoaded()
{
    if (!firstLoad) {
        return;
    }
    if (platform::ViewHost *host = Host()) {
        host->AddNavigationBar(this, ArchiveViewTitle);
    }
    firstLoad = false;
    // White at half opacity over whatever the host shows behind it.
    FormStack->setAttribute(Qt::WA_StyledBackground, true);
    // Its captions stay dark in both themes: the half-white ground is light in both.
    FormStack->setStyleSheet(QStringLiteral("#%1 { background-color: rgba(255, 255, 255, 0.5); } "
                                            "#%1 QLabel { color: black; }")
                                 .arg(FormStack->objectName()));
    KeyEditor->setFocus();
}

void ArchiveStoreView::ShowProblem(const QString &message)
{
    StatusLabel->setStyleSheet(ProblemStyle);
    StatusLabel->setText(message);
}

QCoro::Task<std::optional<QString>>
ArchiveStoreView::RunOnStore(std::function<void(const ArchiveStore &)> work)
{
    // A copy of the store: the worker reads no setting and touches nothing of the view.
    const ArchiveStore store = Store();
    QFuture<std::optional<QString>> running =
        QtConcurrent::run([store, work = std::move(work)]() -> std::optional<QString> {
            try {
                work(store);
                return std::nullopt;
            } catch (const platform::Error &error) {
                return ArchiveFailedMessage.arg(error.Message());
            } catch (const std::bad_alloc &) {
                return ArchiveFailedMessage.arg(ArchiveOutOfMemoryMessage);
            } catch (const std::exception &error) {
                return ArchiveFailedMessage.arg(
                    ArchiveUnexpectedMessage.arg(QString::fromUtf8(error.what())));
            }
        });
    co_return co_await running;
}

QCoro::Task<> ArchiveStoreView::OnSaveClicked()
{
    if (busy) {
        co_return;
    }
    QPointer self(this);
    const QString key = KeyEditor->Text();
    const QString value = ValueEditor->Text();
    const QString index = IndexEditor->Text();
    busy = true;
    const auto done = qScopeGuard([self] {
        if (self) {
            self->busy = false;
        }
    });
    if (key.isEmpty() || value.isEmpty()) {
        ShowProblem(key.isEmpty() && value.isEmpty() ? BothMissingMessage
                        : key.isEmpty()              ? KeyMissingMessage
                                                     : ValueMissingMessage);
        if (index.isEmpty()) {
            co_return;
        }
        // The work is made in a statement of its own: g++ 12 frees the captures of a lambda made
        // inside a co_await expression twice.
        std::function<void(const ArchiveStore &)> append = [index](const ArchiveStore &store) {
            store.AppendToIndex(index);
        };
        const std::optional<QString> failure = co_await RunOnStore(std::move(append));
        if (!self) {
            co_return;
        }
        if (failure) {
            ShowProblem(*failure);
        } else if (IndexEditor->Text() == index) {
            IndexEditor->clear();
        }
        co_return;
    }
    bool wrote = false;
    std::function<void(const ArchiveStore &)> write = [key, value,
                                                       &wrote](const ArchiveStore &store) {
        wrote = store.WriteRecord(key, value, ArchiveStore::RecordKind::Kind1);
    };
    const std::optional<QString> failure = co_await RunOnStore(std::move(write));
    if (!self) {
        co_return;
    }
    if (failure) {
        ShowProblem(*failure);
        co_return;
    }
    if (!wrote) {
        ShowProblem(RecordExistsMessage);
        co_return;
    }
    KeyEditor->clear();
    ValueEditor->clear();
    // A save that says nothing leaves the user wondering whether it happened.
    StatusLabel->setStyleSheet({});
    StatusLabel->setText(ArchivedMessage.arg(key));
}

QCoro::Task<> ArchiveStoreView::OnDeleteClicked()
{
    const QString key = KeyEditor->Text();
    if (key.isEmpty() || busy) {
        co_return;
    }
    QPointer self(this);
    busy = true;
    const auto done = qScopeGuard([self] {
        if (self) {
            self->busy = false;
        }
    });
    std::function<void(const ArchiveStore &)> remove = [key](const ArchiveStore &store) {
        store.DeleteEntries(key);
    };
    const std::optional<QString> failure = co_await RunOnStore(std::move(remove));
    if (!self) {
        co_return;
    }
    if (failure) {
        ShowProblem(*failure);
        co_return;
    }
    if (KeyEditor->Text() == key) {
        KeyEditor->clear();
    }
    StatusLabel->setStyleSheet({});
    StatusLabel->setText(DeletedMessage.arg(key));
}
