#pragma once

#include "app/StatusNote.h"

struct ParameterReply;

// What the card commands need of the main window.
class CardCommandHost {
public:
    virtual ~CardCommandHost() = default;
    // Status pane 0: a running command's text, or how a command ended (a success fades, a
    // failure stays, with its causes).
    virtual void showStatus(const StatusNote& note) = 0;
    virtual void setToolbarEnabled(bool enabled) = 0;
    virtual void setProgressRange(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    // Stores the property panel into the selected item before a send.
    virtual void commitSelected() = 0;
    // Takes the screen parameters of a search reply over (settings, default colour, preview).
    // Only meaningful replies get here.
    virtual void takeOverSearchReply(const ParameterReply& reply) = 0;
};
