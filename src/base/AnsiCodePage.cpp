/*
 * Maps locale names to Windows ANSI code page numbers, and converts between those code pages and
 * QString through iconv. forLocale splits a locale name and checks a few special cases before the
 * kLanguagePages table; system feeds it the first locale variable that is set; iconvName turns a
 * number into an iconv encoding name. decode and encode open an Iconv handle and pass it to
 * convert, which drives iconv into a growing Output buffer and replaces each unconvertible
 * sequence instead of stopping. toUnicode and fromUnicode chain these calls and fall back to 1252
 * and then to Latin-1, so they always return a result.
 */
#include "base/AnsiCodePage.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace {

// The result when no locale variable is set or the language is not in the table, and the fallback
// when the requested encoding cannot be opened.
constexpr int kWestern = 1252;

struct LanguagePage {
    const char* language;
    int codePage;
};

// Windows' default ANSI code page by language; territories and scripts that differ are below.
constexpr std::array kLanguagePages{
    LanguagePage{"zh", 936},  LanguagePage{"ja", 932},   LanguagePage{"ko", 949},  LanguagePage{"th", 874},
    LanguagePage{"cs", 1250}, LanguagePage{"hu", 1250},  LanguagePage{"pl", 1250}, LanguagePage{"ro", 1250},
    LanguagePage{"hr", 1250}, LanguagePage{"sk", 1250},  LanguagePage{"sl", 1250}, LanguagePage{"sq", 1250},
    LanguagePage{"bs", 1250}, LanguagePage{"ru", 1251},  LanguagePage{"uk", 1251}, LanguagePage{"be", 1251},
    LanguagePage{"bg", 1251}, LanguagePage{"mk", 1251},  LanguagePage{"kk", 1251}, LanguagePage{"ky", 1251},
    LanguagePage{"tt", 1251}, LanguagePage{"mn", 1251},  LanguagePage{"sr", 1251}, LanguagePage{"ba", 1251},
    LanguagePage{"tg", 1251}, LanguagePage{"el", 1253},  LanguagePage{"tr", 1254}, LanguagePage{"az", 1254},
    LanguagePage{"uz", 1254}, LanguagePage{"he", 1255},  LanguagePage{"yi", 1255}, LanguagePage{"ar", 1256},
    LanguagePage{"fa", 1256}, LanguagePage{"ur", 1256},  LanguagePage{"ps", 1256}, LanguagePage{"ug", 1256},
    LanguagePage{"sd", 1256}, LanguagePage{"ckb", 1256}, LanguagePage{"et", 1257}, LanguagePage{"lt", 1257},
    LanguagePage{"lv", 1257}, LanguagePage{"vi", 1258},
};

// iconv converts into UTF-16 in the host's byte order, so its output is a QString's storage.
constexpr const char* kNativeUtf16 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-16LE" : "UTF-16BE";

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open signals failure by returning (iconv_t)-1, and only a descriptor that passes this
    // test is closed.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// A growing output buffer for iconv.
class Output {
public:
    // Starts with at least 64 bytes so that doubling in grow never begins from zero; place(0) puts
    // the cursor at the start with the whole buffer free.
    explicit Output(qsizetype reserve) : bytes_(qMax<qsizetype>(reserve, 64), Qt::Uninitialized) { place(0); }
    char** cursor() { return &cursor_; }
    size_t* left() { return &left_; }
    // The offset is saved before resizing because resize may move the data, which would leave
    // cursor_ dangling. Example: 64 bytes with 60 used becomes 128 bytes, the cursor at 60 and 68
    // left.
    void grow() {
        const qsizetype used = this->used();
        bytes_.resize(bytes_.size() * 2);
        place(used);
    }
    void put(QByteArrayView raw) {
        while (static_cast<qsizetype>(left_) < raw.size())
            grow();
        cursor_ = std::copy(raw.begin(), raw.end(), cursor_);
        left_ -= static_cast<size_t>(raw.size());
    }
    QByteArray take() {
        bytes_.truncate(used());
        return std::move(bytes_);
    }

private:
    qsizetype used() const { return cursor_ - bytes_.constData(); }
    void place(qsizetype used) {
        cursor_ = bytes_.data() + used;
        left_ = static_cast<size_t>(bytes_.size() - used);
    }
    QByteArray bytes_;
    char* cursor_ = nullptr;
    size_t left_ = 0;
};

// Runs iconv over the whole input. A sequence it cannot convert is replaced by `replacement`
// and skipped (`skip` says how many input bytes), so conversion never stops early.
template <typename Skip>
QByteArray convert(const Iconv& cd, QByteArrayView in, QByteArrayView replacement, qsizetype reserve,
                   Skip skip) {
    Output out(reserve);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = static_cast<size_t>(in.size());
    while (inLeft > 0) {
        // A result other than -1 means all remaining input was converted. On failure iconv has
        // already advanced inPtr, inLeft and the output cursor past what it did convert, so each
        // retry resumes there.
        if (iconv(cd.get(), &inPtr, &inLeft, out.cursor(), out.left()) != static_cast<size_t>(-1))
            break;
        // A full output buffer skips nothing: the same input is retried after the buffer grows.
        if (errno == E2BIG) {
            out.grow();
            continue;
        }
        // EILSEQ: an invalid or unconvertible sequence; EINVAL: one cut off at the end.
        out.put(replacement);
        // qMin stops a skip length longer than the remaining input, as with a sequence cut off at
        // the end, from running past it.
        const size_t n = qMin(inLeft, static_cast<size_t>(skip(inPtr, inLeft)));
        inPtr += n;
        inLeft -= n;
    }
    // Stateful encodings (ISO-2022) may still owe a closing shift sequence.
    while (iconv(cd.get(), nullptr, nullptr, out.cursor(), out.left()) == static_cast<size_t>(-1) &&
           errno == E2BIG)
        out.grow();
    return out.take();
}

} // namespace

// The modifier is cut off before the codeset, so a '.' inside it is not misread. Example:
// "sr_RS@latin" gives modifier "latin" and language "sr", so 1250 instead of the table's 1251;
// "zh_TW.Big5" gives 950; "C" matches nothing and gives 1252. Matching is case-sensitive, so
// "ZH_CN" also gives 1252.
int AnsiCodePage::forLocale(QStringView locale) {
    // language[_territory][.codeset][@modifier]
    QStringView name = locale;
    QStringView modifier;
    if (const qsizetype at = name.indexOf(u'@'); at >= 0) {
        modifier = name.sliced(at + 1);
        name = name.first(at);
    }
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name = name.first(dot);
    QStringView language = name;
    QStringView territory;
    if (const qsizetype bar = name.indexOf(u'_'); bar >= 0) {
        language = name.first(bar);
        territory = name.sliced(bar + 1);
    }

    if (language == u"zh" && (territory == u"TW" || territory == u"HK" || territory == u"MO"))
        return 950;
    if (language == u"sr" && modifier == u"latin")
        return 1250;
    if ((language == u"uz" || language == u"az") && modifier == u"cyrillic")
        return 1251;
    for (const LanguagePage& entry : kLanguagePages) {
        if (language == QLatin1StringView(entry.language))
            return entry.codePage;
    }
    return kWestern;
}

// The first non-empty variable decides, even when it names an unknown locale, which then maps to
// 1252.
int AnsiCodePage::system() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return forLocale(value);
    }
    return kWestern;
}

// The explicit cases cover numbers whose iconv name is not "CP<n>"; 0 is resolved through the
// current environment on each call. Example: 28595 falls in 28591..28599 and gives "ISO-8859-5";
// 936 gives "CP936".
QByteArray AnsiCodePage::iconvName(int codePage) {
    switch (codePage) {
    case 0:
        return iconvName(system());
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 28605:
        return "ISO-8859-15";
    case 50220:
        return "ISO-2022-JP";
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 65000:
        return "UTF-7";
    case 65001:
        return "UTF-8";
    default:
        break;
    }
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    return "CP" + QByteArray::number(codePage);
}

// The reserve of two bytes per input byte is only a starting size, because convert grows the
// buffer. Each undecodable byte gets its own U+FFFD, so a broken multibyte sequence can produce
// several. The replacement's two raw bytes are in host order, matching kNativeUtf16.
std::optional<QString> AnsiCodePage::decode(QByteArrayView bytes, const QByteArray& encoding) {
    const Iconv cd(kNativeUtf16, encoding.constData());
    if (!cd.valid())
        return std::nullopt;
    const char16_t replacement = u'\uFFFD';
    const QByteArray out = convert(cd, bytes, QByteArrayView(reinterpret_cast<const char*>(&replacement), 2),
                                   bytes.size() * 2, [](const char*, size_t) { return 1; });
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size() / 2);
}

std::optional<QByteArray> AnsiCodePage::encode(QStringView text, const QByteArray& encoding) {
    const Iconv cd(encoding.constData(), kNativeUtf16);
    if (!cd.valid())
        return std::nullopt;
    const QByteArrayView in(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Skip one UTF-16 unit, or both halves of a surrogate pair the encoding lacks.
    const auto skip = [](const char* at, size_t left) {
        char16_t first = 0;
        char16_t second = 0;
        std::copy_n(at, 2, reinterpret_cast<char*>(&first));
        if (left >= 4)
            std::copy_n(at + 2, 2, reinterpret_cast<char*>(&second));
        return QChar::isHighSurrogate(first) && QChar::isLowSurrogate(second) ? 4 : 2;
    };
    return convert(cd, in, "?", text.size() + 16, skip);
}

// The fallbacks are reached only when iconv rejects the encoding name, since decode returns a
// value for any name it can open. Example: code page 0 with LANG=ja_JP.UTF-8 decodes as "CP932".
QString AnsiCodePage::toUnicode(QByteArrayView bytes, int codePage) {
    if (auto text = decode(bytes, iconvName(codePage)))
        return *std::move(text);
    if (auto text = decode(bytes, iconvName(kWestern)))
        return *std::move(text);
    return QString::fromLatin1(bytes);
}

QByteArray AnsiCodePage::fromUnicode(QStringView text, int codePage) {
    if (auto bytes = encode(text, iconvName(codePage)))
        return *std::move(bytes);
    if (auto bytes = encode(text, iconvName(kWestern)))
        return *std::move(bytes);
    return text.toLatin1();
}
