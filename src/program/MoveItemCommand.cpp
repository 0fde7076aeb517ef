/*
 * An undo step that moves one item between rows; undo calls moveNow with from and to swapped.
 */
#include "program/MoveItemCommand.h"

#include "program/ProgramDocument.h"

MoveItemCommand::MoveItemCommand(ProgramDocument& document, int from, int to)
    : document_(document), from_(from), to_(to) {}

void MoveItemCommand::redo() {
    document_.moveNow(from_, to_);
}

void MoveItemCommand::undo() {
    document_.moveNow(to_, from_);
}
