/*
 * Redo takes count_ items at row_ out through the document and holds them; undo hands the same
 * items back to row_, leaving the holder empty.
 */
#include "program/RemoveItemsCommand.h"

#include "program/ProgramDocument.h"

#include <utility>

RemoveItemsCommand::RemoveItemsCommand(ProgramDocument& document, int row, int count)
    : document_(document), row_(row), count_(count) {}

void RemoveItemsCommand::redo() {
    items_ = document_.takeNow(row_, count_);
}

void RemoveItemsCommand::undo() {
    document_.insertNow(row_, std::exchange(items_, {}));
}
