/*
 * Works out which encoding an XML file's bytes are in, turns them into text, and turns text back
 * into bytes. `decode` tries these in order: a byte-order mark, the zero-byte pattern of a wide
 * encoding without a mark, and the encoding named near the start when that start is read as UTF-8.
 * After those it checks for a leading '<', then whether all the bytes are valid UTF-8, and finally
 * falls back to the system ANSI code page. `encode` writes the requested mark or else the encoding
 * the text declares. A `Codec` carries the choice, and `AnsiCodePage` does every conversion that
 * is not UTF-8 or UTF-16. Each choice is recorded in the log.
 */
#include "program/XmlEncoding.h"

#include "base/AnsiCodePage.h"
#include "program/XmlTag.h"

#include <QtEndian>

#include <array>

namespace {

// The declaration or meta element that names the encoding sits near the start.
constexpr qsizetype kHeadBytes = 1024;

// An encoding choice. `Unknown` means nothing has been decided yet, and only `Iconv` uses
// `iconvName`.
struct Codec {
    enum Kind { Unknown, Utf8, Utf16Le, Utf16Be, Iconv };
    Kind kind = Unknown;
    QByteArray iconvName;

    // The name written to the log. It is empty for `Unknown`.
    QString label() const {
        switch (kind) {
        case Utf8:
            return QStringLiteral("UTF-8");
        case Utf16Le:
            return QStringLiteral("UTF-16LE");
        case Utf16Be:
            return QStringLiteral("UTF-16BE");
        case Iconv:
            return QString::fromLatin1(iconvName);
        case Unknown:
            break;
        }
        return QString();
    }
    // True for encodings whose ASCII characters take two or four bytes. `decode` uses this to
    // reject a declaration it could only have read because it was 8-bit.
    bool wide() const {
        return kind == Utf16Le || kind == Utf16Be || iconvName.startsWith("UTF-32") ||
               iconvName.startsWith("UTF-16");
    }
};

struct Alias {
    const char* name;
    int codePage;
};

// Names Windows reads as its own code pages (a "GB2312" file from Windows is really GBK).
constexpr std::array kAliases{
    Alias{"gb2312", 936},      Alias{"gbk", 936},       Alias{"x-gbk", 936},
    Alias{"gb_2312-80", 936},  Alias{"csgb2312", 936},  Alias{"chinese", 936},
    Alias{"big5", 950},        Alias{"x-x-big5", 950},  Alias{"csbig5", 950},
    Alias{"shift_jis", 932},   Alias{"shift-jis", 932}, Alias{"sjis", 932},
    Alias{"x-sjis", 932},      Alias{"ms_kanji", 932},  Alias{"csshiftjis", 932},
    Alias{"windows-31j", 932}, Alias{"euc-kr", 949},    Alias{"ks_c_5601-1987", 949},
    Alias{"ks_c_5601", 949},   Alias{"korean", 949},    Alias{"csksc56011987", 949},
};

// The three Unicode names map to the built-in converters. Any other name is tried by decoding
// empty input, and a name `AnsiCodePage` cannot use gives `Unknown`.
Codec iconvCodec(const QByteArray& name) {
    if (name == "UTF-8")
        return {Codec::Utf8, {}};
    if (name == "UTF-16LE")
        return {Codec::Utf16Le, {}};
    if (name == "UTF-16BE")
        return {Codec::Utf16Be, {}};
    if (!AnsiCodePage::decode({}, name))
        return {};
    return {Codec::Iconv, name};
}

// Also marks where a meta charset value ends, so a closing quote or ';' stops the name.
bool isEncodingNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_' || c == u'.' || c == u':';
}

// A name is matched in lower case after trimming. A name with any other character is rejected
// before a converter sees it. For example, "Windows-1252" becomes "windows-1252", matches no
// alias, and the "windows-" prefix then yields code page 1252.
Codec resolve(QStringView declared) {
    const QString name = declared.trimmed().toString().toLower();
    if (name.isEmpty() || !std::all_of(name.cbegin(), name.cend(), isEncodingNameChar))
        return {};
    if (name == u"utf-8" || name == u"utf8")
        return {Codec::Utf8, {}};
    // A plain "utf-16" with no mark is taken as little-endian.
    if (name == u"utf-16" || name == u"utf-16le" || name == u"ucs-2" || name == u"ucs-2le" ||
        name == u"unicode")
        return {Codec::Utf16Le, {}};
    if (name == u"utf-16be" || name == u"ucs-2be" || name == u"unicodefffe")
        return {Codec::Utf16Be, {}};
    if (name == u"utf-32" || name == u"ucs-4")
        return iconvCodec("UTF-32LE");
    if (name == u"ansi")
        return iconvCodec(AnsiCodePage::iconvName(AnsiCodePage::system()));
    // Aliases are checked before the prefixes and the generic fallback, so "gb2312" is read as
    // code page 936.
    for (const Alias& alias : kAliases) {
        if (name == QLatin1StringView(alias.name))
            return iconvCodec(AnsiCodePage::iconvName(alias.codePage));
    }
    // Order matters: "cp-936" checked against "cp" would give -936, which the `codePage > 0` test
    // rejects, so "cp-" must be tried first.
    for (QStringView prefix : {u"windows-", u"x-cp", u"cp-", u"cp"}) {
        bool isNumber = false;
        const int codePage =
            name.startsWith(prefix) ? QStringView(name).sliced(prefix.size()).toInt(&isNumber) : 0;
        if (isNumber && codePage > 0)
            return iconvCodec(AnsiCodePage::iconvName(codePage));
    }
    // Any other name goes to iconv in upper case, for example "iso-8859-1" becomes "ISO-8859-1".
    return iconvCodec(name.toLatin1().toUpper());
}

// A file without mark whose declaration is in UTF-16 or UTF-32 shows it by the zero bytes
// around its first '<'.
Codec wideWithoutMark(QByteArrayView b) {
    // Fewer than four bytes cannot show the pattern.
    if (b.size() < 4)
        return {};
    if (b[0] == '<' && b[1] == 0 && b[2] == 0 && b[3] == 0)
        return iconvCodec("UTF-32LE");
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == '<')
        return iconvCodec("UTF-32BE");
    // A '<' in UTF-16LE is 3C 00 followed by the next character's non-zero low byte. Requiring
    // b[2] to be non-zero keeps this apart from UTF-32LE, where b[2] is zero.
    if (b[0] == '<' && b[1] == 0 && b[2] != 0 && b[3] == 0)
        return {Codec::Utf16Le, {}};
    if (b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] != 0)
        return {Codec::Utf16Be, {}};
    return {};
}

QString fromUtf16(QByteArrayView bytes, bool bigEndian) {
    // The size is halved, so an odd trailing byte is dropped. Each 16-bit unit becomes one QChar,
    // so surrogate pairs pass through as two units.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* at = bytes.data() + 2 * i;
        text[i] = QChar(bigEndian ? qFromBigEndian<quint16>(at) : qFromLittleEndian<quint16>(at));
    }
    return text;
}

QByteArray toUtf16(QStringView text, bool bigEndian) {
    // Two bytes per UTF-16 unit, with no mark; the caller adds the mark.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char* at = bytes.data() + 2 * i;
        if (bigEndian)
            qToBigEndian<quint16>(text[i].unicode(), at);
        else
            qToLittleEndian<quint16>(text[i].unicode(), at);
    }
    return bytes;
}

// If an iconv conversion fails, the bytes are read as UTF-8 instead. `Utf8` and `Unknown` both
// read as UTF-8.
QString toText(QByteArrayView bytes, const Codec& codec) {
    switch (codec.kind) {
    case Codec::Utf16Le:
    case Codec::Utf16Be:
        return fromUtf16(bytes, codec.kind == Codec::Utf16Be);
    case Codec::Iconv:
        if (auto text = AnsiCodePage::decode(bytes, codec.iconvName))
            return *std::move(text);
        break;
    case Codec::Utf8:
    case Codec::Unknown:
        break;
    }
    return QString::fromUtf8(bytes);
}

// Mirrors `toText`: a failed iconv conversion or an undecided codec writes UTF-8.
QByteArray toBytes(QStringView text, const Codec& codec) {
    switch (codec.kind) {
    case Codec::Utf16Le:
    case Codec::Utf16Be:
        return toUtf16(text, codec.kind == Codec::Utf16Be);
    case Codec::Iconv:
        if (auto bytes = AnsiCodePage::encode(text, codec.iconvName))
            return *std::move(bytes);
        break;
    case Codec::Utf8:
    case Codec::Unknown:
        break;
    }
    return text.toUtf8();
}

// Links a byte-order mark to the bytes that spell it and the codec that reads what follows.
struct Mark {
    XmlEncoding::Bom bom;
    QByteArrayView bytes;
    Codec codec;
};

// Built once on first use and shared by `decode` (matching the start of a file) and `encode`
// (choosing the mark for a `Bom`).
const std::array<Mark, 3>& marks() {
    static const std::array<Mark, 3> m{{
        {XmlEncoding::Bom::Utf8, "\xEF\xBB\xBF", {Codec::Utf8, {}}},
        {XmlEncoding::Bom::Utf16Le, "\xFF\xFE", {Codec::Utf16Le, {}}},
        {XmlEncoding::Bom::Utf16Be, "\xFE\xFF", {Codec::Utf16Be, {}}},
    }};
    return m;
}

// Scans each "<meta" without regard to case, up to its '>' or the end of `head`, for `charset=`.
// For example, `content="text/html; charset=ISO-8859-1"` gives "ISO-8859-1": the quotes and spaces
// after '=' are skipped, and the closing quote ends the name.
QString charsetOfMeta(QStringView head) {
    for (qsizetype meta = head.indexOf(u"<meta", 0, Qt::CaseInsensitive); meta >= 0;
         meta = head.indexOf(u"<meta", meta + 5, Qt::CaseInsensitive)) {
        const qsizetype close = head.indexOf(u'>', meta);
        const QStringView tag = head.sliced(meta, (close < 0 ? head.size() : close) - meta);
        const qsizetype charset = tag.indexOf(u"charset", 0, Qt::CaseInsensitive);
        if (charset < 0)
            continue;
        qsizetype at = charset + 7;
        while (at < tag.size() && tag[at].isSpace())
            ++at;
        // A "charset" not followed by '=' gives up on this tag and moves to the next meta; a later
        // "charset" in the same tag is not tried.
        if (at >= tag.size() || tag[at] != u'=')
            continue;
        ++at;
        while (at < tag.size() && (tag[at].isSpace() || tag[at] == u'"' || tag[at] == u'\''))
            ++at;
        qsizetype end = at;
        while (end < tag.size() && isEncodingNameChar(tag[end]))
            ++end;
        if (end > at)
            return tag.sliced(at, end - at).toString();
    }
    return QString();
}

} // namespace

// Only the first "<?xml" is looked at, cut at its "?>" so that attributes of later markup are not
// read. An empty or missing encoding falls back to the meta charset.
QString XmlEncoding::declaredEncoding(QStringView head) {
    if (const qsizetype decl = head.indexOf(u"<?xml"); decl >= 0) {
        const qsizetype close = head.indexOf(u"?>", decl);
        const QStringView declaration = head.sliced(decl, (close < 0 ? head.size() : close) - decl);
        if (const auto found = XmlTag::find(declaration, u"encoding"); found && found->valueLength > 0)
            return declaration.sliced(found->valueStart, found->valueLength).trimmed().toString();
    }
    return charsetOfMeta(head);
}

// Checks the lead byte of each sequence for its length, then checks each continuation byte. Empty
// input counts as valid.
bool XmlEncoding::isUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int follow = 0;
        char32_t min = 0;
        char32_t value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // `min` is the smallest value this length may encode. For example, C0 80 decodes to 0,
            // which is below 0x80, so it is rejected as overlong.
            follow = 1, min = 0x80, value = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2, min = 0x800, value = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3, min = 0x10000, value = c & 0x07;
        } else {
            return false;
        }
        // Rejects sequences cut off by the end. For example, with n = 2 and E2 at i = 1, only one
        // of two continuation bytes remains, and 1 <= 2 fails.
        if (n - i <= follow)
            return false;
        for (int k = 1; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits.
            value = (value << 6) | (p[i + k] & 0x3F);
        }
        // No overlong forms, no surrogates, nothing past U+10FFFF.
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

// A mark, when present, decides the encoding and is stripped from the text. The returned `bom`
// lets `encode` write the same mark again.
XmlEncoding::Decoded XmlEncoding::decode(QByteArrayView bytes, XmlLog& log) {
    for (const Mark& mark : marks()) {
        if (bytes.startsWith(mark.bytes)) {
            log.push_back({QStringLiteral("bom"), mark.codec.label()});
            return {toText(bytes.sliced(mark.bytes.size()), mark.codec), mark.bom};
        }
    }
    Codec codec = wideWithoutMark(bytes);
    if (codec.kind == Codec::Unknown) {
        // At most the first 1024 bytes are read as UTF-8, only to find the declared name; a
        // character cut at the limit affects only the tail.
        const QString declared =
            declaredEncoding(QString::fromUtf8(bytes.first(qMin(bytes.size(), kHeadBytes))));
        codec = resolve(declared);
        // A declaration readable as 8-bit text cannot be telling the truth about a wide encoding.
        if (codec.wide())
            codec = {};
    }
    // A file that starts with '<' but declares nothing usable is taken as UTF-8 without running
    // `isUtf8` over it.
    if (codec.kind == Codec::Unknown && bytes.startsWith('<'))
        codec = {Codec::Utf8, {}};
    if (codec.kind == Codec::Unknown) {
        const bool utf8 = isUtf8(bytes);
        log.push_back(
            {QStringLiteral("utf8_detection"), utf8 ? QStringLiteral("UTF-8") : QStringLiteral("ANSI")});
        codec = utf8 ? Codec{Codec::Utf8, {}} : iconvCodec(AnsiCodePage::iconvName(AnsiCodePage::system()));
    }
    log.push_back({QStringLiteral("converted_from"), codec.label()});
    // Files read without a mark report `Bom::None`, so `encode` writes them back in their declared
    // encoding.
    return {toText(bytes, codec), Bom::None};
}

// `Bom::None` matches no mark, so it falls through to the declaration. The log records the mark's
// encoding when one is written.
QByteArray XmlEncoding::encode(QStringView text, Bom bom, XmlLog& log) {
    for (const Mark& mark : marks()) {
        if (mark.bom == bom) {
            log.push_back({QStringLiteral("converted_to"), mark.codec.label()});
            return mark.bytes.toByteArray() + toBytes(text, mark.codec);
        }
    }
    // Looks at the first 1024 UTF-16 units of the text. Unlike `decode`, this path does not reject
    // a declared wide encoding, so "utf-16" writes UTF-16LE without a mark.
    Codec codec = resolve(declaredEncoding(text.first(qMin(text.size(), kHeadBytes))));
    if (codec.kind == Codec::Unknown)
        codec = {Codec::Utf8, {}};
    log.push_back({QStringLiteral("converted_to"), codec.label()});
    return toBytes(text, codec);
}
