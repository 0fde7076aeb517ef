#pragma once

#include "commands/TimerService.h"

// Hands timers on to a client chosen after the timer service is built, since a command machine
// needs its timer service before it exists.
class TimerRelay : public TimerClient {
public:
    void setClient(TimerClient* client) { client_ = client; }
    void timerFired(CommandTimer timer) override {
        if (client_)
            client_->timerFired(timer);
    }

private:
    TimerClient* client_ = nullptr;
};
