#include "menu_tree_view.h"

#include "menu_node.h"
#include "menu_texts.h"
#include "menu_tree_builder.h"

#include "brenlow/back_office_call.h"
#include "brenlow/result_table.h"
#include "platform/fonts.h"
#include "platform/handler.h"
#include "session/session_texts.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <exception>

namespace {

Q_LOGGING_CATEGORY(menuViewLog, "backdesk.menu")

using Template = MenuLevelTemplate;

// Named colours of the templates and the hover.
const QColor White(255, 255, 255);
const QColor GhostWhite(248, 248, 255);
const QColor LightGray(211, 211, 211);
// The hover's orange, deep enough to read on the light grey (DarkOrange itself gives 1.6:1).
const QColor HoverOrange(138, 62, 0);

QColor Grey(int value)
{
    return QColor(value, value, value);
}

// The left edge of a level's items: each level sits in the nested stack of the one above.
int LevelLeft(const QRect &row, int level)
{
    return row.left() + (level - 1) * (Template::NestedIndent + Template::ItemPadding);
}

// The right edge (exclusive): each enclosing item keeps its padding at the right.
int LevelRight(const QRect &row, int level)
{
    return row.right() + 1 - (level - 1) * Template::ItemPadding;
}

// Paints the backgrounds of the items of levels 1 to `level` that span [top, bottom) of `row`.
void FillLevels(QPainter *painter, const QRect &row, int top, int bottom, int level)
{
    for (int each = 1; each <= level; ++each) {
        const int left = LevelLeft(row, each);
        painter->fillRect(QRect(left, top, LevelRight(row, each) - left, bottom - top),
                          Template::ForLevel(each).ItemBackground);
    }
}

} // namespace

// Level templates

const MenuLevelTemplate &MenuLevelTemplate::ForLevel(int level)
{
    static const std::array<MenuLevelTemplate, LevelCount> templates { {
        { 1, Grey(56), White, true, Grey(68) },
        { 2, Grey(68), GhostWhite, false, Grey(80) },
        { 3, Grey(80), GhostWhite, false, Grey(92) },
        { 4, Grey(92), GhostWhite, false, Grey(104) },
        { 5, Grey(104), GhostWhite, false, QColor() },
    } };
    return templates[std::size_t(std::clamp(level, 1, LevelCount) - 1)];
}

QFont MenuLevelTemplate::CaptionFont(const QFont &base) const
{
    QFont font = base;
    if (MenuFont) {
        if (platform::Fonts::Contains(SessionTexts::SecondaryFont)) {
            font.setFamily(platform::Fonts::Family(SessionTexts::SecondaryFont));
        }
        font.setBold(true);
    }
    return font;
}

// Model

MenuTreeModel::MenuTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

MenuTreeModel::~MenuTreeModel() = default;

void MenuTreeModel::SetItemsSource(const QList<MenuNode *> &nodes)
{
    // A copy first: `nodes` may be this model's own list, which the reset clears.
    const QList<MenuNode *> incoming = nodes;
    beginResetModel();
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        disconnect(it.key(), nullptr, this, nullptr);
    }
    const QList<MenuNode *> previous = roots;
    roots.clear();
    places.clear();
    hoveredNode = nullptr;
    leftCaptions.clear();

    // One walk over the drawn levels records where each node sits, so that parent() and
    // IndexOf() need no search.
    QList<MenuNode *> pending;
    for (MenuNode *node : incoming) {
        if (!node) {
            continue;
        }
        node->setParent(this);
        places.insert(node, { nullptr, int(roots.size()), 1 });
        roots.append(node);
        pending.append(node);
    }
    while (!pending.isEmpty()) {
        MenuNode *node = pending.takeLast();
        const int level = places.value(node).Level;
        if (level >= Template::LevelCount) {
            continue;
        }
        connect(node, &MenuNode::PropertyChanged, this, &MenuTreeModel::OnNodePropertyChanged);
        for (int row = 0; row < node->Children.size(); ++row) {
            MenuNode *child = node->Children[row];
            places.insert(child, { node, row, level + 1 });
            pending.append(child);
        }
    }
    endResetModel();

    for (MenuNode *old : previous) {
        if (!places.contains(old)) {
            delete old;
        }
    }
}

MenuNode *MenuTreeModel::NodeOf(const QModelIndex &index)
{
    return index.isValid() ? static_cast<MenuNode *>(index.internalPointer()) : nullptr;
}

QModelIndex MenuTreeModel::IndexOf(const MenuNode *node) const
{
    const auto place = places.constFind(node);
    if (place == places.cend()) {
        return {};
    }
    return createIndex(place->Row, 0, const_cast<MenuNode *>(node));
}

int MenuTreeModel::LevelOf(const MenuNode *node) const
{
    const auto place = places.constFind(node);
    return place == places.cend() ? 0 : place->Level;
}

QList<MenuNode *> MenuTreeModel::DrawnNodes() const
{
    QList<MenuNode *> drawn;
    drawn.reserve(places.size());
    QList<MenuNode *> pending(roots.crbegin(), roots.crend());
    while (!pending.isEmpty()) {
        MenuNode *node = pending.takeLast();
        drawn.append(node);
        if (LevelOf(node) < Template::LevelCount) {
            for (auto it = node->Children.crbegin(); it != node->Children.crend(); ++it) {
                pending.append(*it);
            }
        }
    }
    return drawn;
}

void MenuTreeModel::SetHovered(MenuNode *node, bool hovered)
{
    const QModelIndex index = IndexOf(node);
    if (!index.isValid()) {
        return;
    }
    if (hovered) {
        hoveredNode = node;
    } else {
        if (hoveredNode == node) {
            hoveredNode = nullptr;
        }
        leftCaptions.insert(node);
    }
    Q_EMIT dataChanged(index, index, { Qt::ForegroundRole, CaptionBackgroundRole });
}

QModelIndex MenuTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0 || row >= rowCount(parent)) {
        return {};
    }
    const MenuNode *parentNode = NodeOf(parent);
    return createIndex(row, 0, parentNode ? parentNode->Children[row] : roots[row]);
}

QModelIndex MenuTreeModel::parent(const QModelIndex &child) const
{
    MenuNode *parentNode = places.value(NodeOf(child)).Parent;
    return parentNode ? IndexOf(parentNode) : QModelIndex();
}

int MenuTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid()) {
        return int(roots.size());
    }
    if (parent.column() != 0) {
        return 0;
    }
    const MenuNode *node = NodeOf(parent);
    return LevelOf(node) < Template::LevelCount ? int(node->Children.size()) : 0;
}

int MenuTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool MenuTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant MenuTreeModel::data(const QModelIndex &index, int role) const
{
    MenuNode *node = NodeOf(index);
    if (!node) {
        return {};
    }
    const Template &level = Template::ForLevel(LevelOf(node));
    switch (role) {
    case Qt::DisplayRole:
        return node->Caption;
    case Qt::ToolTipRole:
        // The whole caption, for one too long for the menu. A tooltip reads a text that looks
        // like markup as markup, so the back office's caption goes in escaped.
        return QStringLiteral("<p style=\"white-space:pre\">%1</p>")
            .arg(node->Caption.toHtmlEscaped());
    case NodeRole:
        return QVariant::fromValue(node);
    case LevelRole:
        return level.Level;
    case Qt::ForegroundRole:
        if (node == hoveredNode) {
            return HoverOrange;
        }
        return leftCaptions.contains(node) ? White : level.CaptionColor;
    case CaptionBackgroundRole:
        return node == hoveredNode ? LightGray : level.ItemBackground;
    case Qt::BackgroundRole:
        return level.ItemBackground;
    case ClosingLevelsRole:
        return ClosingLevels(node);
    default:
        return {};
    }
}

bool MenuTreeModel::ShowsChildren(const MenuNode *node) const
{
    return node->IsExpanded() && !node->Children.isEmpty() && LevelOf(node) < Template::LevelCount;
}

int MenuTreeModel::ClosingLevels(const MenuNode *node) const
{
    // An item ends below its caption when its children are not shown, and then so does each
    // enclosing item whose last child it is. Only the node's own expansion changes this count:
    // its ancestors are expanded whenever its row is shown.
    if (ShowsChildren(node)) {
        return 0;
    }
    int closing = 1;
    for (Place place = places.value(node); place.Parent; place = places.value(place.Parent)) {
        if (place.Row != place.Parent->Children.size() - 1) {
            break;
        }
        ++closing;
    }
    return closing;
}

void MenuTreeModel::OnNodePropertyChanged(MenuNode *node)
{
    const QModelIndex index = IndexOf(node);
    if (!index.isValid()) {
        return;
    }
    Q_EMIT ExpansionSet(index, node->IsExpanded());
    Q_EMIT dataChanged(index, index, { Qt::SizeHintRole, ClosingLevelsRole });
}

// Delegate

MenuLevelDelegate::MenuLevelDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QRect MenuLevelDelegate::CaptionRect(const QRect &rowRect, int level, const QFont &captionFont)
{
    const int left = LevelLeft(rowRect, level) + Template::ItemPadding;
    const int right = LevelRight(rowRect, level) - Template::ItemPadding;
    return QRect(left, rowRect.top() + Template::ItemPadding, std::max(0, right - left),
                 QFontMetrics(captionFont).height());
}

void MenuLevelDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const int level = index.data(MenuTreeModel::LevelRole).toInt();
    const int closing = index.data(MenuTreeModel::ClosingLevelsRole).toInt();
    const QFont font = Template::ForLevel(level).CaptionFont(option.font);
    const QRect &row = option.rect;
    const QRect caption = CaptionRect(row, level, font);

    painter->save();
    // The row holds the item's top padding and caption, then the bottom padding of each item
    // that ends here, innermost first; outer items show as strips at the left and right.
    int bottom = caption.bottom() + 1 + (closing > 0 ? Template::ItemPadding : 0);
    FillLevels(painter, row, row.top(), bottom, level);
    for (int ended = 1; ended < closing; ++ended) {
        FillLevels(painter, row, bottom, bottom + Template::ItemPadding, level - ended);
        bottom += Template::ItemPadding;
    }

    painter->fillRect(caption, index.data(MenuTreeModel::CaptionBackgroundRole).value<QColor>());
    const QColor textColor = index.data(Qt::ForegroundRole).value<QColor>();
    const QRect textRect =
        caption.adjusted(Template::CaptionPadding, 0, -Template::CaptionPadding, 0);
    painter->setFont(font);
    painter->setPen(textColor);
    const QString text = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(),
                                                       Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        // Keyboard users see plainly which caption Enter taps: a ring in the caption's colour.
        painter->setPen(QPen(textColor, 2));
        painter->drawRect(caption.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

QSize MenuLevelDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Only the height counts for a row; the tree asks for every row's height when a node with
    // many children opens, so it stays cheap and leaves the caption's width to ItemWidth().
    const int level = index.data(MenuTreeModel::LevelRole).toInt();
    const int closing = index.data(MenuTreeModel::ClosingLevelsRole).toInt();
    return { option.rect.width(),
             Template::ItemPadding * (1 + closing) + CaptionHeight(option.font, level) };
}

int MenuLevelDelegate::ItemWidth(const QFont &base, int level, const QString &caption)
{
    const QFontMetrics metrics(Template::ForLevel(level).CaptionFont(base));
    return (level - 1) * (Template::NestedIndent + 2 * Template::ItemPadding)
        + 2 * (Template::ItemPadding + Template::CaptionPadding)
        + metrics.horizontalAdvance(caption);
}

int MenuLevelDelegate::CaptionHeight(const QFont &base, int level) const
{
    if (!heightsKnown || base != heightsFont) {
        heightsKnown = true;
        heightsFont = base;
        for (int each = 1; each <= Template::LevelCount; ++each) {
            captionHeights[std::size_t(each - 1)] =
                QFontMetrics(Template::ForLevel(each).CaptionFont(base)).height();
        }
    }
    return captionHeights[std::size_t(std::clamp(level, 1, Template::LevelCount) - 1)];
}

// View

MenuTreeView::MenuTreeView(QWidget *parent)
    : QTreeView(parent)
{
    menuModel = new MenuTreeModel(this);
    setModel(menuModel);
    setItemDelegate(new MenuLevelDelegate(this));
    // The delegate draws the indentation, the levels' colours and the captions itself; the
    // view only lays out rows, expands and scrolls. Expansion follows MenuNode::IsExpanded.
    setHeaderHidden(true);
    setIndentation(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setUniformRowHeights(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAnimated(false);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Template::ForLevel(1).ItemBackground);
    colours.setColor(QPalette::Window, Template::ForLevel(1).ItemBackground);
    setPalette(colours);

    connect(menuModel, &MenuTreeModel::ExpansionSet, this,
            [this](const QModelIndex &index, bool expanded) {
                if (menuModel->hasChildren(index)) {
                    setExpanded(index, expanded);
                }
            });
}

MenuTreeView::~MenuTreeView() = default;

void MenuTreeView::BuildMenuTree(const brenlow::ResultTable &menuTable)
{
    MenuTreeBuilder builder(menuTable);
    SetItemsSource(builder.BuildMenuTree());
}

void MenuTreeView::SetItemsSource(const QList<MenuNode *> &nodes)
{
    pressedNode.clear();
    hoveredNode.clear();
    menuModel->SetItemsSource(nodes);
    ApplyExpansion();
    UpdateWidthHint();
}

const QList<MenuNode *> &MenuTreeView::ItemsSource() const
{
    return menuModel->ItemsSource();
}

QModelIndex MenuTreeView::IndexOf(const MenuNode *node) const
{
    return menuModel->IndexOf(node);
}

QRect MenuTreeView::CaptionRect(const QModelIndex &index) const
{
    const QRect row = visualRect(index);
    if (!row.isValid()) {
        return {};
    }
    const int level = index.data(MenuTreeModel::LevelRole).toInt();
    return MenuLevelDelegate::CaptionRect(row, level,
                                          Template::ForLevel(level).CaptionFont(font()));
}

void MenuTreeView::OnMenuItemTapped(MenuNode *node)
{
    if (!node || !menuModel->IndexOf(node).isValid()) {
        return;
    }
    node->SetIsExpanded(node->Children.isEmpty() ? false : !node->IsExpanded());

    // Every tap asks whether the caption stands for a record form, also one that only
    // expanded or collapsed its node.
    const QString caption = node->Caption;
    const QString target = node->Target;
    QString formCode;
    QString formTitle;
    bool isForm = false;
    bool hasSettings = false;
    const bool asked = platform::RunReported(this, [&] {
        const brenlow::ResultTable form =
            brenlow::Run(MenuTexts::MenuFormOperation,
                         brenlow::BackOfficeParameters().Add(MenuTexts::MenuCaptionParam, caption));
        isForm = !form.IsEmpty();
        if (isForm) {
            formCode = form.Text(0, MenuTexts::FormCodeColumn);
            formTitle = form.Text(0, MenuTexts::FormTitleColumn);
            hasSettings = !brenlow::Run(MenuTexts::FormSettingsOperation,
                                        brenlow::BackOfficeParameters().Add(
                                            MenuTexts::FormCodeParam, formCode))
                               .IsEmpty();
        }
    });
    if (!asked) {
        return;
    }

    if (isForm) {
        // A form without settings opens nothing, and its caption runs no operation either.
        if (hasSettings) {
            Q_EMIT RecordFormRequested(formCode, formTitle);
        }
        return;
    }
    if (target.trimmed().isEmpty()) {
        return;
    }
    // The menu's guard: running the named operation must never end the menu's tap.
    const QString operationName = MenuTexts::OperationName(target);
    try {
        Q_EMIT OperationRequested(operationName);
    } catch (const std::exception &error) {
        qCWarning(menuViewLog) << "The menu operation" << operationName
                               << "failed:" << error.what();
    } catch (...) {
        qCWarning(menuViewLog) << "The menu operation" << operationName << "failed.";
    }
}

void MenuTreeView::OnMenuItemPointerEntered(MenuNode *node)
{
    menuModel->SetHovered(node, true);
}

void MenuTreeView::OnMenuItemPointerExited(MenuNode *node)
{
    menuModel->SetHovered(node, false);
}

QSize MenuTreeView::sizeHint() const
{
    return { widthHint, QTreeView::sizeHint().height() };
}

void MenuTreeView::mousePressEvent(QMouseEvent *event)
{
    pressedNode =
        event->button() == Qt::LeftButton ? CaptionNodeAt(event->position().toPoint()) : nullptr;
    QTreeView::mousePressEvent(event);
}

void MenuTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QPointer<MenuNode> pressed = pressedNode;
    pressedNode.clear();
    QTreeView::mouseReleaseEvent(event);
    // A tap is a press and a release on the same caption, as the caption's tap gesture is.
    if (event->button() == Qt::LeftButton && pressed
        && CaptionNodeAt(event->position().toPoint()) == pressed) {
        OnMenuItemTapped(pressed);
    }
}

void MenuTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a tap of its own, as on a touch screen.
    mousePressEvent(event);
}

void MenuTreeView::mouseMoveEvent(QMouseEvent *event)
{
    SetHoveredNode(CaptionNodeAt(event->position().toPoint()));
    QTreeView::mouseMoveEvent(event);
}

void MenuTreeView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (MenuNode *node = MenuTreeModel::NodeOf(currentIndex())) {
            OnMenuItemTapped(node);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

bool MenuTreeView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave) {
        SetHoveredNode(nullptr);
    }
    return QTreeView::viewportEvent(event);
}

MenuNode *MenuTreeView::CaptionNodeAt(const QPoint &position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || !CaptionRect(index).contains(position)) {
        return nullptr;
    }
    return MenuTreeModel::NodeOf(index);
}

void MenuTreeView::SetHoveredNode(MenuNode *node)
{
    if (node == hoveredNode) {
        return;
    }
    if (hoveredNode) {
        OnMenuItemPointerExited(hoveredNode);
    }
    hoveredNode = node;
    if (node) {
        OnMenuItemPointerEntered(node);
    }
}

void MenuTreeView::ApplyExpansion()
{
    // A tree may come with nodes already expanded; the view starts from what they say.
    for (MenuNode *node : menuModel->DrawnNodes()) {
        if (node->IsExpanded()) {
            const QModelIndex index = menuModel->IndexOf(node);
            if (menuModel->hasChildren(index)) {
                setExpanded(index, true);
            }
        }
    }
}

void MenuTreeView::UpdateWidthHint()
{
    // Wide enough for the widest caption that can be drawn, within reason: a long caption is
    // elided rather than pushing the content area aside.
    constexpr int MinimumWidth = 180;
    constexpr int MaximumWidth = 560;
    int widest = MinimumWidth;
    for (MenuNode *node : menuModel->DrawnNodes()) {
        widest = std::max(
            widest, MenuLevelDelegate::ItemWidth(font(), menuModel->LevelOf(node), node->Caption));
        if (widest >= MaximumWidth) {
            break;
        }
    }
    widthHint = std::min(widest, MaximumWidth) + verticalScrollBar()->sizeHint().width();
    updateGeometry();
}
