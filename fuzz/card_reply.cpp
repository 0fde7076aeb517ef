#include "link/ParameterReply.h"

#include <cstddef>
#include <cstdint>

// Any bytes the card may send back: decoding never reads past them and never fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CardReply reply = CardReply::fromBytes({data, size});
    if (const auto p = ParameterReply::decode(reply)) {
        const bool ok = p->meaningful();
        const int w = p->widthIndex();
        if (ok != (w >= 0 && w <= 21 && p->heightIndex() >= 0))
            __builtin_trap();
    }
    return 0;
}
