/*
 * Reads screen geometry out of the three parameter-carrying replies and judges whether it is one a
 * card can have. widthIndex builds on meaningful, which builds on heightIndex.
 */
#include "link/ParameterReply.h"

namespace {
constexpr std::uint8_t kHeights[] = {12, 14, 16};
constexpr int kMinWidthFactor = 3;
constexpr int kMaxWidthFactor = 24;
} // namespace

std::optional<ParameterReply> ParameterReply::decode(const CardReply& reply) {
    const std::uint8_t c = reply.code();
    if (c != code(FrameReply::HandshakeReply) && c != code(FrameReply::ParaReply) &&
        c != code(FrameReply::SearchReply))
        return std::nullopt;
    const auto& b = reply.bytes;
    ParameterReply p;
    p.addr = b[4];
    p.height = b[5];
    // This reverses ParaBlock's split: bytes 12 and 4 give 100. The largest result, 255 * 8 + 255
    // = 2295, fits the 16-bit field.
    p.width = static_cast<std::uint16_t>(b[6] * 8 + b[7]);
    p.rgb = b[8];
    p.oe = b[9];
    p.polarity = b[10];
    p.bright = b[11];
    p.bat = b[12];
    return p;
}

int ParameterReply::heightIndex() const {
    for (int i = 0; i < 3; ++i)
        if (kHeights[i] == height)
            return i;
    return -1;
}

bool ParameterReply::meaningful() const {
    // Checking heightIndex first also keeps the modulo safe, because a height of 0 stops here
    // before width % height is reached.
    if (heightIndex() < 0 || width % height != 0)
        return false;
    // Example: height 16 and width 96 give factor 6, so the geometry is meaningful and widthIndex
    // is 3.
    const int factor = width / height;
    return factor >= kMinWidthFactor && factor <= kMaxWidthFactor;
}

int ParameterReply::widthIndex() const {
    return meaningful() ? width / height - kMinWidthFactor : -1;
}
