/*
 * Gives the command machines one-shot timers on the main thread's event loop. Each id gets its own
 * single-shot QTimer, made on first use and owned by the service. The timer's timeout forwards the
 * id to the client.
 */
#include "commands/QtTimerService.h"

#include <QTimer>

#include <chrono>

QtTimerService::QtTimerService(QObject* parent) : QObject(parent) {}

QTimer* QtTimerService::timerFor(CommandTimer timer) {
    auto it = timers_.find(timer);
    if (it != timers_.end())
        return it->second;
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer); // pacing steps are 10 and 40 ms
    connect(t, &QTimer::timeout, this, [this, timer] {
        // A timer firing while no client is set is dropped.
        if (client_ != nullptr)
            client_->timerFired(timer);
    });
    timers_.emplace(timer, t);
    return t;
}

void QtTimerService::start(CommandTimer timer, int ms) {
    timerFor(timer)->start(ms);
}

void QtTimerService::stop(CommandTimer timer) {
    // Stopping an id that was never started makes no timer.
    if (auto it = timers_.find(timer); it != timers_.end())
        it->second->stop();
}

// QTimer measures its intervals on the monotonic clock too.
long long QtTimerService::now() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
