#pragma once

#include "program/ProgramItem.h"

#include <QUndoCommand>

#include <vector>

class ProgramDocument;

// Items put into the program at a row: added, pasted, duplicated or dropped.
class InsertItemsCommand : public QUndoCommand {
public:
    InsertItemsCommand(ProgramDocument& document, int row, std::vector<ProgramItem> items);

    void redo() override;
    void undo() override;

private:
    ProgramDocument& document_;
    int row_;
    int count_;
    std::vector<ProgramItem> items_; // while they are out of the program
};
