#pragma once

#include "commands/CardOutcome.h"
#include "commands/CommandState.h"
#include "commands/TimerService.h"
#include "link/CardFrame.h"

#include "link/CardLink.h"

struct CardReply;
struct ScreenPara;

// The link side that every card command shares: the start guards, a frame handed over with its
// reply timer, the resends, and the close at the end.
class CommandChannel {
public:
    CommandChannel(CardLink& link, TimerService& timers, CommandState& state);

    // Opens the link for the registered target when the port is USB and the link is free. When it
    // does not, notes in `outcome` why (the port, a busy link, or the card's open failure).
    bool open(const CardLink::Registration& as, const ScreenPara& screen, CardOutcome& outcome);
    // Keeps the frame as the command's report, hands it to the writer and starts `timer`.
    void send(const CardFrame& frame, CommandTimer timer, int ms);
    // Writes the report once more if a resend is left and restarts the reply timer.
    bool resend();
    // False for a reply read before the report first went out: it answers something earlier
    // (a repeat, or a command that was stopped) and never this report.
    bool mayAnswer(const CardReply& reply) const;
    // Stops the command's timers and asks the link to close.
    void close(std::initializer_list<CommandTimer> timers);

private:
    CardLink& link_;
    TimerService& timers_;
    CommandState& state_;
};
