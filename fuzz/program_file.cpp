#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes are read or refused; a program that is read is written and read back to the same
// number and types of items, with nothing left unread.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ProgramFileRead read = readProgramBytes(bytes);
    if (read.refusal != ProgramFileRead::Refusal::None)
        return 0;
    ProgramList list;
    for (ProgramItem& item : read.items)
        list.appendLoaded(std::move(item));
    const ProgramFileRead again = readProgramBytes(programBytes(list));
    if (again.refusal != ProgramFileRead::Refusal::None || again.unread != 0 ||
        again.items.size() != list.items().size())
        std::abort();
    for (std::size_t i = 0; i < again.items.size(); ++i) {
        if (again.items[i].type() != list.items()[i].type())
            std::abort();
    }
    return 0;
}
