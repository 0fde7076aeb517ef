#pragma once

#include <QString>
#include <QStringList>

// How long a status text stays in its pane.
enum class StatusKind {
    Running, // a running command's text: stays until the command's end replaces it
    Done,    // something happened: fades after 2 seconds
    Failed,  // something did not happen: stays until the next command or a click in the window
};

// One text for a status pane, with what a failure leaves open.
struct StatusNote {
    QString text; // begins with a tab when centred
    StatusKind kind = StatusKind::Done;
    QStringList details; // a failure's likely causes and the next step, one line each
};
