#pragma once

#include <QString>

// The commands of dravikctl.
enum class CliCommand {
    None, // only global options were given
    Help, // "help [COMMAND]"
    Encode,
    Render,
    Send,
    CheckTime,
    Initial,
    SearchScreen,
    GetPara,
    SendPara,
};

// "send-para" for SendPara and so on; empty for None.
QString commandName(CliCommand command);
// The command of a name; None for an unknown one.
CliCommand commandNamed(const QString& name);
