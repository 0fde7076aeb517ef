/*
 * Holds the part of a card command that both machines share. begin() resets the outcome, tells the
 * listener, opens the link and sends the handshake unless the address is broadcast. In
 * AwaitHandshake only a handshake reply moves on: it grants two resends and hands over to the
 * derived machine. After that, replies go to answered(). Reply time-outs resend until the resends
 * run out, and other timers go to timeUp(). Every end passes through end(), which tells the
 * listener unless a stop asked for silence.
 */
#include "commands/CommandMachine.h"

#include "commands/CardSessionListener.h"
#include "link/CardReply.h"
#include "link/ParameterReply.h"
#include "screen/ScreenPara.h"

CommandMachine::CommandMachine(CardSessionListener& listener, CardLink& link, TimerService& timers,
                               const ScreenPara& screen)
    : listener_(listener), link_(link), timers_(timers), screen_(screen), channel_(link, timers, state_),
      registration_(link, *this) {}

CommandMachine::Begun CommandMachine::begin(CardJob job) {
    // Cleared first, so the facts of the last job never carry over.
    outcome_ = {};
    outcome_.job = job;
    state_.job = job;
    // The listener hears of the start even when the open fails, and then hears the end straight
    // after.
    listener_.jobStarted(job);
    if (!channel_.open(registration_, screen_, outcome_)) {
        // The link never opened, so there is nothing to close, and running stays false.
        end(CommandStatus::LinkFailed);
        return Begun::Ended;
    }
    state_.running = true;
    // Address 255 reaches every card and no card answers it: no handshake.
    if (screen_.hostAddr == CardFrame::kBroadcastAddress)
        return Begun::Broadcasting;
    phase_ = Phase::AwaitHandshake;
    channel_.send(CardFrame::handshake(screen_.hostAddr), CommandTimer::Handshake, kHandshakeTimeoutMs);
    return Begun::Handshaking;
}

void CommandMachine::cardReply(const CardReply& reply) {
    if (!state_.running || !channel_.mayAnswer(reply))
        return;
    if (phase_ != Phase::AwaitHandshake) {
        answered(reply);
        return;
    }
    // Any other reply during the handshake is ignored, and the handshake timer keeps running.
    if (reply.code() != code(FrameReply::HandshakeReply))
        return;
    timers_.stop(CommandTimer::Handshake);
    outcome_.handshake = ParameterReply::decode(reply);
    state_.resendsLeft = 2;
    phase_ = Phase::AwaitReply;
    handshakeAnswered(reply);
}

void CommandMachine::timerFired(CommandTimer timer) {
    // Timers that were already on their way when the command ended are ignored.
    if (!state_.running)
        return;
    if (timer == CommandTimer::Handshake) {
        if (phase_ == Phase::AwaitHandshake) {
            // The card is there: it opened, and stayed silent.
            outcome_.trouble = LinkTrouble::NoHandshake;
            closeAndEnd(CommandStatus::LinkFailed);
        }
        return;
    }
    if (timer == CommandTimer::Reply && phase_ == Phase::AwaitReply) {
        // With two resends, the first and second time-outs each write the frame again, and the
        // third ends the command with NoReply.
        if (!channel_.resend())
            closeAndEnd(CommandStatus::NoReply);
        return;
    }
    timeUp(timer);
}

std::optional<ParameterReply> CommandMachine::meaningfulParameters(const CardReply& reply) {
    const auto para = ParameterReply::decode(reply);
    if (para && para->meaningful())
        return para;
    // Impossible parameters are kept for the outcome, but they are not an answer, so the reply
    // timer keeps going.
    if (para)
        outcome_.impossibleScreen = para;
    return std::nullopt;
}

void CommandMachine::stop(Telling telling) {
    if (!state_.running)
        return;
    // For Nobody this is false only until end(), which sets it back, so the next command reports
    // again.
    tellEnd_ = telling == Telling::Listener;
    closeAndEnd(CommandStatus::Stopped);
}

void CommandMachine::closeAndEnd(CommandStatus status) {
    // Stopped first: nothing more is written, and the link closes only after what was.
    ending();
    channel_.close({CommandTimer::Handshake, CommandTimer::Reply, CommandTimer::Pacing});
    // This is cleared before end(), so a listener that checks isRunning() during jobEnded sees the
    // command as over.
    state_.running = false;
    phase_ = Phase::Idle;
    end(status);
}

void CommandMachine::end(CommandStatus status) {
    state_.status = status;
    outcome_.status = status;
    if (tellEnd_)
        listener_.jobEnded(outcome_);
    tellEnd_ = true;
}
