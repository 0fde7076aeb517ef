#include "richtext/RichTextReader.h"
#include "richtext/RichTextWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes read without a crash into one format per character, and whatever was read
// survives our writer and reader unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const RichText doc = RichTextReader::read(bytes);
    if (doc.formats.size() != static_cast<std::size_t>(doc.text.size()))
        std::abort();
    const RichText again = RichTextReader::read(RichTextWriter::toRtf(doc));
    if (again.text != doc.text || again.formats != doc.formats)
        std::abort();
    return 0;
}
