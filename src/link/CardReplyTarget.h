#pragma once

#include "link/CardReply.h"

// Receives the card's replies on the main thread, in arrival order, each as its own copy.
class CardReplyTarget {
public:
    virtual ~CardReplyTarget() = default;
    virtual void cardReply(const CardReply& reply) = 0;
    // Sees each reply first, on the link's reader thread, before it is queued for the main
    // thread; true when it was dealt with there and needs no cardReply. Whatever it touches must
    // be guarded for both threads.
    virtual bool takeOnReaderThread(const CardReply&) { return false; }
};
