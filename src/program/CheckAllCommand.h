#pragma once

#include <QUndoCommand>

#include <vector>

class ProgramDocument;

// Every item ticked or unticked at once, from the switch for all of them.
class CheckAllCommand : public QUndoCommand {
public:
    CheckAllCommand(ProgramDocument& document, bool checked);

    void redo() override;
    void undo() override;

private:
    ProgramDocument& document_;
    bool checked_;
    bool allBefore_;
    std::vector<bool> before_;
};
