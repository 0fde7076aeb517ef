#pragma once

#include "program/ItemType.h"
#include "program/TreeNode.h"

#include <QString>

// What the program tree is told when the list changes; the tree widget implements it.
// Calls arrive on the main thread, during the list operation that caused them.
class ProgramListObserver {
public:
    virtual ~ProgramListObserver() = default;

    // A new item node at position (0 = first child of the root), with its label, image number and check box.
    virtual void nodeInserted(TreeNode node, int position, const QString& label, ItemType image,
                              bool checked) = 0;
    virtual void nodeRemoved(TreeNode node) = 0;
    // The node stays in place but shows another item (after a move) or a new name.
    virtual void nodeChanged(TreeNode node, const QString& label, ItemType image, bool checked) = 0;
    // An item's check box, or the root's when all items were set together.
    virtual void checkChanged(TreeNode node, bool checked) = 0;
    virtual void rootRelabelled(const QString& label) = 0;
    // Make the node the selected one and give the tree the input focus.
    virtual void nodeSelected(TreeNode node) = 0;
};
