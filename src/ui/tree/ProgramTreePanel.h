#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

#include <functional>

class CommandActions;
class ItemCommands;
class FileChooser;
class ItemPanel;
class ProgramDocument;
class ProgramItem;
class ProgramTreeModel;
class QMenu;

// The program as a tree: one root, one node per item in playing order, over a model of the
// document. Runs the commands that add, delete, move, rename and tick items, each an edit of the
// document, and moves the values being edited between the item panel and the items as the
// selection moves: the panel is stored into the shown item before anything else changes.
class ProgramTreePanel : public QTreeView {
    Q_OBJECT
public:
    // The document, panel and chooser must outlive it.
    ProgramTreePanel(ProgramDocument& document, ItemPanel& panel, FileChooser& files,
                     QWidget* parent = nullptr);
    ~ProgramTreePanel() override;

    // The item commands, shared by the toolbar, the menus and their keys.
    ItemCommands& commands() const { return *commands_; }
    // Opens the selected item's name for editing in place: Enter stores it, Escape keeps the old one.
    void renameSelected();
    // Runs an edit of the document made for the tree: the panel holds what the edit reports, so
    // only a newly chosen row is shown.
    void editDocument(const std::function<void()>& change);
    // Runs Undo or Redo: the row they name is shown afresh.
    void replay(const std::function<void()>& step);

    // Stores the panel into the shown item, if an item is shown. False when the panel could not
    // store it; the caller must then stop what it was doing.
    bool commitSelected();
    // Before the program is replaced (New, Open): the shown item's controls are hidden, nothing
    // stored.
    void forgetShown();
    // The popup menus show these actions; the item commands among them run here.
    void useActions(const CommandActions& actions);
    // What screen readers call the tree and its one column.
    void setTitle(const QString& title);

    ProgramTreeModel* programModel() const { return model_; }
    // Rows of the document; -1 for the root or none.
    int shownRow() const;
    int selectedRow() const;
    QModelIndex selectedIndex() const;
    QMenu* rootMenu() const { return rootMenu_; }
    QMenu* itemMenu() const { return itemMenu_; }
    // The tree's room in the main window at the default font; a layout gives it more.
    QSize sizeHint() const override { return {220, 263}; }

signals:
    // An edited name was stored in the program.
    void renamed();
    // An edited name was empty; the item keeps the name `kept`.
    void nameRefused(const QString& kept);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool commitShown();
    bool holdText(int row);
    void onSelectionChanged();
    bool select(const QModelIndex& index);
    bool selectIfNeeded(const QModelIndex& index);
    bool runSelection(const QModelIndex& next);
    void show(const QModelIndex& next);
    void setCurrentQuietly(const QModelIndex& index);
    void refuseSelection();
    void onRowEdited(int row);
    void onAboutToRemove(int first, int last);
    void onReset();
    bool toggle(const QModelIndex& index);
    void openMenu(const QModelIndex& index, const QPoint& globalPos);
    void storeEditedName(const QModelIndex& index, const QString& name);

    ProgramDocument& document_;
    ItemPanel& panel_;
    ProgramTreeModel* model_;
    ItemCommands* commands_;
    QMenu* rootMenu_ = nullptr;
    QMenu* itemMenu_ = nullptr;
    // The item whose values the panel shows; follows it as rows come and go.
    QPersistentModelIndex shown_;
    // Set while this class edits the document: the panel already holds what the edit reports.
    int editing_ = 0;
    // Set while the document changes for this class: the view's own moves of the selection (a
    // removed row's neighbour) are not the user's.
    int changing_ = 0;
    // Counts the items shown: the text typed during one visit is one step.
    int visit_ = 0;
    // Set while this class changes the selection itself, so its own changes are not the user's.
    bool quiet_ = false;
    // The panel refused to store: Qt may retry the same change several times within one event,
    // and the user is told only once.
    bool refusing_ = false;
};
