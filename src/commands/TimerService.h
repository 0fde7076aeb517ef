#pragma once

#include "commands/CommandTimer.h"

// Receives the timers it started when they fire.
class TimerClient {
public:
    virtual ~TimerClient() = default;
    virtual void timerFired(CommandTimer timer) = 0;
};

// One-shot timers by id. Starting a running timer restarts it; a stopped timer never fires.
// The Qt implementation runs on the event loop; tests drive a manual clock.
class TimerService {
public:
    virtual ~TimerService() = default;
    // Who hears the timers fire; set once, before the first start.
    virtual void setClient(TimerClient* client) = 0;
    virtual void start(CommandTimer timer, int ms) = 0;
    virtual void stop(CommandTimer timer) = 0;
    // Milliseconds on the timers' clock, from any thread.
    virtual long long now() const = 0;
};
