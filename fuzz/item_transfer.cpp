#include "program/ItemTransfer.h"
#include "program/ProgramList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Items from the clipboard or a drag are read or refused, never half read; items that are read
// encode and read back to the same items, and become new items of a program without a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<ItemTransfer> transfer = ItemTransfer::decode(bytes);
    if (!transfer)
        return 0;
    const QByteArray encoded = transfer->encode();
    const std::optional<ItemTransfer> again = ItemTransfer::decode(encoded);
    if (!again || again->encode() != encoded)
        std::abort();
    ProgramList list;
    for (ProgramItem& item : transfer->itemsFor(list))
        list.appendLoaded(std::move(item));
    if (list.items().size() != transfer->items.size())
        std::abort();
    return 0;
}
