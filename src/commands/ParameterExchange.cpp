#include "commands/ParameterExchange.h"

#include "app/UiText.h"
#include "commands/ParameterExchangeHost.h"
#include "link/CardLink.h"
#include "link/ParameterReply.h"
#include "screen/ScreenPara.h"

ParameterExchange::ParameterExchange(ParameterExchangeHost& host, CardLink& link, TimerService& timers,
                                     const ScreenPara& screen, const UiText& texts)
    : host_(host), link_(link), timers_(timers), screen_(screen), texts_(texts),
      channel_(link, timers, state_) {}

void ParameterExchange::getPara() {
    start(kGetPara, StatusMessage::ReadingParameters);
}

void ParameterExchange::sendPara() {
    start(kSendPara, StatusMessage::SendingParameters);
}

void ParameterExchange::start(std::uint8_t command, StatusMessage startMessage) {
    // A running exchange keeps its message and its controls' state.
    if (state_.running)
        return;
    // The end of an earlier exchange must not clear this one's message.
    timers_.stop(CommandTimer::Status);
    facts_ = {};
    host_.showPanelStatus({texts_.message(startMessage), StatusKind::Running, {}});
    host_.setPanelControlsEnabled(false);
    switch (channel_.open(this, screen_)) {
    case CommandChannel::Opening::Opened:
        break;
    case CommandChannel::Opening::LinkBusy:
        // A command of the main window holds the link, or its close is still on its way.
        state_.status = CommandStatus::LinkFailed;
        facts_.status = CommandStatus::LinkFailed;
        host_.showPanelStatus({u'\t' + texts_.lookup(QStringLiteral("busy")), StatusKind::Failed, {}});
        host_.setPanelControlsEnabled(true);
        return;
    case CommandChannel::Opening::CardNotOpened:
        facts_.openFailed = true;
        facts_.openFailure = link_.openFailure();
        end(CommandStatus::LinkFailed);
        return;
    case CommandChannel::Opening::PortNotUsb:
        end(CommandStatus::LinkFailed);
        return;
    }
    state_.command = command;
    state_.running = true;
    if (screen_.hostAddr != CardFrame::kBroadcastAddress) {
        phase_ = Phase::AwaitHandshake;
        channel_.send(CardFrame::handshake(screen_.hostAddr), CommandTimer::Handshake, kHandshakeTimeoutMs);
        return;
    }
    // Address 255 is never answered: parameters can be sent to it but not read from it.
    if (command == kGetPara) {
        closeAndEnd(CommandStatus::ParaRefused);
        return;
    }
    link_.write(paraFrame(CardFrame::kBroadcastAddress).report());
    closeAndEnd(CommandStatus::ParaSent);
}

CardFrame ParameterExchange::paraFrame(std::uint8_t address) const {
    return CardFrame::parameters(address, CardCommand::SendPara, host_.paraBlockFromLists());
}

void ParameterExchange::cardReply(const CardReply& reply) {
    if (!state_.running || !channel_.mayAnswer(reply))
        return;
    const std::uint8_t code = reply.code();
    if (phase_ == Phase::AwaitHandshake) {
        if (code != ::code(CardReplyCode::HandshakeReply))
            return;
        timers_.stop(CommandTimer::Handshake);
        facts_.handshake = ParameterReply::decode(reply);
        state_.resendsLeft = 2;
        phase_ = Phase::AwaitReply;
        if (state_.command == kGetPara)
            channel_.send(CardFrame::bare(screen_.hostAddr, CardCommand::GetPara), CommandTimer::Reply,
                          kReplyTimeoutMs);
        else
            channel_.send(paraFrame(screen_.hostAddr), CommandTimer::Reply, kReplyTimeoutMs);
        return;
    }
    if (phase_ != Phase::AwaitReply)
        return;
    if (state_.command == kGetPara && code == ::code(CardReplyCode::ParaReply)) {
        // Parameters no card can have are no answer: the reply timer and its resends go on.
        const auto para = ParameterReply::decode(reply);
        if (!para || !para->meaningful()) {
            if (para)
                facts_.impossibleScreen = para;
            return;
        }
        timers_.stop(CommandTimer::Reply);
        closeAndEnd(CommandStatus::ParaRead);
        host_.showParameterReply(*para);
    } else if (state_.command == kSendPara && code == ::code(CardReplyCode::ParaAck)) {
        timers_.stop(CommandTimer::Reply);
        closeAndEnd(CommandStatus::ParaSent);
    }
}

void ParameterExchange::timerFired(CommandTimer timer) {
    if (timer == CommandTimer::Status) {
        host_.showPanelStatus({});
        return;
    }
    if (!state_.running)
        return;
    if (timer == CommandTimer::Handshake && phase_ == Phase::AwaitHandshake) {
        closeAndEnd(CommandStatus::LinkFailed);
    } else if (timer == CommandTimer::Reply && phase_ == Phase::AwaitReply) {
        if (!channel_.resend())
            closeAndEnd(CommandStatus::NoReply);
    }
}

// As with the main window's commands, no message says "stopped": the pane is emptied.
void ParameterExchange::stop() {
    if (!state_.running)
        return;
    channel_.close({CommandTimer::Handshake, CommandTimer::Reply});
    state_.running = false;
    phase_ = Phase::Idle;
    state_.status = CommandStatus::Stopped;
    host_.showPanelStatus({});
    host_.setPanelControlsEnabled(true);
}

void ParameterExchange::closeAndEnd(CommandStatus status) {
    channel_.close({CommandTimer::Handshake, CommandTimer::Reply});
    state_.running = false;
    phase_ = Phase::Idle;
    end(status);
}

void ParameterExchange::end(CommandStatus status) {
    state_.status = status;
    facts_.status = status;
    // A failure stays until the next exchange or a click, so it cannot be missed.
    const bool done = succeeded(status);
    host_.showPanelStatus(
        {texts_.message(messageFor(status)), done ? StatusKind::Done : StatusKind::Failed,
         done ? QStringList() : FailureHints::explain(facts_, screen_, settingsPath_, texts_)});
    host_.setPanelControlsEnabled(true);
    if (done)
        timers_.start(CommandTimer::Status, kStatusShowMs);
}
