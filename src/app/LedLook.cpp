#include "app/LedLook.h"

#include <algorithm>

namespace {

int colourIndex(QRgb pixel) {
    return (qRed(pixel) >= 128 ? 1 : 0) | (qGreen(pixel) >= 128 ? 2 : 0) | (qBlue(pixel) >= 128 ? 4 : 0);
}

QRgb colourOf(int index) {
    return qRgb(index & 1 ? 255 : 0, index & 2 ? 255 : 0, index & 4 ? 255 : 0);
}

} // namespace

std::vector<bool> LedLook::dotMask(int scale) {
    std::vector<bool> mask(static_cast<std::size_t>(scale * scale), false);
    if (scale <= 1) {
        std::fill(mask.begin(), mask.end(), true);
        return mask;
    }
    // A gap of a quarter of the cell, at least a pixel, on the right and below.
    const int gap = std::max(1, scale / 4);
    const int d = scale - gap;
    const double r = d / 2.0;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            const double dx = x + 0.5 - r;
            const double dy = y + 0.5 - r;
            // A little inside the circle from four pixels up; a dot of three or fewer is too
            // small to round without losing most of its light.
            if (d <= 3 || dx * dx + dy * dy <= 0.8 * r * r)
                mask[static_cast<std::size_t>(y * scale + x)] = true;
        }
    }
    return mask;
}

void LedLook::makeTiles(int scale, bool dots) {
    scale_ = scale;
    dots_ = dots;
    const std::vector<bool> mask = dots ? dotMask(scale) : std::vector<bool>(scale * scale, true);
    for (int c = 0; c < 8; ++c) {
        // Without dots an unlit LED is as black as the board: the picture is the card's page.
        const QRgb lit = c == 0 && dots ? kUnlit : colourOf(c);
        std::vector<QRgb>& tile = tiles_[static_cast<std::size_t>(c)];
        tile.resize(mask.size());
        for (std::size_t i = 0; i < mask.size(); ++i)
            tile[i] = mask[i] ? lit : kBoard;
    }
}

void LedLook::draw(const QImage& leds, int scale, bool dots, QImage& out) {
    scale = std::max(1, scale);
    if (scale != scale_ || dots != dots_)
        makeTiles(scale, dots);
    const QSize size = leds.size() * scale;
    if (out.size() != size || out.format() != QImage::Format_RGB32)
        out = QImage(size, QImage::Format_RGB32);
    if (out.isNull())
        return;
    std::vector<int> colours(static_cast<std::size_t>(leds.width()));
    for (int y = 0; y < leds.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(leds.constScanLine(y));
        for (int x = 0; x < leds.width(); ++x)
            colours[static_cast<std::size_t>(x)] = colourIndex(from[x]);
        for (int sy = 0; sy < scale; ++sy) {
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(y * scale + sy));
            for (const int c : colours) {
                const QRgb* tileRow = tiles_[static_cast<std::size_t>(c)].data() + sy * scale;
                to = std::copy_n(tileRow, scale, to);
            }
        }
    }
}

QImage LedLook::draw(const QImage& leds, int scale, bool dots) {
    QImage out;
    draw(leds, scale, dots, out);
    return out;
}
