#pragma once

#include "commands/TimerService.h"

#include <map>
#include <vector>

// A clock that only moves when the test says so. Timers fire in due order; a timer started
// while another fires is honoured within the same advance.
class ManualTimers : public TimerService {
public:
    void setClient(TimerClient* client) override { client_ = client; }
    void start(CommandTimer timer, int ms) override;
    void stop(CommandTimer timer) override;

    // Moves the clock forward, firing every timer that falls due on the way.
    void advance(long long ms);
    // Moves the clock to the next due timer and fires it; false when none runs.
    bool fireNext();
    // Moves the clock forward without firing anything (to keep two clocks together).
    void moveTo(long long t) { now_ = t > now_ ? t : now_; }
    long long now() const override { return now_; }
    bool isRunning(CommandTimer timer) const { return due_.count(timer) != 0; }
    long long dueAt(CommandTimer timer) const;
    // When the next timer falls due; -1 when none runs.
    long long nextDue() const;

    // Every firing: which timer, and when.
    struct Firing {
        CommandTimer timer;
        long long at;
    };
    const std::vector<Firing>& firings() const { return firings_; }

private:
    TimerClient* client_ = nullptr;
    long long now_ = 0;
    std::map<CommandTimer, long long> due_;
    std::vector<Firing> firings_;
};
