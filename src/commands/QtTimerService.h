#pragma once

#include "commands/TimerService.h"

#include <QObject>

#include <map>

class QTimer;

// Timers of the main thread's event loop, one single-shot QTimer per id.
class QtTimerService : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimerService(QObject* parent = nullptr);
    void setClient(TimerClient* client) override { client_ = client; }
    void start(CommandTimer timer, int ms) override;
    void stop(CommandTimer timer) override;
    long long now() const override;

private:
    QTimer* timerFor(CommandTimer timer);

    TimerClient* client_ = nullptr;
    std::map<CommandTimer, QTimer*> timers_;
};
