#pragma once

#include <QList>
#include <QObject>
#include <QString>

/// One entry of the side menu: a caption, the stem of the home page operation it runs, and its
/// children in the order of the menu table.
///
/// Caption, Target and Children are plain fields without notification. IsExpanded is the one
/// property that tells when it is set, so that a view showing the node follows it at once.
/// A node owns its children (they are its QObject children); the builder parents them.
class MenuNode : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MenuNode)
    // Named as the menu table's caption column (MenuTexts::MenuCaptionColumn), so that code
    // that binds by that name finds it.
    Q_PROPERTY(QString caption MEMBER Caption)
    Q_PROPERTY(QString Target MEMBER Target)
    Q_PROPERTY(bool IsExpanded READ IsExpanded WRITE SetIsExpanded NOTIFY IsExpandedChanged)

public:
    explicit MenuNode(QObject *parent = nullptr);
    ~MenuNode() override;

    /// The text shown for the node.
    QString Caption;
    /// The stem of the name of the home page operation the node runs; empty for an entry that
    /// only holds others.
    QString Target;
    /// The children in table order, owned by this node.
    QList<MenuNode *> Children;

    /// Whether the children are shown; false at first.
    bool IsExpanded() const { return isExpanded; }
    /// Stores `expanded` and then always raises PropertyChanged (and IsExpandedChanged), also
    /// when the value did not change.
    void SetIsExpanded(bool expanded);

    /// Appends `child` to Children and makes this node its owner.
    MenuNode *AddChild(MenuNode *child);

Q_SIGNALS:
    /// Raised by every set of IsExpanded with that property's name.
    void PropertyChanged(MenuNode *sender, const QString &propertyName);
    /// The notify signal of IsExpanded, raised with PropertyChanged.
    void IsExpandedChanged(bool expanded);

private:
    void OnPropertyChanged(const QString &propertyName);

    bool isExpanded = false;
};
