/*
 * An undo step for the all-items switch. It snapshots every check box and the all-checked flag
 * when it is built, so undo restores each item's own state.
 */
#include "program/CheckAllCommand.h"

#include "program/ProgramDocument.h"

CheckAllCommand::CheckAllCommand(ProgramDocument& document, bool checked)
    : document_(document), checked_(checked), allBefore_(document.allChecked()) {
    for (const ProgramItem& item : document.items())
        before_.push_back(item.check);
}

void CheckAllCommand::redo() {
    document_.setChecksNow(std::vector<bool>(before_.size(), checked_), checked_);
}

void CheckAllCommand::undo() {
    document_.setChecksNow(before_, allBefore_);
}
