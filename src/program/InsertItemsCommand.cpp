#include "program/InsertItemsCommand.h"

#include "program/ProgramDocument.h"

#include <utility>

InsertItemsCommand::InsertItemsCommand(ProgramDocument& document, int row, std::vector<ProgramItem> items)
    : document_(document), row_(row), count_(static_cast<int>(items.size())), items_(std::move(items)) {}

void InsertItemsCommand::redo() {
    document_.insertNow(row_, std::exchange(items_, {}));
}

// The items leave as they are now, edits and rich text included, so Redo brings them back so.
void InsertItemsCommand::undo() {
    items_ = document_.takeNow(row_, count_);
}
