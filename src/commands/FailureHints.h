#pragma once

#include "commands/CardOutcome.h"
#include "link/CardOpenFailure.h"

#include <QStringList>

struct ScreenPara;
class UiText;

// What to tell the user after a card command failed, beyond the status message: the likely causes
// and the next step, in the language of `texts`. The editor and dravikctl call it; each is pointed
// to its own commands (the editor's Screen settings and Detect, dravikctl's app.ini and send-para).
// The command machines never call it: they report facts.
class FailureHints {
public:
    enum class Audience { Editor, CommandLine };

    // Lines after the status message; none when the message says it all. `iniPath` is the
    // settings file the command line's advice names.
    static QStringList explain(const CardOutcome& outcome, const ScreenPara& screen, const QString& iniPath,
                               const UiText& texts, Audience audience);
    // Why no card could be found or opened: the first line ends with its lead-in to the causes,
    // each following line is one cause.
    static QStringList cannotOpen(const UiText& texts);
    // The same with only the cause that `reason` points to, when it points to one; `error` is the
    // system's error number behind it.
    static QStringList cannotOpen(const UiText& texts, CardOpenFailure reason, int error = 0);
};
