#pragma once

#include "commands/CardJob.h"
#include "commands/CardSessionListener.h"

#include <QString>

struct CardOutcome;
class UiText;

// The status messages of a card session, in the language of `texts`, as the editor's status line,
// the screen window and dravikctl show them (a leading tab centres a message in its pane). The
// command machines never call it: they report facts. The causes of a failure: FailureHints.
class CardWords {
public:
    // What a job shows while it runs: "Sending the program...".
    static QString running(CardJob job, const UiText& texts);
    // Why a job was not begun.
    static QString refused(CardRefusal why, const QString& detail, const UiText& texts);
    // How a job ended: its end status message, after a send with the blocks that went out more
    // than once. Empty for a stopped job, which says nothing.
    static QString ended(const CardOutcome& outcome, const UiText& texts);
};
