#pragma once

#include <QString>
#include <QStringList>

// The commands of dravikctl.
enum class CliCommand {
    None, // only global options were given
    Help, // "help [COMMAND]"
    Show,
    List,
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
// Every command's name, in the order of the help.
QStringList commandNames();
