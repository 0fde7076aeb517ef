#pragma once

#include "cli/CliCommand.h"

#include <QString>

// The --help texts.
class CliHelp {
public:
    // The overview for None, else the page of one command.
    static QString text(CliCommand command);
};
