/*
 * Keeps each running timer's due time in a map keyed by timer, so starting a running timer again
 * replaces its due time. fireNext and advance take the earliest entry, move the clock to it,
 * record the firing and hand it to the client.
 */
#include "ManualTimers.h"

#include <algorithm>

void ManualTimers::start(CommandTimer timer, int ms) {
    due_[timer] = now_ + ms;
}

void ManualTimers::stop(CommandTimer timer) {
    due_.erase(timer);
}

long long ManualTimers::dueAt(CommandTimer timer) const {
    auto it = due_.find(timer);
    return it == due_.end() ? -1 : it->second;
}

bool ManualTimers::fireNext() {
    if (due_.empty())
        return false;
    auto next = std::min_element(due_.begin(), due_.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    const CommandTimer timer = next->first;
    // A timer started with a negative delay is due in the past; max keeps the clock from going
    // back.
    now_ = std::max(now_, next->second);
    due_.erase(next);
    firings_.push_back({timer, now_});
    if (client_ != nullptr)
        client_->timerFired(timer);
    return true;
}

void ManualTimers::advance(long long ms) {
    const long long end = now_ + ms;
    for (;;) {
        // Searched again on each pass because the client may start or stop timers while one fires;
        // equal due times fire in the map's key order.
        auto next = std::min_element(due_.begin(), due_.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        if (next == due_.end() || next->second > end)
            break;
        fireNext();
    }
    now_ = end;
}

long long ManualTimers::nextDue() const {
    long long next = -1;
    for (const auto& [timer, at] : due_)
        if (next < 0 || at < next)
            next = at;
    return next;
}
