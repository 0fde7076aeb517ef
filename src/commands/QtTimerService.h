#pragma once

#include "commands/TimerService.h"

#include <QObject>

#include <map>

class QTimer;

// Timers of the main thread's event loop, one single-shot QTimer per id.
class QtTimerService : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimerService(TimerClient& client, QObject* parent = nullptr);
    void start(CommandTimer timer, int ms) override;
    void stop(CommandTimer timer) override;
    long long now() const override;

private:
    QTimer* timerFor(CommandTimer timer);

    TimerClient& client_;
    std::map<CommandTimer, QTimer*> timers_;
};
