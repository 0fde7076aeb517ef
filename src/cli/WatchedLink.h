#pragma once

#include "link/CardLink.h"
#include "link/CardReplyTarget.h"
#include "link/ParameterReply.h"

#include <atomic>
#include <optional>

// The link as the command line sees it: everything goes to the real link, and what the user
// needs to hear after a failure is kept: whether the card could be opened at all and what its
// handshake reported.
class WatchedLink : public CardLink, public CardReplyTarget {
public:
    explicit WatchedLink(CardLink& link) : link_(link) {}

    bool open(CardReplyTarget* target) override;
    bool isOpen() const override { return link_.isOpen(); }
    std::uint64_t write(const CardFrame::Report& report) override { return link_.write(report); }
    void requestClose() override { link_.requestClose(); }
    void cardReply(const CardReply& reply) override;
    bool takeOnReaderThread(const CardReply& reply) override;

    // The last open found the link free and still could not open the card.
    bool openFailed() const { return openFailed_; }
    // The card's last handshake reply since the last open.
    const std::optional<ParameterReply>& handshake() const { return handshake_; }
    // Parameters the card sent since the last open (search or parameter reply) that describe a
    // screen no card can have; the commands take them for no answer.
    const std::optional<ParameterReply>& impossibleScreen() const { return impossibleScreen_; }

private:
    CardLink& link_;
    std::atomic<CardReplyTarget*> target_{nullptr}; // read by the link's reader thread too
    bool openFailed_ = false;
    std::optional<ParameterReply> handshake_;
    std::optional<ParameterReply> impossibleScreen_;
};
