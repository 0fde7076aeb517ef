#include "cli/WatchedLink.h"

#include "link/CardCommand.h"

bool WatchedLink::open(CardReplyTarget* target) {
    const bool busy = link_.isOpen();
    handshake_.reset();
    target_ = target;
    const bool opened = link_.open(this);
    openFailed_ = !opened && !busy;
    return opened;
}

void WatchedLink::cardReply(const CardReply& reply) {
    if (reply.code() == code(CardReplyCode::HandshakeReply))
        handshake_ = ParameterReply::decode(reply);
    if (target_)
        target_->cardReply(reply);
}
