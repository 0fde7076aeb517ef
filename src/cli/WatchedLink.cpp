#include "cli/WatchedLink.h"

#include "link/CardCommand.h"

bool WatchedLink::open(CardReplyTarget* target) {
    const bool busy = link_.isOpen();
    handshake_.reset();
    impossibleScreen_.reset();
    target_ = target;
    const bool opened = link_.open(this);
    openFailed_ = !opened && !busy;
    return opened;
}

void WatchedLink::cardReply(const CardReply& reply) {
    const std::uint8_t c = reply.code();
    if (c == code(CardReplyCode::HandshakeReply)) {
        handshake_ = ParameterReply::decode(reply);
    } else if (c == code(CardReplyCode::ParaReply) || c == code(CardReplyCode::SearchReply)) {
        if (const auto para = ParameterReply::decode(reply); para && !para->meaningful())
            impossibleScreen_ = para;
    }
    if (target_)
        target_->cardReply(reply);
}
