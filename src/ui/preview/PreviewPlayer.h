#pragma once

#include "app/PlayTimeline.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <optional>

class QTimer;

// Plays a program on the preview: asks the timeline for the frame due on its clock, about 60
// times a second while something moves and once when a still page's time is over, and hands on
// only frames that differ from the last, or begin another step.
class PreviewPlayer : public QObject {
    Q_OBJECT
public:
    // Milliseconds on a steady clock.
    using Clock = std::function<long long()>;
    static constexpr int kFrameMs = 16;

    explicit PreviewPlayer(QObject* parent = nullptr);
    ~PreviewPlayer() override;

    // A steady clock of the process until set; tests give a manual one and call tick().
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Starts from the program's beginning.
    void start(PlayTimeline timeline);
    void stop();
    bool isPlaying() const { return timeline_.has_value(); }
    const PlayTimeline* timeline() const { return timeline_ ? &*timeline_ : nullptr; }

    // Shows the frame due now and plans the next tick.
    void tick();

signals:
    // A new picture: the item (position among the played items) and page it belongs to.
    void frameShown(const QImage& frame, int item, int page);
    void stopped();

private:
    std::optional<PlayTimeline> timeline_;
    QTimer* timer_;
    Clock clock_;
    long long started_ = 0;
    QImage last_;
    int lastStep_ = -2; // none yet
};
