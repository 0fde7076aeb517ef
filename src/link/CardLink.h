#pragma once

#include "link/CardFrame.h"
#include "link/CardOpenFailure.h"

class CardReplyTarget;

// What the card commands need of the link to the card. `HidLink` is the real one.
class CardLink {
public:
    virtual ~CardLink() = default;
    // Opens the card; `target` then receives its replies. False when busy or no card is found.
    virtual bool open(CardReplyTarget* target) = 0;
    // Why the last open that found the link free failed.
    virtual CardOpenFailure openFailure() const { return CardOpenFailure::Unknown; }
    // Busy from a successful open until the card has really been closed.
    virtual bool isOpen() const = 0;
    // Hands a copy of the report to the writer and returns at once with the report's sequence
    // number: 1 for the link's first report, counting on across opens.
    virtual std::uint64_t write(const CardFrame::Report& report) = 0;
    // Closes the card once every report handed over before is written.
    virtual void requestClose() = 0;
};
