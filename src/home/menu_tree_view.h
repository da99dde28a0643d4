#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <array>

class MenuNode;

namespace brenlow {
class ResultTable;
}

/// The look of one level of the side menu. The five levels differ only in these values; each
/// level's item background is the nested background of the level above, 12 lighter per level (a
/// step of 16 would leave the fifth level's caption under 4.5:1 against its background).
struct MenuLevelTemplate
{
    /// Levels drawn; deeper nodes are in the tree but never drawn.
    static constexpr int LevelCount = 5;
    /// Padding of an item on all sides, around its caption and its nested children.
    static constexpr int ItemPadding = 5;
    /// Left and right padding of a caption's text.
    static constexpr int CaptionPadding = 15;
    /// Left margin of the children under an item: small enough that a fifth-level caption keeps
    /// most of the menu's width.
    static constexpr int NestedIndent = 24;

    int Level = 1;
    QColor ItemBackground;
    QColor CaptionColor;
    /// Level 1 draws its caption bold in the menu font family; deeper levels use the default.
    bool MenuFont = false;
    /// The background under the children; invalid at the last level, which draws none.
    QColor NestedBackground;

    /// The template of `level` (clamped to 1..LevelCount).
    static const MenuLevelTemplate &ForLevel(int level);
    /// The caption font of this level, from the view's `base` font.
    QFont CaptionFont(const QFont &base) const;
};

/// The side menu's tree as an item model: one column, a row per MenuNode of the first
/// MenuLevelTemplate::LevelCount levels (a node of the last level shows no children). The model
/// owns the nodes it is given and knows the pointer state of each caption.
class MenuTreeModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuTreeModel)

public:
    enum Role {
        NodeRole = Qt::UserRole + 1, ///< the MenuNode *
        LevelRole, ///< 1 for the top level
        CaptionBackgroundRole, ///< the caption's background (QColor)
        ClosingLevelsRole, ///< how many items end below this row's caption (int)
    };

    explicit MenuTreeModel(QObject *parent = nullptr);
    ~MenuTreeModel() override;

    /// Replaces the tree with `nodes` (the top level), which the model then owns; nodes of the
    /// previous tree that `nodes` does not hold are deleted.
    void SetItemsSource(const QList<MenuNode *> &nodes);
    const QList<MenuNode *> &ItemsSource() const { return roots; }

    /// The node of `index`, or null.
    static MenuNode *NodeOf(const QModelIndex &index);
    /// The index of `node`, invalid when the model does not draw it.
    QModelIndex IndexOf(const MenuNode *node) const;
    /// The level of `node` (1 = top), 0 when the model does not draw it.
    int LevelOf(const MenuNode *node) const;
    /// Every node the model draws, top down in table order.
    QList<MenuNode *> DrawnNodes() const;

    /// Pointer state of a caption: entering colours it as hovered; leaving restores its
    /// background and turns its text white.
    void SetHovered(MenuNode *node, bool hovered);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    /// IsExpanded of the drawn node at `index` was set to `expanded`.
    void ExpansionSet(const QModelIndex &index, bool expanded);

private:
    struct Place
    {
        MenuNode *Parent = nullptr;
        int Row = 0;
        int Level = 1;
    };

    bool ShowsChildren(const MenuNode *node) const;
    int ClosingLevels(const MenuNode *node) const;
    void OnNodePropertyChanged(MenuNode *node);

    QList<MenuNode *> roots;
    QHash<const MenuNode *, Place> places;
    MenuNode *hoveredNode = nullptr;
    // Captions the pointer has left: their text stays white.
    QSet<const MenuNode *> leftCaptions;
};

/// Draws one row of the side menu as its level's template: the item's background, the strips
/// of the enclosing items at its left and right, the caption, and the bottom padding of the
/// items that end with this row.
class MenuLevelDelegate : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuLevelDelegate)

public:
    explicit MenuLevelDelegate(QObject *parent = nullptr);

    /// Where the caption of a row at `level` lies in `rowRect`, drawn with `captionFont`.
    static QRect CaptionRect(const QRect &rowRect, int level, const QFont &captionFont);

    /// The width an item of `level` needs to show `caption` whole, enclosing strips included.
    static int ItemWidth(const QFont &base, int level, const QString &caption);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int CaptionHeight(const QFont &base, int level) const;

    // Caption heights per level for the last font asked about.
    mutable bool heightsKnown = false;
    mutable QFont heightsFont;
    mutable std::array<int, MenuLevelTemplate::LevelCount> captionHeights {};
};

/// The home page's side menu: the user's menu tree drawn five levels deep, a shade lighter per
/// level. A tap on a caption expands or collapses the node, then asks the back office whether
/// the caption stands for a record form: when it does and the form has settings,
/// RecordFormRequested; when it does not, OperationRequested with the node's operation name.
/// The menu knows neither the home page nor the screens; whoever shows it opens them.
class MenuTreeView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuTreeView)

public:
    explicit MenuTreeView(QWidget *parent = nullptr);
    ~MenuTreeView() override;

    /// Builds the tree from the menu operation's table and shows it in place of the previous
    /// one. Throws MenuTableError when the table lacks a menu column (the shown tree is kept).
    void BuildMenuTree(const brenlow::ResultTable &menuTable);
    /// Shows `nodes` as the top level (the view owns them from now on).
    void SetItemsSource(const QList<MenuNode *> &nodes);
    const QList<MenuNode *> &ItemsSource() const;

    MenuTreeModel *MenuModel() const { return menuModel; }
    /// The index of `node`, invalid when it is not drawn.
    QModelIndex IndexOf(const MenuNode *node) const;
    /// Where the caption of the row `index` lies, in viewport coordinates; empty when the row is
    /// not laid out (hidden under a collapsed node).
    QRect CaptionRect(const QModelIndex &index) const;

    /// What a tap on the caption of `node` does: expansion, then the form lookup and either
    /// RecordFormRequested or OperationRequested. A failing back-office request ends the tap
    /// with the standard failure alert; a failure of whoever handles OperationRequested is
    /// ignored (logged), as the menu's guard around running an operation.
    void OnMenuItemTapped(MenuNode *node);
    /// Pointer handlers of a caption: hover colours, and white text once the pointer left.
    void OnMenuItemPointerEntered(MenuNode *node);
    void OnMenuItemPointerExited(MenuNode *node);

    QSize sizeHint() const override;

Q_SIGNALS:
    /// A tapped caption runs an operation of the home page: `operationName` is the node's
    /// Target followed by MenuTexts::OperationSuffix (see MenuTexts::OperationName). Not raised
    /// for a node without a target, which only holds other entries.
    void OperationRequested(const QString &operationName);
    /// A tapped caption stands for the record form `formCode`, titled `formTitle`.
    void RecordFormRequested(const QString &formCode, const QString &formTitle);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    MenuNode *CaptionNodeAt(const QPoint &position) const;
    void SetHoveredNode(MenuNode *node);
    void ApplyExpansion();
    void UpdateWidthHint();

    MenuTreeModel *menuModel = nullptr;
    QPointer<MenuNode> pressedNode;
    QPointer<MenuNode> hoveredNode;
    int widthHint = 0;
};
