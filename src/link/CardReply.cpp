/*
 * Copies at most 64 read bytes into a reply and keeps how many arrived; longer reads are cut.
 */
#include "link/CardReply.h"

#include <algorithm>

CardReply CardReply::fromBytes(std::span<const std::uint8_t> read) {
    CardReply r;
    const std::size_t n = std::min(read.size(), r.bytes.size());
    std::copy_n(read.begin(), n, r.bytes.begin());
    r.count = static_cast<int>(n);
    return r;
}
