/*
 * Keeps the selection in FSelected and makes the widget's own selection follow it through
 * ShowSelection, with signals blocked. The mouse and key handlers pick a target node and pass it
 * to ChangeSelection. ChangeSelection asks OnChanging, stores the node and reports OnChange,
 * through SafeInvoke for the user and Fire for SetSelected. Delete and Clear drop FSelected before
 * its item is destroyed, so it never points at a deleted node.
 */
#include "ui/TTreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qv {

TTreeView::TTreeView(QWidget* parent) : QTreeWidget(parent)
{
    // A flat, single-column list without header, branch decoration or editing.
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TTreeNode* TTreeView::Node(int index) const
{
    if (index < 0 || index >= topLevelItemCount())
        return nullptr;
    return topLevelItem(index);
}

TTreeNode* TTreeView::Add(const QString& text)
{
    // The view owns the item once it is added.
    auto* node = new QTreeWidgetItem(QStringList{text});
    addTopLevelItem(node);
    // Reapplied so the view's current item stays on FSelected after the insertion.
    ShowSelection();
    return node;
}

namespace {

// Walks up from node through its parents, so it is true when root is node itself or one of its
// ancestors: deleting a parent also clears a selected child.
bool Contains(const TTreeNode* root, const TTreeNode* node)
{
    for (const TTreeNode* n = node; n; n = n->parent())
        if (n == root)
            return true;
    return false;
}

}  // namespace

void TTreeView::Delete(TTreeNode* node)
{
    if (!node)
        return;
    if (FSelected && Contains(node, FSelected))
        FSelected = nullptr;
    // Deleting the item removes it, with its children, from the view.
    delete node;
    ShowSelection();
}

void TTreeView::Clear()
{
    // Cleared first, since clear() deletes every item.
    FSelected = nullptr;
    clear();
}

int TTreeView::IndexOf(const TTreeNode* node) const
{
    if (!node)
        return -1;
    // A child is counted among its parent's children, a top-level node among the view's.
    if (const TTreeNode* parent = node->parent())
        return parent->indexOfChild(const_cast<TTreeNode*>(node));
    return indexOfTopLevelItem(const_cast<TTreeNode*>(node));
}

QString TTreeView::NodeText(const TTreeNode* node)
{
    return node ? node->text(0) : QString();
}

void TTreeView::SetNodeText(TTreeNode* node, const QString& text)
{
    if (node)
        node->setText(0, text);
}

void TTreeView::SetSelected(TTreeNode* node)
{
    ChangeSelection(node, false);
}

void TTreeView::ChangeSelection(TTreeNode* node, bool byUser)
{
    // Selecting the node already selected, null included when none is, runs nothing.
    if (node == FSelected)
        return;
    bool allow = true;
    if (byUser)
        SafeInvoke(OnChanging, this, node, allow);
    else
        Fire(OnChanging, this, node, allow);
    if (!allow)
        return;
    // Handlers of OnChanging still see the old node in FSelected; only an allowed change stores
    // the new one.
    FSelected = node;
    ShowSelection();
    if (byUser)
        SafeInvoke(OnChange, this, node);
    else
        Fire(OnChange, this, node);
}

void TTreeView::ShowSelection()
{
    // The view only mirrors FSelected; its own selection never decides.
    const QSignalBlocker block(this);
    if (FSelected) {
        // ClearAndSelect replaces whatever the view had selected with this one row.
        setCurrentItem(FSelected, 0, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        setCurrentItem(nullptr);
    }
    viewport()->update();
}

void TTreeView::mousePressEvent(QMouseEvent* event)
{
    // Focus is taken by hand because the base press handler never runs; a click on empty space
    // takes focus and leaves the selection.
    setFocus(Qt::MouseFocusReason);
    // Only the left button selects: the platform's tree leaves the selection
    // alone on a right click.
    if (event->button() == Qt::LeftButton) {
        if (TTreeNode* node = itemAt(event->position().toPoint()))
            ChangeSelection(node, true);
    }
    // Accepted without the base handler, so the view cannot change its own selection or current
    // item.
    event->accept();
}

void TTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Swallowed, so the base view's double-click handling never runs.
    event->accept();
}

void TTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // No drag selection: the selection moves only through ChangeSelection.
    event->ignore();
}

void TTreeView::keyPressEvent(QKeyEvent* event)
{
    TTreeNode* target = nullptr;
    switch (event->key()) {
    case Qt::Key_Up:
        // With nothing selected, Up and Down both go to the first node. At either end itemAbove or
        // itemBelow returns null, and the selection stays.
        target = FSelected ? itemAbove(FSelected) : Node(0);
        break;
    case Qt::Key_Down:
        target = FSelected ? itemBelow(FSelected) : Node(0);
        break;
    case Qt::Key_Home:
        target = Node(0);
        break;
    case Qt::Key_End:
        // End on an empty tree gives null, which selects nothing.
        target = Count() > 0 ? Node(Count() - 1) : nullptr;
        break;
    default:
        // Every other key goes to the base view.
        QTreeWidget::keyPressEvent(event);
        return;
    }
    if (target)
        ChangeSelection(target, true);
    event->accept();
}

void TTreeView::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    // Reapplied in case the base focus handling moved the current item away from FSelected.
    ShowSelection();
    if (MovesFocus(event))
        SafeInvoke(OnEnter, this);
}

void TTreeView::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    if (MovesFocus(event))
        SafeInvoke(OnExit, this);
}

}  // namespace qv
