#pragma once

#include "program/ProgramItem.h"

#include <QUndoCommand>

class ProgramDocument;

// New values for one item: a property, its name, its check box, its picture file, or its rich
// text. The changes of one typing burst on one item join into one step.
class ChangeItemCommand : public QUndoCommand {
public:
    // With `withText` the change is the item's rich text; otherwise the item keeps its own.
    // `burst` > 0 joins the step with the next of the same burst and item.
    ChangeItemCommand(ProgramDocument& document, int row, ProgramItem before, ProgramItem after,
                      bool withText, int burst = 0);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    ProgramDocument& document_;
    int row_;
    ProgramItem before_;
    ProgramItem after_;
    bool withText_;
    int burst_;
};
