#include "app/PlayTimeline.h"

#include "app/EntryEffect.h"
#include "app/PlayTiming.h"

#include <algorithm>
#include <cmath>

namespace {

// Pages kept drawn: enough for the strip of a scroll and its neighbours.
constexpr std::size_t kKeptPages = 16;

} // namespace

PlayTimeline::PlayTimeline(std::vector<ItemPages> items, QSize screen)
    : items_(std::move(items)), screen_(screen), black_(screen, QImage::Format_RGB32) {
    black_.fill(qRgb(0, 0, 0));
    for (int i = 0; i < static_cast<int>(items_.size()); ++i)
        addItem(i);
}

void PlayTimeline::addStep(Step step) {
    step.start = duration_;
    duration_ = step.end();
    steps_.push_back(step);
}

void PlayTimeline::addItem(int index) {
    const ItemPages& item = items_[static_cast<std::size_t>(index)];
    const int pages = item.pageCount();
    if (pages == 0 || item.screen() != screen_)
        return;
    const int enter = PlayTiming::effectMs(item.speed());
    const auto seed = [this] { return static_cast<std::uint32_t>(steps_.size()); };
    switch (item.type()) {
    case ItemType::Animation: {
        const int frame = PlayTiming::frameMs(item.speed());
        // At least one pass through the frames, then more while the stay lasts.
        const long long pass = static_cast<long long>(frame) * pages;
        const long long passes = std::max<long long>(1, (PlayTiming::stayMs(item.stay()) + pass - 1) / pass);
        for (long long round = 0; round < passes; ++round) {
            for (int p = 0; p < pages; ++p) {
                const bool first = round == 0 && p == 0;
                // Only the first frame comes in with the effect; a scroll moves it in as one page.
                const int effect =
                    first ? EntryEffect::resolve(item.effect(), seed()) : EntryEffect::kImmediate;
                addStep({index, p, effect, 0, effect == EntryEffect::kImmediate ? 0 : enter, frame, false});
            }
        }
        return;
    }
    case ItemType::Text:
    case ItemType::Image:
        break;
    default: {
        // The clock: the sign draws date and time over its blank page.
        const int effect = EntryEffect::resolve(item.effect(), seed());
        const long long hold = PlayTiming::dateMs(item.dateDelay()) + PlayTiming::timeMs(item.timeDelay());
        addStep({index, 0, effect, 0, effect == EntryEffect::kImmediate ? 0 : enter, hold,
                 EntryEffect::isContinuous(effect)});
        return;
    }
    }
    const int stay = PlayTiming::stayMs(item.stay());
    if (EntryEffect::isContinuous(item.effect())) {
        addStep({index, pages - 1, item.effect(), 0, static_cast<long long>(enter) * pages, stay, true});
        return;
    }
    for (int p = 0; p < pages; ++p) {
        const int effect = EntryEffect::resolve(item.effect(), seed());
        addStep({index, p, effect, 0, effect == EntryEffect::kImmediate ? 0 : enter, stay, false});
    }
}

int PlayTimeline::stepAt(long long ms) const {
    if (duration_ <= 0 || ms < 0)
        return -1;
    const long long t = ms % duration_;
    const auto after = std::upper_bound(steps_.begin(), steps_.end(), t,
                                        [](long long at, const Step& s) { return at < s.start; });
    return static_cast<int>(after - steps_.begin()) - 1;
}

const QImage& PlayTimeline::pageImage(int item, int page) {
    const auto key = std::make_pair(item, page);
    if (const auto found = pages_.find(key); found != pages_.end())
        return found->second;
    if (pages_.size() >= kKeptPages)
        pages_.clear();
    return pages_.emplace(key, items_[static_cast<std::size_t>(item)].page(page)).first->second;
}

// The item's pages side by side with the screen before them on the side the strip comes from;
// the screen shows one screen width of that, `progress` of the way through.
QImage PlayTimeline::stripFrame(const Step& step, double progress, const QImage& before) {
    const int n = items_[static_cast<std::size_t>(step.item)].pageCount();
    const int w = screen_.width();
    const bool left = step.effect != EntryEffect::kScrollRight;
    // Screens of the strip from its left end: moving left, the screen before and then the pages
    // in record order; moving right, the pages last first and then the screen before.
    const auto screenAt = [&](int i) -> QImage {
        if (left)
            return i == 0 ? before : pageImage(step.item, i - 1);
        return i == n ? before : pageImage(step.item, n - 1 - i);
    };
    const long long travel = static_cast<long long>(n) * w;
    const long long moved = std::llround(progress * static_cast<double>(travel));
    const long long offset = left ? moved : travel - moved;
    QImage out(screen_, QImage::Format_RGB32);
    const int first = static_cast<int>(offset / w);
    for (int i = first; i <= std::min(first + 1, n); ++i) {
        const QImage source = screenAt(i);
        const long long shift = static_cast<long long>(i) * w - offset; // where its column 0 lands
        for (int y = 0; y < screen_.height(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (long long x = std::max<long long>(0, shift); x < std::min<long long>(w, shift + w); ++x)
                to[x] = from[x - shift];
        }
    }
    return out;
}

PlayTimeline::Frame PlayTimeline::frameAt(long long ms) {
    const int index = stepAt(ms);
    if (index < 0)
        return {black_, -1, true};
    const Step& step = steps_[static_cast<std::size_t>(index)];
    const long long local = ms % duration_ - step.start;
    if (local >= step.enterMs)
        return {pageImage(step.item, step.page), index, true};
    // What the screen showed before: the step before, or the end of the previous round.
    QImage before = black_;
    if (index > 0)
        before = pageImage(steps_[static_cast<std::size_t>(index) - 1].item,
                           steps_[static_cast<std::size_t>(index) - 1].page);
    else if (ms >= duration_)
        before = pageImage(steps_.back().item, steps_.back().page);
    const double progress = static_cast<double>(local) / static_cast<double>(step.enterMs);
    if (step.strip)
        return {stripFrame(step, progress, before), index, false};
    return {EntryEffect::compose(before, pageImage(step.item, step.page), step.effect, progress), index,
            false};
}
