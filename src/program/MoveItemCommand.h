#pragma once

#include <QUndoCommand>

class ProgramDocument;

// One item to another place in the program (Move up, Move down, a drag in the tree).
class MoveItemCommand : public QUndoCommand {
public:
    MoveItemCommand(ProgramDocument& document, int from, int to);

    void redo() override;
    void undo() override;

private:
    ProgramDocument& document_;
    int from_;
    int to_;
};
