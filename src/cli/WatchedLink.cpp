/*
 * Forwards every call to the wrapped link and stands between that link and a command's reply
 * target, noting handshake and impossible-screen replies on the way. open() clears these notes, so
 * they only ever describe replies since the last open.
 */
#include "cli/WatchedLink.h"

#include "link/CardCommand.h"

bool WatchedLink::open(CardReplyTarget* target) {
    // A busy link keeps its target: the command holding it still gets its replies.
    if (link_.isOpen()) {
        openFailed_ = false;
        return false;
    }
    handshake_.reset();
    impossibleScreen_.reset();
    target_.store(target);
    // Passes itself rather than the target, so each reply goes through cardReply() before the
    // target sees it.
    const bool opened = link_.open(this);
    openFailed_ = !opened;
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
    // A null target still lets the reply be noted; it is only not passed on.
    if (CardReplyTarget* target = target_.load())
        target->cardReply(reply);
}

bool WatchedLink::takeOnReaderThread(const CardReply& reply) {
    CardReplyTarget* target = target_.load();
    return target != nullptr && target->takeOnReaderThread(reply);
}
