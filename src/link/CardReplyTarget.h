#pragma once

#include "link/CardReply.h"

// Receives the card's replies on the main thread, in arrival order, each as its own copy.
class CardReplyTarget {
public:
    virtual ~CardReplyTarget() = default;
    virtual void cardReply(const CardReply& reply) = 0;
};
