#pragma once

#include "link/ParaBlock.h"

#include <QString>

struct ParameterReply;

// What the parameter exchange needs of the screen parameter panel.
class ParameterExchangeHost {
public:
    virtual ~ParameterExchangeHost() = default;
    // The panel's status pane 0; an empty text clears it.
    virtual void showPanelStatus(const QString& text) = 0;
    // The ten lists, the six buttons and the screen list.
    virtual void setPanelControlsEnabled(bool enabled) = 0;
    // The parameter block as the panel's lists stand at this moment.
    virtual ParaBlock paraBlockFromLists() const = 0;
    // Shows the card's parameters in the lists; only meaningful replies get here.
    virtual void showParameterReply(const ParameterReply& reply) = 0;
};
