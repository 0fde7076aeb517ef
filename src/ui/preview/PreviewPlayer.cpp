/*
 * Plays on a single-shot precise timer: start() fixes the clock origin, and each tick() takes the
 * frame due since then, emits it only when the step or image changed, and re-arms the timer;
 * stop() emits stopped only if a timeline was playing.
 */
#include "ui/preview/PreviewPlayer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

PreviewPlayer::PreviewPlayer(QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &PreviewPlayer::tick);
    auto steady = std::make_shared<QElapsedTimer>();
    steady->start();
    clock_ = [steady] { return steady->elapsed(); };
}

PreviewPlayer::~PreviewPlayer() = default;

void PreviewPlayer::start(PlayTimeline timeline) {
    timeline_.emplace(std::move(timeline));
    started_ = clock_();
    last_ = QImage();
    // -2 is neither a step index nor the -1 used for no step, so the first tick always emits.
    lastStep_ = -2;
    tick();
}

void PreviewPlayer::stop() {
    timer_->stop();
    if (!timeline_)
        return;
    timeline_.reset();
    last_ = QImage();
    emit stopped();
}

void PreviewPlayer::tick() {
    if (!timeline_)
        return;
    const long long now = std::max(0LL, clock_() - started_);
    PlayTimeline::Frame frame = timeline_->frameAt(now);
    // A page that stays is the same image each time: nothing to draw until it or the step changes.
    if (frame.step != lastStep_ || (frame.image.cacheKey() != last_.cacheKey() && frame.image != last_)) {
        last_ = frame.image;
        lastStep_ = frame.step;
        const PlayTimeline::Step* step =
            frame.step >= 0 ? &timeline_->steps()[static_cast<std::size_t>(frame.step)] : nullptr;
        emit frameShown(frame.image, step ? step->item : -1, step ? step->page : 0);
    }
    // A slot of frameShown may have called stop(), so the timeline is checked again; a zero
    // duration plans no further tick.
    if (!timeline_ || timeline_->duration() <= 0)
        return;
    int wait = kFrameMs;
    if (frame.still && frame.step >= 0) {
        const PlayTimeline::Step& step = timeline_->steps()[static_cast<std::size_t>(frame.step)];
        // Taking now modulo the duration finds the step end within the current pass: duration
        // 10000, now 23000, end 5000 waits 2000 ms.
        const long long left = step.end() - now % timeline_->duration();
        wait = static_cast<int>(std::clamp<long long>(left, 1, 60'000));
    }
    timer_->start(wait);
}
