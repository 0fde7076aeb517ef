#pragma once

#include "app/StatusNote.h"
#include "link/ParaBlock.h"

struct ParameterReply;

// What the parameter exchange needs of the screen parameter panel.
class ParameterExchangeHost {
public:
    virtual ~ParameterExchangeHost() = default;
    // The panel's status pane 0; an empty text clears it. The exchange itself clears a success
    // after 2 s; a failure stays until the next exchange or a click in the panel.
    virtual void showPanelStatus(const StatusNote& note) = 0;
    // The ten lists, the six buttons and the screen list.
    virtual void setPanelControlsEnabled(bool enabled) = 0;
    // The parameter block as the panel's lists stand at this moment.
    virtual ParaBlock paraBlockFromLists() const = 0;
    // Shows the card's parameters in the lists; only meaningful replies get here.
    virtual void showParameterReply(const ParameterReply& reply) = 0;
};
