/*
 * Shows the program as a tree under a single root node and keeps it in step with the ProgramList
 * through observer callbacks. The panel registers itself as the list's observer when it is built
 * and clears that registration in its destructor, so the list must still exist when the panel is
 * destroyed. addItem only asks the list to create the item. The tree gains its row when the list
 * reports nodeInserted, which adds a child under the root.
 */
#include "ui/ProgramTreePanel.h"
#include "program/ProgramList.h"
#include <QMenu>
ProgramTreePanel::ProgramTreePanel(ProgramList& program, ItemPanel& panel, FileChooser& files,
                                   QWidget* parent)
    : QTreeWidget(parent), program_(program), panel_(panel), files_(files) {
    rootMenu_ = new QMenu(this);
    itemMenu_ = new QMenu(this);
    root_ = new QTreeWidgetItem(this, {program.rootLabel()});
    program_.setObserver(this);
}
ProgramTreePanel::~ProgramTreePanel() {
    // Without this, the list would keep calling a destroyed panel.
    program_.setObserver(nullptr);
}
void ProgramTreePanel::addItem(ItemType type) {
    program_.createItem(type);
}
void ProgramTreePanel::deleteSelected() {}
void ProgramTreePanel::moveUp() {}
void ProgramTreePanel::moveDown() {}
void ProgramTreePanel::editTags() {}
bool ProgramTreePanel::commitSelected() {
    return true;
}
void ProgramTreePanel::forgetShown() {}
void ProgramTreePanel::applyTexts(const UiText&) {}
TreeNode ProgramTreePanel::selectedNode() const {
    return {};
}
QTreeWidgetItem* ProgramTreePanel::itemFor(TreeNode) const {
    return nullptr;
}
void ProgramTreePanel::nodeInserted(TreeNode, int, const QString& label, ItemType, bool) {
    // Parented to the root, so Qt owns and deletes the row.
    new QTreeWidgetItem(root_, {label});
}
void ProgramTreePanel::nodeRemoved(TreeNode) {}
void ProgramTreePanel::nodeChanged(TreeNode, const QString&, ItemType, bool) {}
void ProgramTreePanel::checkChanged(TreeNode, bool) {}
void ProgramTreePanel::rootRelabelled(const QString& label) {
    root_->setText(0, label);
}
void ProgramTreePanel::nodeSelected(TreeNode) {}
