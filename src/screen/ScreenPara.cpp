/*
 * Converts the set-up's one-byte indices into pixel geometry, copies a card's reply into the
 * set-up, and builds the fixed label lists whose positions those fields store. Each list except
 * the width list is built once, on its first call, as a function-local static, so callers may keep
 * the returned reference. The width list depends on the height, so widthLabels() builds a new one
 * on each call.
 */
#include "screen/ScreenPara.h"

#include "link/ParameterReply.h"

#include <algorithm>
#include <iterator>

namespace {

// Decimal labels from first to last inclusive; numbers(0, 255) gives 256 entries, so each label's
// position equals the value it shows.
QStringList numbers(int first, int last) {
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QString::number(i);
    return list;
}

} // namespace

int ScreenPara::height() const {
    const std::size_t last = std::size(kHeights) - 1;
    // Clamps instead of indexing past the table: a yIndex of 7 reads kHeights[2], which is 16
    // rows.
    return kHeights[std::min<std::size_t>(yIndex, last)];
}

int ScreenPara::width() const {
    // Example: xIndex 1 at 16 rows gives (1 + 3) × 16 = 64 columns; xIndex 21, the last of
    // kWidthCount, gives 24 × height.
    return (xIndex + kMinWidthFactor) * height();
}

bool ScreenPara::takeReply(const ParameterReply& reply) {
    if (!reply.meaningful())
        return false;
    addr = reply.addr;
    // The reply's indices are narrowed to one byte here without a range check; height() later
    // clamps an out-of-range yIndex.
    yIndex = static_cast<std::uint8_t>(reply.heightIndex());
    xIndex = static_cast<std::uint8_t>(reply.widthIndex());
    rgb = reply.rgb;
    oe = reply.oe;
    polarity = reply.polarity;
    bright = reply.bright;
    bat = reply.bat;
    return true;
}

const QStringList& ScreenPara::hostAddrLabels() {
    static const QStringList labels = numbers(0, 255);
    return labels;
}

const QStringList& ScreenPara::portLabels() {
    static const QStringList labels = [] {
        QStringList list{QStringLiteral("AUTO")};
        // Position 0 is AUTO and COMn sits at position n, so position 21 is USB, the header's
        // default port.
        for (int i = 1; i <= 20; ++i)
            list << QStringLiteral("COM%1").arg(i);
        list << QStringLiteral("USB");
        return list;
    }();
    return labels;
}

const QStringList& ScreenPara::addrLabels() {
    static const QStringList labels = numbers(0, 254);
    return labels;
}

const QStringList& ScreenPara::heightLabels() {
    static const QStringList labels{QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16")};
    return labels;
}

QStringList ScreenPara::widthLabels(int height) {
    QStringList list;
    for (int i = 0; i < kWidthCount; ++i)
        list << QString::number((i + kMinWidthFactor) * height);
    return list;
}

const QStringList& ScreenPara::rgbLabels() {
    static const QStringList labels{QStringLiteral("R``"), QStringLiteral("RG`"), QStringLiteral("RGB")};
    return labels;
}

const QStringList& ScreenPara::oeLabels() {
    // "Hign" is the label the cards' users know; it is kept as it is.
    static const QStringList labels{QStringLiteral("Low"), QStringLiteral("Hign")};
    return labels;
}

const QStringList& ScreenPara::dataLabels() {
    static const QStringList labels{QStringLiteral("595"), QStringLiteral("5026")};
    return labels;
}

const QStringList& ScreenPara::brightLabels() {
    static const QStringList labels{QStringLiteral("0"), QStringLiteral("1")};
    return labels;
}

const QStringList& ScreenPara::batLabels() {
    static const QStringList labels{QStringLiteral("Hide"), QStringLiteral("Show")};
    return labels;
}
