/*
 * Escapes text for writing into XML and decodes entity and character references when reading it
 * back. Named references live in two constant tables, which are built once into an exact-spelling
 * hash and a lower-case hash. `decode` scans for each '&' and looks for a ';' within a short
 * window. It passes the body to `referenceValue`, which handles numeric forms itself and looks
 * names up exactly first, then case-folded. A zero result means "not a reference", so the text is
 * copied unchanged.
 */
#include "program/XmlEntities.h"

#include <QHash>

#include <array>

namespace {

// The longest body `decode` accepts before ';'. Its window holds this many units plus one, so that
// the ';' fits.
constexpr qsizetype kMaxReferenceName = 9;

// One named reference and the code point it stands for.
struct Entity {
    const char* name;
    char32_t code;
};

// The XML entities, then HTML's special, symbol and Greek references. The Latin-1 block
// (U+00A0 to U+00FF) follows in kLatin1 by code order.
constexpr std::array kEntities{
    Entity{"lt", 60},        Entity{"gt", 62},       Entity{"amp", 38},      Entity{"apos", 39},
    Entity{"quot", 34},      Entity{"OElig", 338},   Entity{"oelig", 339},   Entity{"Scaron", 352},
    Entity{"scaron", 353},   Entity{"Yuml", 376},    Entity{"circ", 710},    Entity{"tilde", 732},
    Entity{"ensp", 8194},    Entity{"emsp", 8195},   Entity{"thinsp", 8201}, Entity{"zwnj", 8204},
    Entity{"zwj", 8205},     Entity{"lrm", 8206},    Entity{"rlm", 8207},    Entity{"ndash", 8211},
    Entity{"mdash", 8212},   Entity{"lsquo", 8216},  Entity{"rsquo", 8217},  Entity{"sbquo", 8218},
    Entity{"ldquo", 8220},   Entity{"rdquo", 8221},  Entity{"bdquo", 8222},  Entity{"dagger", 8224},
    Entity{"Dagger", 8225},  Entity{"permil", 8240}, Entity{"lsaquo", 8249}, Entity{"rsaquo", 8250},
    Entity{"euro", 8364},    Entity{"fnof", 402},    Entity{"Alpha", 913},   Entity{"Beta", 914},
    Entity{"Gamma", 915},    Entity{"Delta", 916},   Entity{"Epsilon", 917}, Entity{"Zeta", 918},
    Entity{"Eta", 919},      Entity{"Theta", 920},   Entity{"Iota", 921},    Entity{"Kappa", 922},
    Entity{"Lambda", 923},   Entity{"Mu", 924},      Entity{"Nu", 925},      Entity{"Xi", 926},
    Entity{"Omicron", 927},  Entity{"Pi", 928},      Entity{"Rho", 929},     Entity{"Sigma", 931},
    Entity{"Tau", 932},      Entity{"Upsilon", 933}, Entity{"Phi", 934},     Entity{"Chi", 935},
    Entity{"Psi", 936},      Entity{"Omega", 937},   Entity{"alpha", 945},   Entity{"beta", 946},
    Entity{"gamma", 947},    Entity{"delta", 948},   Entity{"epsilon", 949}, Entity{"zeta", 950},
    Entity{"eta", 951},      Entity{"theta", 952},   Entity{"iota", 953},    Entity{"kappa", 954},
    Entity{"lambda", 955},   Entity{"mu", 956},      Entity{"nu", 957},      Entity{"xi", 958},
    Entity{"omicron", 959},  Entity{"pi", 960},      Entity{"rho", 961},     Entity{"sigmaf", 962},
    Entity{"sigma", 963},    Entity{"tau", 964},     Entity{"upsilon", 965}, Entity{"phi", 966},
    Entity{"chi", 967},      Entity{"psi", 968},     Entity{"omega", 969},   Entity{"thetasym", 977},
    Entity{"upsih", 978},    Entity{"piv", 982},     Entity{"bull", 8226},   Entity{"hellip", 8230},
    Entity{"prime", 8242},   Entity{"Prime", 8243},  Entity{"oline", 8254},  Entity{"frasl", 8260},
    Entity{"weierp", 8472},  Entity{"image", 8465},  Entity{"real", 8476},   Entity{"trade", 8482},
    Entity{"alefsym", 8501}, Entity{"larr", 8592},   Entity{"uarr", 8593},   Entity{"rarr", 8594},
    Entity{"darr", 8595},    Entity{"harr", 8596},   Entity{"crarr", 8629},  Entity{"lArr", 8656},
    Entity{"uArr", 8657},    Entity{"rArr", 8658},   Entity{"dArr", 8659},   Entity{"hArr", 8660},
    Entity{"forall", 8704},  Entity{"part", 8706},   Entity{"exist", 8707},  Entity{"empty", 8709},
    Entity{"nabla", 8711},   Entity{"isin", 8712},   Entity{"notin", 8713},  Entity{"ni", 8715},
    Entity{"prod", 8719},    Entity{"sum", 8721},    Entity{"minus", 8722},  Entity{"lowast", 8727},
    Entity{"radic", 8730},   Entity{"prop", 8733},   Entity{"infin", 8734},  Entity{"ang", 8736},
    Entity{"and", 8743},     Entity{"or", 8744},     Entity{"cap", 8745},    Entity{"cup", 8746},
    Entity{"int", 8747},     Entity{"there4", 8756}, Entity{"sim", 8764},    Entity{"cong", 8773},
    Entity{"asymp", 8776},   Entity{"ne", 8800},     Entity{"equiv", 8801},  Entity{"le", 8804},
    Entity{"ge", 8805},      Entity{"sub", 8834},    Entity{"sup", 8835},    Entity{"nsub", 8836},
    Entity{"sube", 8838},    Entity{"supe", 8839},   Entity{"oplus", 8853},  Entity{"otimes", 8855},
    Entity{"perp", 8869},    Entity{"sdot", 8901},   Entity{"lceil", 8968},  Entity{"rceil", 8969},
    Entity{"lfloor", 8970},  Entity{"rfloor", 8971}, Entity{"lang", 9001},   Entity{"rang", 9002},
    Entity{"loz", 9674},     Entity{"spades", 9824}, Entity{"clubs", 9827},  Entity{"hearts", 9829},
    Entity{"diams", 9830},
};

// Index i stands for U+00A0 + i, so "copy" at index 9 is U+00A9.
constexpr std::array kLatin1{
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
    "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
    "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
    "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
    "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
    "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
    "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
// The count must stay at 96, or every later name would map to the wrong code point.
static_assert(kLatin1.size() == 96, "U+00A0 to U+00FF");

// Holds two lookup tables. `exact` is keyed by spelling. `folded` is keyed by lower case, and
// where two names fold together the earlier one in table order keeps the key: "Alpha" (913) comes
// before "alpha", so "ALPHA" gives 913, while "alpha" still finds 945 in `exact`.
struct EntityTables {
    QHash<QString, char32_t> exact;
    QHash<QString, char32_t> folded; // lower-case name; the first spelling in table order wins

    EntityTables() {
        const auto add = [this](const char* name, char32_t code) {
            const QString n = QString::fromLatin1(name);
            exact.insert(n, code);
            const QString lower = n.toLower();
            if (!folded.contains(lower))
                folded.insert(lower, code);
        };
        for (const Entity& e : kEntities)
            add(e.name, e.code);
        // The Latin-1 names come after `kEntities`, and within them the upper-case form comes
        // first, so "AGRAVE" folds to "Agrave".
        char32_t code = 0xA0;
        for (const char* name : kLatin1)
            add(name, code++);
    }
};

// Built on first use as a function-local static and shared by every later lookup.
const EntityTables& tables() {
    static const EntityTables t;
    return t;
}

// The sentinel 99 is not below any base, so a non-digit returns -1. Letters count only in base 16:
// 'a' gives 10, which is not below 10 in base 10.
int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int v = 99;
    if (u >= u'0' && u <= u'9')
        v = u - u'0';
    else if (u >= u'a' && u <= u'f')
        v = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        v = u - u'A' + 10;
    return v < base ? v : -1;
}

// The character a reference body (between '&' and ';') stands for, or 0 when it is not one.
char32_t referenceValue(QStringView body) {
    // "#65" and "#x41" both give 65. Empty digits, any non-digit, a surrogate, or a value past
    // U+10FFFF give 0, as does "#0".
    if (body.startsWith(u'#')) {
        QStringView digits = body.sliced(1);
        int base = 10;
        if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
            digits = digits.sliced(1);
            base = 16;
        }
        if (digits.isEmpty())
            return 0;
        char32_t value = 0; // at most 8 digits follow "#", so no overflow
        for (QChar c : digits) {
            const int d = digitValue(c, base);
            if (d < 0)
                return 0;
            value = value * static_cast<char32_t>(base) + static_cast<char32_t>(d);
        }
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        return value <= 0x10FFFF && !surrogate ? value : 0;
    }
    // Exact spelling is tried before the lower-case table, so names that differ only in case each
    // keep their own character.
    const EntityTables& t = tables();
    const QString name = body.toString();
    if (const auto it = t.exact.constFind(name); it != t.exact.cend())
        return *it;
    if (const auto it = t.folded.constFind(name.toLower()); it != t.folded.cend())
        return *it;
    return 0;
}

// Each character is checked against every map entry. Characters not in the map are copied
// unchanged. The reserve is only a lower bound, because replacements are longer than one unit.
template <std::size_t N>
QString escaped(QStringView text, const std::array<std::pair<char16_t, const char16_t*>, N>& map) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t* replacement = nullptr;
        for (const auto& [from, to] : map) {
            if (c == from)
                replacement = to;
        }
        if (replacement)
            out += QStringView(replacement);
        else
            out += c;
    }
    return out;
}

} // namespace

QString XmlEntities::escapeText(QStringView text) {
    static constexpr std::array<std::pair<char16_t, const char16_t*>, 3> map{
        {{u'<', u"&lt;"}, {u'&', u"&amp;"}, {u'>', u"&gt;"}}};
    return escaped(text, map);
}

QString XmlEntities::escapeAttribute(QStringView value) {
    static constexpr std::array<std::pair<char16_t, const char16_t*>, 5> map{
        {{u'<', u"&lt;"}, {u'&', u"&amp;"}, {u'>', u"&gt;"}, {u'\'', u"&apos;"}, {u'"', u"&quot;"}}};
    return escaped(value, map);
}

// `done` marks how much of `text` has been copied so far. For example, "a &amp; b" finds '&' at 2
// and ';' at 3 within the window, appends "a " and "&", and sets `done` to 7. No further '&' is
// found, so " b" is appended.
QString XmlEntities::decode(QStringView text) {
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype done = 0;
    while (amp >= 0) {
        // At most ten units after '&', cut short at the end of the text, so a ';' farther away
        // leaves the '&' as written.
        const QStringView window = text.sliced(amp + 1, qMin(kMaxReferenceName + 1, text.size() - amp - 1));
        const qsizetype semicolon = window.indexOf(u';');
        // `semicolon > 0` rejects "&;", whose body would be empty.
        const char32_t value = semicolon > 0 ? referenceValue(window.first(semicolon)) : 0;
        if (value != 0) {
            out += text.sliced(done, amp - done);
            // `fromUcs4` gives a surrogate pair for code points above U+FFFF.
            out += QString::fromUcs4(&value, 1);
            done = amp + semicolon + 2;
        }
        // After a failed match, the search resumes one unit after the '&'. In "&&amp;" the first
        // '&' fails on the body "&amp", and the second then matches.
        amp = text.indexOf(u'&', value != 0 ? done : amp + 1);
    }
    out += text.sliced(done);
    return out;
}
