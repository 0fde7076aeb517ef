#pragma once

#include "commands/CardOutcome.h"
#include "commands/CommandChannel.h"
#include "commands/CommandState.h"
#include "commands/TimerService.h"
#include "link/CardLink.h"
#include "link/CardReplyTarget.h"

class CardSessionListener;
struct ScreenPara;

// What the editor's and the screen window's command machines share: the listener, the link they
// are registered with, their timers, the running command's state and the facts of its end; the
// start up to the handshake, the handshake's reply and time-out, the resends, and every end.
// Runs on the main thread; replies and timers come to it there.
class CommandMachine : public CardReplyTarget, public TimerClient {
public:
    // Who hears of a command stopped from outside: nobody when the listener goes away too.
    enum class Telling { Listener, Nobody };

    CommandMachine(const CommandMachine&) = delete;
    CommandMachine& operator=(const CommandMachine&) = delete;

    // Ends the running command from outside (its window closes, an interrupt): the link is asked
    // to close, and replies and timers still on their way are ignored. No end message says so.
    void stop(Telling telling = Telling::Listener);

    void cardReply(const CardReply& reply) final;
    void timerFired(CommandTimer timer) final;

    const CommandState& state() const { return state_; }
    // How the last command ended and what it found out; during a command, what it found so far.
    const CardOutcome& outcome() const { return outcome_; }
    bool isRunning() const { return state_.running; }

protected:
    enum class Phase { Idle, AwaitHandshake, AwaitReply, Transfer, Pacing };
    enum class Begun { Ended, Handshaking, Broadcasting };

    // Registers with `link`; the link, timers, screen and listener must outlive the machine.
    CommandMachine(CardSessionListener& listener, CardLink& link, TimerService& timers,
                   const ScreenPara& screen);
    // The most derived destructor calls it first: the reader thread may be asking the machine to
    // take a reply until the registration has ended.
    void endRegistration() { registration_.end(); }

    // Tells the listener that `job` begins and opens the link. Ended: it could not, and the job
    // has ended. Handshaking: the handshake went out. Broadcasting: address 255 gets no handshake,
    // and the job goes on now.
    Begun begin(CardJob job);
    // The handshake was answered; the job's own frame goes out now.
    virtual void handshakeAnswered(const CardReply& reply) = 0;
    // Any other reply of the card to the running command.
    virtual void answered(const CardReply& reply) = 0;
    // The reply timer in a phase of the derived machine's own, or its pacing timer.
    virtual void timeUp(CommandTimer timer) = 0;
    // The command is about to end: nothing more may be written.
    virtual void ending() {}
    void closeAndEnd(CommandStatus status);
    // The screen parameters of a search or parameter reply when a card can have them. Parameters
    // no card can have are no answer: they are noted, and the reply timer and its resends go on.
    std::optional<ParameterReply> meaningfulParameters(const CardReply& reply);

    CardSessionListener& listener_;
    CardLink& link_;
    TimerService& timers_;
    const ScreenPara& screen_;
    CommandState state_;
    CommandChannel channel_;
    Phase phase_ = Phase::Idle;
    CardOutcome outcome_;

private:
    void end(CommandStatus status);

    bool tellEnd_ = true;
    CardLink::Registration registration_;
};
