/*
 * Serialises a RichText to RTF in two passes. The first pass scans all formats and builds the face
 * and colour lists, with hashes mapping each value to its table index. The second pass writes the
 * header, the two tables and the characters through RtfOut. RtfOut tracks whether a control word
 * is still open, so that literal text gets the separating space. Written mirrors the reader's
 * current state, so a control word is emitted only when a character's format differs from the
 * previous one.
 */
#include "richtext/RichTextWriter.h"

#include "base/SafeFileWriter.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// RTF text being written. After a control word, literal text needs a space to end the word.
class RtfOut {
public:
    // Leaves the word open, so a letter or digit written next through literal() gets a space in
    // front of it.
    void word(const char* name) {
        bytes_ += '\\';
        bytes_ += name;
        open_ = true;
    }
    void word(const char* name, qint64 parameter) {
        word(name);
        bytes_ += QByteArray::number(parameter);
    }
    void raw(const char* text) {
        bytes_ += text;
        open_ = false;
    }
    void literal(char c) {
        if (open_)
            bytes_ += ' ';
        bytes_ += c;
        open_ = false;
    }
    // One UTF-16 code unit: \uN with N a signed 16-bit number, then '?' for readers without Unicode.
    void unit(char16_t u) {
        bytes_ += "\\u";
        bytes_ += QByteArray::number(static_cast<qint16>(u));
        bytes_ += '?';
        open_ = false;
    }
    // A character as text; ';' is escaped where it would end a font name.
    void character(char16_t c, bool inFontName) {
        // An escaped brace or backslash starts with its own backslash, which already ends any open
        // word, so no space is needed.
        if (c == u'\\' || c == u'{' || c == u'}') {
            bytes_ += '\\';
            bytes_ += static_cast<char>(c);
            open_ = false;
        } else if (inFontName && c == u';') {
            raw("\\'3b");
        } else if (c >= 0x20 && c < 0x7F) {
            literal(static_cast<char>(c));
        } else {
            unit(c);
        }
    }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
    bool open_ = false;
};

// The state the reader is in; only changes are written.
struct Written {
    // Starts as \deff0, 24 half-points, the automatic colour and all toggles off, which is what
    // the reader assumes at the start. A first character in that format therefore writes no words.
    qsizetype font = 0;
    qint64 halfPoints = 24;
    qsizetype color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

constexpr std::uint32_t kRgbMask = 0xFFFFFF;

qint64 halfPoints(std::int32_t twips) {
    // Rounds twips to the nearest half-point, so 245 twips gives 25. Results are kept within
    // 1..32767, the same cap the reader applies to \fs.
    return std::clamp<qint64>((qint64{twips} + 5) / 10, 1, 32767);
}

void toggle(RtfOut& out, bool& written, bool wanted, const char* on, const char* off) {
    if (written == wanted)
        return;
    out.word(wanted ? on : off);
    written = wanted;
}

} // namespace

QByteArray RichTextWriter::toRtf(const RichText& text) {
    QStringList faces;
    QHash<QString, qsizetype> faceIndex;
    std::vector<std::uint32_t> colors;
    QHash<std::uint32_t, qsizetype> colorIndex;
    for (const CharFormat& format : text.formats) {
        if (!faceIndex.contains(format.faceName)) {
            // Faces are numbered in first-seen order, and the font table below is written in that
            // same order.
            faceIndex.insert(format.faceName, faces.size());
            faces.append(format.faceName);
        }
        const std::uint32_t rgb = format.color & kRgbMask;
        if (!format.autoColor && !colorIndex.contains(rgb)) {
            colors.push_back(rgb);
            colorIndex.insert(rgb, static_cast<qsizetype>(colors.size())); // entry 0 is automatic
        }
    }

    RtfOut out;
    out.raw("{");
    out.word("rtf1");
    out.word("ansi");
    out.word("ansicpg", 1252);
    out.word("deff", 0);
    out.raw("{");
    out.word("fonttbl");
    for (qsizetype i = 0; i < faces.size(); ++i) {
        out.raw("{");
        out.word("f", i);
        out.word("fnil");
        out.word("fcharset", 0);
        out.raw(" "); // ends the word, so a name starting with a space keeps it
        for (const QChar c : faces.at(i))
            out.character(c.unicode(), true);
        out.raw(";}");
    }
    out.raw("}\r\n{");
    out.word("colortbl");
    // The leading ';' is the empty entry 0, which stands for the automatic colour.
    out.raw(" ;");
    for (const std::uint32_t rgb : colors) {
        // Red is taken from the low byte, matching how the reader packs components in commitColor.
        out.word("red", rgb & 0xFF);
        out.word("green", rgb >> 8 & 0xFF);
        out.word("blue", rgb >> 16 & 0xFF);
        out.raw(";");
    }
    out.raw("}\r\n");
    out.word("viewkind", 4);
    out.word("uc", 1);
    out.word("pard");

    Written state;
    // Characters without a format, and formats beyond the end of the text, are not written.
    const std::size_t count = std::min(static_cast<std::size_t>(text.text.size()), text.formats.size());
    for (std::size_t i = 0; i < count; ++i) {
        const CharFormat& format = text.formats[i];
        // Every face was indexed in the scan above, so this lookup always finds its index.
        if (const qsizetype font = faceIndex.value(format.faceName); font != state.font) {
            out.word("f", font);
            state.font = font;
        }
        if (const qint64 size = halfPoints(format.heightTwips); size != state.halfPoints) {
            out.word("fs", size);
            state.halfPoints = size;
        }
        // Entry 0 is the automatic colour.
        const qsizetype color = format.autoColor ? 0 : colorIndex.value(format.color & kRgbMask);
        if (color != state.color) {
            out.word("cf", color);
            state.color = color;
        }
        toggle(out, state.bold, format.bold, "b", "b0");
        toggle(out, state.italic, format.italic, "i", "i0");
        toggle(out, state.underline, format.underline, "ul", "ulnone");

        const char16_t c = text.text.at(static_cast<qsizetype>(i)).unicode();
        // '\r' is the paragraph mark. The CRLF after \par only lays out the file, since the reader
        // drops line ends.
        if (c == u'\r') {
            out.word("par");
            out.raw("\r\n");
        } else if (c == u'\t') {
            out.word("tab");
        } else if (c == u'\u2028') {
            // U+2028 is written back as \line, which the reader's word table maps to the same
            // character.
            out.word("line");
        } else {
            out.character(c, false);
        }
    }
    // The last paragraph's mark, which the reader does not count as a character.
    out.word("par");
    out.raw("\r\n}\r\n");
    return out.take();
}

bool RichTextWriter::save(const RichText& text, const QString& path, QString* reason) {
    return SafeFileWriter::write(path, toRtf(text), reason);
}
