/*
 * Decides before replacing: an unmodified own file that still exists needs nothing, a modified or
 * missing own file goes through the Save checks, and any other target is simply stored.
 */
#include "program/SaveDecision.h"

#include "program/ProgramDocument.h"

#include <QFileInfo>

SaveDecision::Step SaveDecision::beforeReplacing(const ProgramDocument& document, const QString& target) {
    const bool ownFile = !document.path().isEmpty() && target == document.path();
    if (ownFile && !document.isModified() && QFileInfo::exists(target))
        return Step::Nothing;
    return ownFile ? beforeSaving(document) : Step::Store;
}

SaveDecision::Step SaveDecision::beforeSaving(const ProgramDocument& document) {
    if (document.unreadElements() > 0)
        return Step::AskUnread;
    if (document.changedOnDisk())
        return Step::AskChanged;
    return Step::Store;
}
