#pragma once

#include "link/CardFrame.h"
#include "link/CardOpenFailure.h"

#include <cstdint>
#include <utility>

class CardReplyTarget;

// What the card commands need of the link to the card. `HidLink` is the real one.
class CardLink {
public:
    // A reply target known to the link. Only a registered target opens the link; once its
    // registration ends, replies not yet delivered to it are dropped and it is never called
    // again, so the target may go away. End it on the main thread.
    class Registration {
    public:
        Registration() = default;
        Registration(CardLink& link, CardReplyTarget& target) : link_(&link), target_(&target) {}
        ~Registration() { end(); }
        Registration(Registration&& other) noexcept { *this = std::move(other); }
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        void end();
        CardReplyTarget* target() const { return target_; }

    private:
        CardLink* link_ = nullptr;
        CardReplyTarget* target_ = nullptr;
    };

    virtual ~CardLink() = default;
    // Opens the card for the registered target, which then receives its replies. False when
    // busy or the card cannot be opened.
    virtual bool open(const Registration& as) = 0;
    // Why the last open that found the link free failed, and the system's error number behind
    // it (0 when none).
    virtual CardOpenFailure openFailure() const { return CardOpenFailure::Unknown; }
    virtual int openError() const { return 0; }
    // Busy from a successful open until the card has really been closed.
    virtual bool isOpen() const = 0;
    // Hands a copy of the report to the writer and returns at once with the report's sequence
    // number: 1 for the link's first report, counting on across opens. A report belongs to the
    // open it was handed over in: one handed over while the link is closed or closing is never
    // written (0 then).
    virtual std::uint64_t write(const CardFrame::Report& report) = 0;
    // Closes the card once every report handed over before is written.
    virtual void requestClose() = 0;

protected:
    // The target's registration ended: drop what waits for it and never call it again.
    virtual void forget(CardReplyTarget& target) = 0;
};

inline CardLink::Registration& CardLink::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        end();
        link_ = other.link_;
        target_ = other.target_;
        other.link_ = nullptr;
        other.target_ = nullptr;
    }
    return *this;
}

inline void CardLink::Registration::end() {
    if (link_ != nullptr && target_ != nullptr)
        link_->forget(*target_);
    link_ = nullptr;
    target_ = nullptr;
}
