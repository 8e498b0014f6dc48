#pragma once
// Tree view of text nodes with an integer Data each. Only one node is
// selected at a time. Selecting another node, by code (SetSelected) or by the
// user (left mouse button, Up/Down keys), runs OnChanging (which may refuse
// the change), then moves the selection, then runs OnChange. Adding, clearing
// and deleting nodes runs nothing; deleting the selected node leaves none
// selected.

#include "ui/Events.h"

#include <QTreeWidget>

namespace qv {

using TTreeNode = QTreeWidgetItem;

class TTreeView : public QTreeWidget, public TTagged<TTreeView> {
public:
    explicit TTreeView(QWidget* parent = nullptr);

    // Top-level nodes.
    int Count() const { return topLevelItemCount(); }
    TTreeNode* Node(int index) const;              // null past the ends
    TTreeNode* Add(const QString& text);
    void Delete(TTreeNode* node);
    void Clear();
    // Position of the node among its siblings, -1 for null.
    int IndexOf(const TTreeNode* node) const;

    static QString NodeText(const TTreeNode* node);
    static void SetNodeText(TTreeNode* node, const QString& text);

    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* node);

    std::function<void(QObject* Sender, TTreeNode* Node, bool& AllowChange)> OnChanging;
    std::function<void(QObject* Sender, TTreeNode* Node)> OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ChangeSelection(TTreeNode* node, bool byUser);
    void ShowSelection();
    TTreeNode* FSelected = nullptr;
};

}  // namespace qv
