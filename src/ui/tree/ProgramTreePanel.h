#pragma once

#include "program/ProgramListObserver.h"

#include <QIcon>
#include <QTreeWidget>

#include <array>
#include <unordered_map>

class FileChooser;
class ItemPanel;
class CommandActions;
class ProgramList;
class QAction;
class QMenu;

// The program as a tree: one root, one node per item in list order. Keeps the tree and the list
// in step, runs the commands that add, delete and move items, ticks items for sending and moves
// the values being edited between the item panel and the items as the selection moves.
class ProgramTreePanel : public QTreeWidget, public ProgramListObserver {
    Q_OBJECT
public:
    // Registers itself as the list's observer. The list, panel and chooser must outlive it.
    ProgramTreePanel(ProgramList& program, ItemPanel& panel, FileChooser& files, QWidget* parent = nullptr);
    ~ProgramTreePanel() override;

    // Item commands, shared by the toolbar and the popup menus.
    void addItem(ItemType type); // images and animations ask for their file first
    void deleteSelected();
    void moveUp();
    void moveDown();
    // Opens the selected item's name for editing in place: Enter stores it, Escape keeps the old one.
    void renameSelected();

    // Stores the panel into the selected item, if an item is selected. False when the panel could
    // not store it; the caller must then stop what it was doing.
    bool commitSelected();
    // Before the list is cleared (New, Open): the shown item's controls are hidden, nothing stored.
    void forgetShown();
    // The popup menus show these actions; the item commands among them run here.
    void useActions(const CommandActions& actions);

    // The item node whose values the panel shows, or none.
    TreeNode shownNode() const { return shownNode_; }
    TreeNode selectedNode() const;
    QTreeWidgetItem* itemFor(TreeNode node) const;
    QMenu* rootMenu() const { return rootMenu_; }
    // The tree's room in the main window at the default font; a layout gives it more.
    QSize sizeHint() const override { return {220, 263}; }
    QMenu* itemMenu() const { return itemMenu_; }

    // ProgramListObserver
    void nodeInserted(TreeNode node, int position, const QString& label, ItemType image,
                      bool checked) override;
    void nodeRemoved(TreeNode node) override;
    void nodeChanged(TreeNode node, const QString& label, ItemType image, bool checked) override;
    void checkChanged(TreeNode node, bool checked) override;
    void rootRelabelled(const QString& label) override;
    void nodeSelected(TreeNode node) override;

signals:
    // An edited name was stored in the program.
    void renamed();
    // An edited name was empty; the item keeps the name `kept`.
    void nameRefused(const QString& kept);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* makeNode(TreeNode node, const QString& label, const QIcon& icon, bool checked);
    const QIcon& iconFor(ItemType type) const;
    TreeNode nodeOf(const QTreeWidgetItem* item) const;
    void onSelectionChanged();
    void onItemChanged(QTreeWidgetItem* item);
    bool select(QTreeWidgetItem* item);
    bool selectIfNeeded(QTreeWidgetItem* item);
    bool runSelection(TreeNode next);
    void refuseSelection();
    void toggleCheck(QTreeWidgetItem* item);
    void setBox(QTreeWidgetItem* item, bool ticked);
    void openMenu(QTreeWidgetItem* item, const QPoint& globalPos);
    void storeEditedName(const QModelIndex& index, const QString& name);

    ProgramList& program_;
    ItemPanel& panel_;
    FileChooser& files_;
    QTreeWidgetItem* root_ = nullptr;
    QMenu* rootMenu_ = nullptr;
    QMenu* itemMenu_ = nullptr;
    TreeNode shownNode_;
    std::unordered_map<std::uint64_t, QTreeWidgetItem*> nodes_;
    std::array<QIcon, 4> typeIcons_; // by ItemType
    bool rootTicked_ = true;
    // Set while this class changes the tree itself, so its own changes are not taken for the user's.
    bool quiet_ = false;
    // The panel refused to store: Qt may retry the same change several times within one event,
    // and the user is told only once.
    bool refusing_ = false;
};
