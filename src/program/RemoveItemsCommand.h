#pragma once

#include "program/ProgramItem.h"

#include <QUndoCommand>

#include <vector>

class ProgramDocument;

// Items taken out of the program (Delete, Cut) with their rich text, which Undo brings back.
class RemoveItemsCommand : public QUndoCommand {
public:
    RemoveItemsCommand(ProgramDocument& document, int row, int count);

    void redo() override;
    void undo() override;

private:
    ProgramDocument& document_;
    int row_;
    int count_;
    std::vector<ProgramItem> items_; // while they are out of the program
};
