/*
 * An undo step that swaps one item between two stored values through ProgramDocument::replaceNow.
 * Text edits with the same row and burst merge into one step, and a merge that brings the text
 * back to where it started makes the step obsolete.
 */
#include "program/ChangeItemCommand.h"

#include "program/ProgramDocument.h"

#include <utility>

namespace {

constexpr int kTypingId = 0x7479;

} // namespace

ChangeItemCommand::ChangeItemCommand(ProgramDocument& document, int row, ProgramItem before,
                                     ProgramItem after, bool withText, int burst)
    : document_(document), row_(row), before_(std::move(before)), after_(std::move(after)),
      withText_(withText), burst_(burst) {}

void ChangeItemCommand::redo() {
    document_.replaceNow(row_, after_, withText_);
}

void ChangeItemCommand::undo() {
    document_.replaceNow(row_, before_, withText_);
}

int ChangeItemCommand::id() const {
    // Only text changes that belong to a burst share this id, so QUndoStack tries merging only
    // those; -1 turns merging off.
    return withText_ && burst_ > 0 ? kTypingId : -1;
}

bool ChangeItemCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const ChangeItemCommand*>(other);
    if (next == nullptr || next->row_ != row_ || next->burst_ != burst_ || !next->withText_)
        return false;
    // The step keeps its first before_ and takes the newest after_, so one Undo goes back over the
    // whole burst.
    after_ = next->after_;
    // Typed and taken back: the step changes nothing and goes.
    const TextDetail* was = before_.textDetail();
    const TextDetail* now = after_.textDetail();
    setObsolete(was != nullptr && now != nullptr && was->unstoredRtf == now->unstoredRtf);
    return true;
}
