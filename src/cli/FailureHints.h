#pragma once

#include "cli/CliCardSession.h"

#include <QStringList>

struct AppSettings;

// What to tell the user after a card command failed, beyond the status message: the likely
// causes and the next step.
class FailureHints {
public:
    // Lines for stderr; none when the status message says it all.
    static QStringList explain(const CliCardSession::Outcome& outcome, const AppSettings& settings);
    // Why no card could be found or opened, and what to do: the first line ends with "Likely
    // causes:", the others follow it.
    static QStringList cannotOpen();
};
