/*
 * Builds an animated GIF89a in memory from frames stored with an offset and a disposal. data()
 * first gathers every opaque colour of every frame into one global palette and keeps the index
 * after the last colour for transparency, then writes the header, the palette and, for each frame,
 * a control extension, an image descriptor and LZW data.
 */
#include "GifWriter.h"

#include <QFile>
#include <QHash>

#include <cstdint>

namespace {

void put16(QByteArray& out, int value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

// LZW with a minimum code size of 8: codes of 9 bits, a clear code before the table would
// need a tenth bit.
QByteArray lzw(const std::vector<std::uint8_t>& indexes) {
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kCodesPerClear = 200;
    QByteArray bytes;
    std::uint32_t accumulator = 0;
    int bits = 0;
    // Codes are packed least significant bit first, as GIF needs; one byte comes out for each 8
    // bits gathered.
    auto putCode = [&](int code) {
        accumulator |= static_cast<std::uint32_t>(code) << bits;
        bits += 9;
        while (bits >= 8) {
            bytes.append(static_cast<char>(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    };
    int sinceClear = kCodesPerClear;
    for (const std::uint8_t index : indexes) {
        if (sinceClear == kCodesPerClear) {
            putCode(kClear);
            sinceClear = 0;
        }
        putCode(index);
        ++sinceClear;
    }
    putCode(kEnd);
    // The final partial byte holds the last bits of the end code.
    if (bits > 0)
        bytes.append(static_cast<char>(accumulator & 0xFF));

    QByteArray blocks;
    // 8 is the minimum code size; the data follows in sub-blocks of at most 255 bytes, each
    // preceded by its length, and a zero-length block ends them.
    blocks.append(char(8));
    for (qsizetype at = 0; at < bytes.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, bytes.size() - at);
        blocks.append(static_cast<char>(n));
        blocks.append(bytes.constData() + at, n);
    }
    blocks.append(char(0));
    return blocks;
}

} // namespace

GifWriter::GifWriter(QSize screen) : screen_(screen) {}

void GifWriter::addFrame(const QImage& image, QPoint offset, Disposal disposal) {
    frames_.push_back({image.convertToFormat(QImage::Format_ARGB32), offset, disposal});
}

QByteArray GifWriter::data() const {
    QHash<QRgb, int> palette;
    std::vector<QRgb> colours;
    for (const Frame& frame : frames_) {
        for (int y = 0; y < frame.image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
            for (int x = 0; x < frame.image.width(); ++x) {
                // Alpha is forced to full in the key, so pixels differing only in partial alpha
                // share one entry; pixels with alpha 0 add no colour.
                const QRgb c = line[x] | 0xFF000000u;
                if (qAlpha(line[x]) != 0 && !palette.contains(c)) {
                    palette.insert(c, static_cast<int>(colours.size()));
                    colours.push_back(c);
                }
            }
        }
    }
    // The transparent entry needs one of the 256 indexes, so more than 255 colours gives empty
    // data, and save then fails.
    if (colours.size() > 255)
        return {};
    const int transparent = static_cast<int>(colours.size());

    QByteArray out("GIF89a");
    put16(out, screen_.width());
    put16(out, screen_.height());
    // 0xF7 sets the global table flag with a size field of 7, which means 2^(7+1) = 256 entries.
    out.append(char(0xF7)); // global table of 256 entries
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 256; ++i) {
        // Unused entries, the transparent one among them, are white: a reader that shows the
        // transparent entry's colour shows white, not black.
        const QRgb c = i < transparent ? colours[static_cast<std::size_t>(i)] : qRgb(255, 255, 255);
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    for (const Frame& frame : frames_) {
        // Graphics control extension: the disposal goes into bits 2 and up, bit 0 turns
        // transparency on, the delay is 10 hundredths of a second, then the transparent index.
        out.append("\x21\xF9\x04", 3);
        out.append(static_cast<char>((static_cast<int>(frame.disposal) << 2) | 1));
        put16(out, 10);
        out.append(static_cast<char>(transparent));
        out.append(char(0));

        out.append(char(0x2C));
        put16(out, frame.offset.x());
        put16(out, frame.offset.y());
        put16(out, frame.image.width());
        put16(out, frame.image.height());
        out.append(char(0));
        std::vector<std::uint8_t> indexes;
        indexes.reserve(static_cast<std::size_t>(frame.image.width()) * frame.image.height());
        for (int y = 0; y < frame.image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(frame.image.constScanLine(y));
            for (int x = 0; x < frame.image.width(); ++x)
                indexes.push_back(static_cast<std::uint8_t>(
                    qAlpha(line[x]) == 0 ? transparent : palette.value(line[x] | 0xFF000000u)));
        }
        out.append(lzw(indexes));
    }
    out.append(char(0x3B));
    return out;
}

bool GifWriter::save(const QString& path) const {
    const QByteArray bytes = data();
    QFile file(path);
    // The file is opened only when there is data to write.
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
