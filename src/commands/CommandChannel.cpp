/*
 * Holds the link steps every command shares. The report is kept in the shared CommandState, so a
 * resend writes the same bytes again. The link's sequence number of the first write lets stale
 * replies be told apart.
 */
#include "commands/CommandChannel.h"

#include "link/CardLink.h"
#include "link/CardReply.h"
#include "screen/ScreenPara.h"

namespace {
// Any port setting of 21 or more counts as USB.
constexpr std::uint8_t kUsbPort = 21; // ports 0..20 are AUTO and the serial ports
}

CommandChannel::CommandChannel(CardLink& link, TimerService& timers, CommandState& state)
    : link_(link), timers_(timers), state_(state) {}

bool CommandChannel::open(const CardLink::Registration& as, const ScreenPara& screen, CardOutcome& outcome) {
    if (screen.port < kUsbPort) {
        outcome.trouble = LinkTrouble::PortNotUsb;
        return false;
    }
    // A command of the other window holds the link, or its close is still on its way; it stays
    // as it is.
    if (link_.isOpen()) {
        outcome.trouble = LinkTrouble::Busy;
        return false;
    }
    if (link_.open(as))
        return true;
    // The link's own reason and the system error number are copied, so the outcome can explain the
    // failure.
    outcome.trouble = LinkTrouble::CannotOpen;
    outcome.openFailure = link_.openFailure();
    outcome.openError = link_.openError();
    return false;
}

void CommandChannel::send(const CardFrame& frame, CommandTimer timer, int ms) {
    state_.report = frame.report();
    // write() returns the link's number for this sending, and mayAnswer() compares replies against
    // it.
    state_.reportSequence = link_.write(state_.report);
    timers_.start(timer, ms);
}

bool CommandChannel::resend() {
    // When none are left the caller ends the command with NoReply.
    if (state_.resendsLeft == 0)
        return false;
    link_.write(state_.report);
    --state_.resendsLeft;
    // A resend always restarts the reply timer, whichever timer the first send used.
    timers_.start(CommandTimer::Reply, kReplyTimeoutMs);
    return true;
}

bool CommandChannel::mayAnswer(const CardReply& reply) const {
    // The first sending's number is not changed by a resend, so a late reply to the first write
    // still counts. For example, if the report went out as write 7, a reply with writesStarted 6
    // is dropped, and one with 7 or more may answer it.
    return reply.writesStarted >= state_.reportSequence;
}

void CommandChannel::close(std::initializer_list<CommandTimer> timers) {
    for (CommandTimer t : timers)
        timers_.stop(t);
    link_.requestClose();
}
