/*
 * Reads or writes the card's screen parameters over the shared link. getPara and sendPara go
 * through start, which writes to address 255 itself when begin reports broadcasting. Otherwise it
 * leaves the command to handshakeAnswered and answered. sendPara stores the block first, so
 * paraFrame builds the same frame for 255 or for the host address.
 */
#include "commands/ParameterExchange.h"

#include "commands/CardSessionListener.h"
#include "link/CardReply.h"
#include "link/ParameterReply.h"
#include "screen/ScreenPara.h"

ParameterExchange::ParameterExchange(CardSessionListener& listener, CardLink& link, TimerService& timers,
                                     const ScreenPara& screen)
    : CommandMachine(listener, link, timers, screen) {}

ParameterExchange::~ParameterExchange() {
    endRegistration();
}

void ParameterExchange::getPara() {
    start(CardJob::GetPara);
}

void ParameterExchange::sendPara(const ParaBlock& para) {
    // Ignored without telling the listener, so the para_ of a running send is never replaced.
    if (state_.running)
        return;
    para_ = para;
    start(CardJob::SendPara);
}

void ParameterExchange::start(CardJob job) {
    // A running exchange keeps its message and its controls' state.
    if (state_.running || begin(job) != Begun::Broadcasting)
        return;
    // Address 255 is never answered: parameters can be sent to it but not read from it.
    if (job == CardJob::GetPara) {
        closeAndEnd(CommandStatus::ParaRefused);
        return;
    }
    link_.write(paraFrame(CardFrame::kBroadcastAddress).report());
    closeAndEnd(CommandStatus::ParaSent);
}

CardFrame ParameterExchange::paraFrame(std::uint8_t address) const {
    return CardFrame::parameters(address, FrameCommand::SendPara, para_);
}

void ParameterExchange::handshakeAnswered(const CardReply&) {
    if (state_.job == CardJob::GetPara)
        channel_.send(CardFrame::bare(screen_.hostAddr, FrameCommand::GetPara), CommandTimer::Reply,
                      kReplyTimeoutMs);
    else
        channel_.send(paraFrame(screen_.hostAddr), CommandTimer::Reply, kReplyTimeoutMs);
}

void ParameterExchange::answered(const CardReply& reply) {
    if (phase_ != Phase::AwaitReply)
        return;
    const std::uint8_t code = reply.code();
    if (state_.job == CardJob::GetPara && code == ::code(FrameReply::ParaReply)) {
        const auto para = meaningfulParameters(reply);
        // A reply without meaningful parameters is ignored and the Reply timer keeps running.
        if (!para)
            return;
        timers_.stop(CommandTimer::Reply);
        outcome_.parameters = para;
        // The listener hears the parameters only after closeAndEnd, so the exchange has already
        // ended when the panel shows them.
        closeAndEnd(CommandStatus::ParaRead);
        listener_.parametersRead(*para);
    } else if (state_.job == CardJob::SendPara && code == ::code(FrameReply::ParaAck)) {
        timers_.stop(CommandTimer::Reply);
        closeAndEnd(CommandStatus::ParaSent);
    }
}
