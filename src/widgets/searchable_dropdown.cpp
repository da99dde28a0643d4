#include "searchable_dropdown.h"

#include "dropdown_item_template.h"

#include "platform/delay.h"
#include "platform/handler.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

/// The texts of a dropdown's shown items; the list view draws them through the row template.
class DropdownTextModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void SetTexts(QStringList replacement)
    {
        beginResetModel();
        texts = std::move(replacement);
        endResetModel();
    }

    const QStringList &Texts() const { return texts; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(texts.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= texts.size()
            || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
            return QVariant();
        }
        return texts.at(index.row());
    }

private:
    QStringList texts;
};

DropdownOverlay::DropdownOverlay(platform::Entry *entry, QListView *list, QWidget *overlayHost,
                                 DropdownOptions options)
    : entry(entry)
    , list(list)
    , host(overlayHost)
    , options(std::move(options))
    , model(new DropdownTextModel(this))
{
    Q_ASSERT(entry && list && overlayHost);

    // Outside any layout, so showing the list never pushes the sections below it.
    if (list->parentWidget() != overlayHost) {
        list->setParent(overlayHost);
    }
    list->hide();
    list->setModel(model);
    list->setItemDelegate(new DropdownItemTemplate(list));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setFocusPolicy(Qt::NoFocus);
    // A press gives the focus to the first widget up the parent chain that takes clicks (the
    // form's scroll area), which would unfocus the entry and close the list before the release
    // makes the tap. Qt stops that search at a widget whose focus proxy has the focus.
    list->setFocusProxy(entry);

    connect(entry, &QLineEdit::textChanged, this, &DropdownOverlay::OnTextChanged);
    connect(entry, &platform::Entry::Unfocused, this,
            [this] { platform::Fire(this->entry.data(), [this] { return Leave(); }); });
    connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const int row = index.row();
        platform::Fire(this->entry.data(), [this, row] { return TapRow(row); });
    });

    // The form's flow layout moves the entry (or a section holding it) on every resize.
    for (QWidget *widget = entry; widget && widget != overlayHost;
         widget = widget->parentWidget()) {
        widget->installEventFilter(this);
    }
    overlayHost->installEventFilter(this);
}

DropdownOverlay::~DropdownOverlay() = default;

void DropdownOverlay::Hide()
{
    if (list) {
        list->hide();
    }
}

void DropdownOverlay::ClearShownItems()
{
    ClearShown();
    model->SetTexts({});
    Hide();
}

bool DropdownOverlay::IsOpen() const
{
    return list && !list->isHidden();
}

QString DropdownOverlay::HighlightedText() const
{
    if (!list || !list->selectionModel()) {
        return {};
    }
    const QModelIndexList selected = list->selectionModel()->selectedIndexes();
    if (selected.size() != 1 || selected.first().row() >= model->rowCount()) {
        return {};
    }
    return model->Texts().at(selected.first().row());
}

bool DropdownOverlay::eventFilter(QObject *watched, QEvent *event)
{
    const bool escape = watched == entry.data()
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier;
    if (escape && IsOpen()) {
        // Escape closes the open list and goes no further (not to a dialog or window that
        // would close on it); with the list closed it goes on as usual. Claiming the shortcut
        // brings the key press here.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            Hide();
        }
        return true;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (IsOpen()) {
            Place();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DropdownOverlay::OnTextChanged(const QString &text)
{
    if (!entry || !list) {
        return;
    }
    ForgetStaleChoice(text);
    if (text.isEmpty()) {
        Hide();
        return;
    }
    Present(FilterShown(text));
    if (options.exactMatch && ChooseExactMatch(text) && onExactMatch) {
        // A follow-up that asks the back office may throw; it must not unwind into Qt.
        platform::Fire(entry.data(), [followUp = onExactMatch]() -> QCoro::Task<> {
            followUp();
            co_return;
        });
    }
}

void DropdownOverlay::Present(const QStringList &texts)
{
    model->SetTexts(texts);
    if (texts.isEmpty()) {
        if (!options.keepVisibilityWhenNoMatch) {
            Hide();
        } else if (IsOpen()) {
            Place();
        }
        return;
    }
    list->selectionModel()->setCurrentIndex(model->index(0), QItemSelectionModel::ClearAndSelect);
    list->scrollToTop();
    if (holdVisibility && !IsOpen()) {
        return;
    }
    Place();
    list->show();
    list->raise();
}

void DropdownOverlay::Place()
{
    if (!entry || !list || !host) {
        return;
    }
    const QPoint below(0, entry->height());
    QPoint topLeft = host->isAncestorOf(entry) ? entry->mapTo(host, below)
                                               : host->mapFromGlobal(entry->mapToGlobal(below));
    // Wide enough for the longest of the first rows, so that long names can be told apart,
    // but never wider than the host.
    int textWidth = 0;
    const QFontMetrics metrics = list->fontMetrics();
    const QStringList &texts = model->Texts();
    for (qsizetype row = 0; row < std::min<qsizetype>(texts.size(), MeasuredRows); ++row) {
        textWidth = std::max(textWidth, metrics.horizontalAdvance(texts.at(row)));
    }
    const int wanted = textWidth + 2 * DropdownItemTemplate::Padding + 2 * list->frameWidth()
        + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 4;
    const int width = std::min({ std::max({ entry->width(), MinimumWidth, wanted }), MaximumWidth,
                                 std::max(host->width(), MinimumWidth) });
    // Keep a list wider than its entry inside the host when the entry sits at the right edge.
    if (topLeft.x() + width > host->width()) {
        topLeft.setX(std::max(0, host->width() - width));
    }
    const int rows = std::clamp(int(model->rowCount()), 1, MaxVisibleRows);
    const int height = rows * DropdownItemTemplate::RowHeight(list) + 2 * list->frameWidth();
    list->setGeometry(topLeft.x(), topLeft.y(), width, height);
}

QCoro::Task<> DropdownOverlay::TapRow(int row)
{
    QPointer self(this);
    if (!entry || row < 0 || row >= model->rowCount()) {
        co_return;
    }
    // Setting the text filters again and replaces the shown items, so take the row first.
    const QString text = model->Texts().at(row);
    const QVariant tapped = ShownContext(row);
    if (options.tapContext == DropdownOptions::TapContext::BeforeText) {
        entry->SetBindingContext(tapped);
    }
    entry->setText(text);
    if (options.tapContext == DropdownOptions::TapContext::AfterText) {
        entry->SetBindingContext(tapped);
    }
    // After the text: the filter that setText ran has just shown the list again.
    Hide();
    if (onTapped) {
        onTapped();
    }
    if (options.settleDelayMs > 0) {
        co_await platform::Delay(options.settleDelayMs);
        if (!self) {
            co_return;
        }
        Hide();
    }
}

QCoro::Task<> DropdownOverlay::Leave()
{
    QPointer self(this);
    if (!entry) {
        co_return;
    }
    const QString text = entry->text();
    if (!text.isEmpty()) {
        QString tidied = text.trimmed();
        if (!options.replacedText.isEmpty()) {
            tidied.replace(options.replacedText, options.replacement);
        }
        if (tidied != text) {
            // The tidied text still names the item chosen for the untidy one (catalogue texts
            // may come padded with blanks), unless it names another one exactly.
            const QVariant chosen = entry->BindingContext();
            holdVisibility = true;
            entry->setText(tidied);
            holdVisibility = false;
            if (!entry->BindingContext().isValid()) {
                entry->SetBindingContext(chosen);
            }
        }
    }
    // Qt unfocuses this entry before it focuses the next field, and the form's focus handler
    // completes the lists still open when that field gets the focus; so close a turn later.
    co_await platform::Delay(options.settleDelayMs);
    if (!self || !entry) {
        co_return;
    }
    const bool closed = !entry->hasFocus();
    if (closed) {
        Hide();
    }
    if (onLeft) {
        onLeft(closed);
    }
}
