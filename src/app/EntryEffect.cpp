#include "app/EntryEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Rows per slat of the horizontal blinds and columns per slat of the vertical ones.
constexpr int kBlindRows = 4;
constexpr int kBlindColumns = 8;
// Times a flashing page goes dark and lights again before it stays.
constexpr int kFlashes = 3;

// The same pseudo-random number in 0..1 for the same LED, so dots appear in a fixed order.
double dotOrder(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65536.0;
}

// Whether the LED at (x, y) shows the new page already, for the effects that reveal it in place.
bool revealed(int effect, int x, int y, int w, int h, double p) {
    const double fx = (x + 0.5) / w; // 0 at the left edge, 1 at the right
    const double fy = (y + 0.5) / h; // 0 at the top, 1 at the bottom
    switch (effect) {
    case EntryEffect::kWipeLeft:
        return fx > 1 - p;
    case EntryEffect::kWipeRight:
        return fx < p;
    case EntryEffect::kWipeUp:
        return fy > 1 - p;
    case EntryEffect::kWipeDown:
        return fy < p;
    case EntryEffect::kWipeUpLeft:
        return (1 - fx) + (1 - fy) < 2 * p;
    case EntryEffect::kWipeUpRight:
        return fx + (1 - fy) < 2 * p;
    case EntryEffect::kWipeDownLeft:
        return (1 - fx) + fy < 2 * p;
    case EntryEffect::kWipeDownRight:
        return fx + fy < 2 * p;
    case EntryEffect::kOpenHorizontally:
        return std::abs(fx - 0.5) < p / 2;
    case EntryEffect::kCloseHorizontally:
        return std::min(fx, 1 - fx) < p / 2;
    case EntryEffect::kOpenVertically:
        return std::abs(fy - 0.5) < p / 2;
    case EntryEffect::kCloseVertically:
        return std::min(fy, 1 - fy) < p / 2;
    case EntryEffect::kHorizontalBlinds:
        return (y % kBlindRows + 0.5) / kBlindRows < p;
    case EntryEffect::kVerticalBlinds:
        return (x % kBlindColumns + 0.5) / kBlindColumns < p;
    case EntryEffect::kSnow:
        // Falling: the top rows first, each row's dots in a scattered order.
        return (dotOrder(x, y) + fy) / 2 < p;
    case EntryEffect::kRandomDots:
        return dotOrder(x, y) < p;
    case EntryEffect::kLaser:
        return fx < p;
    default:
        return true;
    }
}

const QRgb* rowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// The new page pushing the old one out: `dx`, `dy` are where the new page's corner is now.
QImage moved(const QImage& from, const QImage& to, int dx, int dy) {
    QImage out(to.size(), QImage::Format_RGB32);
    const int w = to.width();
    const int h = to.height();
    // The old page sits one screen behind the new one, on the side it leaves by.
    const int ox = dx == 0 ? 0 : dx > 0 ? dx - w : dx + w;
    const int oy = dy == 0 ? 0 : dy > 0 ? dy - h : dy + h;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int nx = x - dx, ny = y - dy;
            if (nx >= 0 && nx < w && ny >= 0 && ny < h)
                line[x] = rowOf(to, ny)[nx];
            else
                line[x] = rowOf(from, std::clamp(y - oy, 0, h - 1))[std::clamp(x - ox, 0, w - 1)];
        }
    }
    return out;
}

// Alternate rows (or columns) slide in from opposite sides over the old page.
QImage interlaced(const QImage& from, const QImage& to, bool rows, double p) {
    QImage out = from.copy();
    const int w = to.width();
    const int h = to.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool even = (rows ? y : x) % 2 == 0;
            const int length = rows ? w : h;
            const int travel = static_cast<int>(std::lround((1 - p) * length));
            const int shift = even ? -travel : travel;
            const int sx = rows ? x - shift : x;
            const int sy = rows ? y : y - shift;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                line[x] = rowOf(to, sy)[sx];
        }
    }
    return out;
}

} // namespace

int EntryEffect::resolve(int effect, std::uint32_t seed) {
    if (effect < 0 || effect >= kCount)
        return kImmediate;
    if (effect != kRandom)
        return effect;
    // Every page-by-page effect but Random itself: immediate and the moves from Move left on.
    constexpr int kChoices = kRandom - kMoveLeft + 1;
    const int pick = static_cast<int>((seed * 2654435761u >> 16) % kChoices);
    return pick == 0 ? kImmediate : kMoveLeft + pick - 1;
}

QImage EntryEffect::compose(const QImage& from, const QImage& to, int effect, double progress) {
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p >= 1 || effect == kImmediate || from.size() != to.size())
        return to;
    const int w = to.width();
    const int h = to.height();
    const int across = static_cast<int>(std::lround(p * w));
    const int down = static_cast<int>(std::lround(p * h));
    switch (effect) {
    case kScrollLeft:
    case kMoveLeft:
        return moved(from, to, w - across, 0);
    case kScrollRight:
    case kMoveRight:
        return moved(from, to, across - w, 0);
    case kMoveUp:
        return moved(from, to, 0, h - down);
    case kMoveDown:
        return moved(from, to, 0, down - h);
    case kInterlaceHorizontally:
        return interlaced(from, to, true, p);
    case kInterlaceVertically:
        return interlaced(from, to, false, p);
    case kFlash: {
        // Dark and lit in turn, lit for good at the end.
        const int phase = static_cast<int>(p * 2 * kFlashes);
        if (phase % 2 == 1)
            return to;
        QImage dark(to.size(), QImage::Format_RGB32);
        dark.fill(qRgb(0, 0, 0));
        return dark;
    }
    default:
        break;
    }
    QImage out(to.size(), QImage::Format_RGB32);
    const int beam = static_cast<int>(p * w);
    for (int y = 0; y < h; ++y) {
        const QRgb* oldLine = rowOf(from, y);
        const QRgb* newLine = rowOf(to, y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = revealed(effect, x, y, w, h, p) ? newLine[x] : oldLine[x];
        // The laser's beam: the column being drawn, in red (every sign has red), where the row has anything
        // still to draw.
        if (effect == kLaser && beam < w &&
            std::any_of(newLine + beam, newLine + w, [](QRgb c) { return (c & 0xFFFFFF) != 0; }))
            line[beam] = qRgb(255, 0, 0);
    }
    return out;
}
