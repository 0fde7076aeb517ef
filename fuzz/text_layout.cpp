#include "encode/ProgramEncoder.h"
#include "encode/SendGeometry.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/PreviewRenderer.h"
#include "text/TextRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

// Any text laid out and drawn as a send and the preview do it: measured up to what the card can
// hold, a few of the card's pages read band by band, and the preview, for the layout, alignment,
// offset and screen the first bytes choose. Sizes span everything rich text can state and more.
// Nothing overflows, the glyphs stay within their budget, and where the card and the preview lay
// a text out alike (left-aligned), the preview is the card's first screen.
//
// Input: three bytes of settings, then either rich text or, when the first byte says so, records
// of four bytes that build a text: look, size, and one UTF-16 code unit.

namespace {

constexpr int kEffects[] = {0, 1, 2, 7};
constexpr int kWidths[] = {36, 64, 96, 128, 384, 2040, 8, 1};
constexpr int kHeights[] = {12, 14, 16, 1, 32, 255};
const char* const kFaces[] = {
    "DejaVu Sans",         "DejaVu Serif",    "DejaVu Sans Mono", "Noto Sans Arabic",
    "WenQuanYi Micro Hei", "Liberation Sans", "No Such Face",     ""};
constexpr std::uint32_t kColours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};

// Sizes below 128 are ordinary ems; the rest span rich text's half-points up to 32,767, then
// what no reader writes.
std::int32_t twipsOf(std::uint8_t size) {
    switch (size) {
    case 255:
        return std::numeric_limits<std::int32_t>::max();
    case 254:
        return std::numeric_limits<std::int32_t>::min();
    case 253:
        return -150;
    default:
        break;
    }
    if (size < 128)
        return size * 15;
    return (size - 128) * 258 * 10 + 10; // 10 .. 323,170 twips
}

RichText builtText(const std::uint8_t* data, std::size_t size) {
    RichText out;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        const std::uint8_t look = data[i];
        CharFormat format;
        format.bold = (look & 1) != 0;
        format.italic = (look & 2) != 0;
        format.underline = (look & 4) != 0;
        format.faceName = QString::fromLatin1(kFaces[(look >> 3) & 7]);
        format.color = kColours[look >> 6];
        format.heightTwips = twipsOf(data[i + 1]);
        out.text += QChar(static_cast<char16_t>(data[i + 2] | (data[i + 3] << 8)));
        out.formats.push_back(format);
    }
    return out;
}

void readRows(TextBitmap& bitmap, int origin, int columns, std::vector<QRgb>& row) {
    if (origin < 0 || origin >= bitmap.width())
        return;
    const int count = std::min(columns, bitmap.width() - origin);
    for (int y = 0; y < bitmap.height(); ++y)
        bitmap.readRow(y, origin, count, row.data());
}

FontCache& fonts() {
    // The encoder keeps its fonts; a fresh cache now and then keeps the shaped characters of
    // millions of inputs from adding up.
    static int runs = 0;
    static std::unique_ptr<FontCache> cache;
    if (!cache || ++runs % 512 == 0)
        cache = std::make_unique<FontCache>();
    return *cache;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    TextAttributes attributes;
    attributes.effect = kEffects[data[0] & 3];
    attributes.arabic = (data[0] >> 2) & 1;
    attributes.align = (data[0] >> 3) & 3;
    const bool built = (data[0] & 0x20) != 0;
    const auto offset = static_cast<std::int8_t>(data[1]);
    attributes.yOffset = offset == -128  ? std::numeric_limits<std::int32_t>::min()
                         : offset == 127 ? std::numeric_limits<std::int32_t>::max()
                                         : offset;
    const SendGeometry geometry{static_cast<std::uint8_t>((data[2] >> 6) % 3),
                                static_cast<std::uint8_t>(kHeights[((data[2] >> 3) & 7) % 6]),
                                static_cast<std::uint16_t>(kWidths[data[2] & 7])};
    const QSize screen(geometry.width, geometry.height);
    const RichText text = built ? builtText(data + 3, size - 3)
                                : RichTextReader::read(QByteArrayView(reinterpret_cast<const char*>(data + 3),
                                                                      static_cast<qsizetype>(size - 3)));

    FontCache& cache = fonts();
    TextRenderer renderer(cache);
    const std::int64_t limit = ProgramEncoder::maxBitmapColumns(geometry);
    const std::int64_t width = renderer.measureText(text, attributes, geometry.width, limit);
    std::unique_ptr<TextBitmap> bitmap;
    if (width > 0) {
        const auto measured =
            static_cast<int>(std::min<std::int64_t>(width, std::numeric_limits<int>::max()));
        bitmap = renderer.renderText(text, attributes, screen, measured);
        if (bitmap->width() < measured || bitmap->height() != geometry.height)
            std::abort();
        std::vector<QRgb> row(static_cast<std::size_t>(geometry.width));
        for (int page = 0; page < 3; ++page)
            readRows(*bitmap, page * geometry.width, geometry.width, row);
        readRows(*bitmap, (bitmap->width() - 1) / geometry.width * geometry.width, geometry.width, row);
    }

    const QImage preview = PreviewRenderer(cache).renderPreview(text, attributes, screen);
    if (preview.size() != screen || cache.glyphs().bytes() > cache.glyphs().budget())
        std::abort();
    if (bitmap && attributes.align == 0) {
        const int columns = std::min<int>(geometry.width, bitmap->width());
        std::vector<QRgb> row(static_cast<std::size_t>(columns));
        for (int y = 0; y < geometry.height; ++y) {
            bitmap->readRow(y, 0, columns, row.data());
            const auto* shown = reinterpret_cast<const QRgb*>(preview.constScanLine(y));
            if (!std::equal(row.begin(), row.end(), shown))
                std::abort();
        }
    }
    return 0;
}
