/*
 * Checks RichTextReader on small hand-written inputs. It covers which characters control words,
 * symbols, escapes and code pages produce, how formats follow groups and resets, how font and
 * colour tables are read, and how loading from files handles failure. Expected formats use helpers
 * from RichTextTestSupport.h. Heights are in twips, ten per half-point of \fs, and colours keep
 * red in the low byte.
 */
#include "richtext/RichTextReader.h"
#include "RichTextTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// An input paired only with the text expected from it.
struct TextCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

} // namespace

TEST(RichTextReader, CharactersOfTheControlWordsAndSymbols) {
    const TextCase cases[] = {
        {"paragraph between", R"({\rtf1 a\par b})", QStringLiteral("a\rb")},
        {"last paragraph mark not counted", R"({\rtf1 a\par})", QStringLiteral("a")},
        {"empty last paragraph counts", R"({\rtf1 a\par\par })", QStringLiteral("a\r")},
        {"leading paragraph", R"({\rtf1\par a})", QStringLiteral("\ra")},
        {"backslash before line end", "{\\rtf1 a\\\nb\\\r\nc}", QStringLiteral("a\rb\rc")},
        {"line ends are not text", "{\\rtf1 a\r\nb\nc}", QStringLiteral("abc")},
        {"escaped specials", R"({\rtf1 \\\{\}})", QStringLiteral("\\{}")},
        {"space ends a word only once", R"({\rtf1\b  a})", QStringLiteral(" a")},
        {"tab and line", R"({\rtf1 a\tab b\line c})", QStringLiteral("a\tb\u2028c")},
        {"symbols", R"({\rtf1 a\~b\-c\_d})", QStringLiteral("a\u00A0b\u00ADc\u2011d")},
        {"typographic words", R"({\rtf1\lquote x\rquote\ldblquote\rdblquote\emdash\endash\bullet})",
         QStringLiteral("‘x’“”—–•")},
        {"unicode skips one by default", R"({\rtf1\u8364?x})", QStringLiteral("€x")},
        {"uc0 has no fallback", R"({\rtf1\uc0\u8364 x})", QStringLiteral("€x")},
        {"uc2 skips two hex bytes", R"({\rtf1\uc2\u20320\'c4\'e3x})", QStringLiteral("你x")},
        {"fallback counts a control word as one", R"({\rtf1\uc2\u8364\'80\par x})", QStringLiteral("€x")},
        {"fallback ends with the group", R"({\rtf1\uc3\u8364{x}y})", QStringLiteral("€xy")},
        {"uc belongs to its group", R"({\rtf1{\uc0\u8364}\u8364?})", QStringLiteral("€€")},
        {"negative code unit", R"({\rtf1\u-4064?})", QStringLiteral("\uF020")},
        {"surrogate pair", R"({\rtf1\u-10179?\u-8704?})", QStringLiteral("😀")},
        {"unit out of range dropped", R"({\rtf1\u70000?x})", QStringLiteral("x")},
        {"bytes in 1252 without a code page", R"({\rtf1 \'80\'e9})", QStringLiteral("€é")},
        {"bytes in the document's code page", R"({\rtf1\ansi\ansicpg1251 \'c0\'e1})", QStringLiteral("Аб")},
        {"font charset before document code page", R"({\rtf1\ansicpg936{\fonttbl{\f0\fcharset0 A;}}\f0\'e9})",
         QStringLiteral("é")},
        {"font without charset uses document code page", R"({\rtf1\ansicpg936{\fonttbl{\f0 A;}}\f0\'c4\'e3})",
         QStringLiteral("你")},
        {"trail byte as escape, escaped backslash or letter",
         R"({\rtf1{\fonttbl{\f0\fcharset128 G;}}\f0\'95\'5c\'95\\\'83S})", QStringLiteral("表表ゴ")},
        {"literal eight-bit bytes", "{\\rtf1 caf\xe9}", QStringLiteral("café")},
        {"starred destination skipped", R"({\rtf1 a{\*\foo b{c}d}e})", QStringLiteral("ae")},
        {"known destinations skipped", R"({\rtf1 a{\info{\title t}}{\stylesheet{\s0 N;}}{\pict 0a0b}b})",
         QStringLiteral("ab")},
        {"binary data may hold braces", R"({\rtf1 a{\pict\bin4 }{}\}b})", QStringLiteral("ab")},
        {"unknown word keeps its text", R"({\rtf1 a\foo b})", QStringLiteral("ab")},
        {"field result is text", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
         QStringLiteral("link")},
        {"nothing after the document", R"({\rtf1 a}b{c})", QStringLiteral("a")},
    };
    // Only the text is compared here; the tests below cover formats.
    for (const TextCase& c : cases) {
        EXPECT_EQ(RichTextReader::read(c.rtf).text, c.text) << c.name;
    }
}

TEST(RichTextReader, FormatsFollowGroupsAndResets) {
    const QByteArray header =
        R"({\rtf1{\fonttbl{\f0 A;}{\f1 B;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const RichText doc = RichTextReader::read(header + R"(x{\f1\fs40\b\i\ul\cf1 y\plain z}w)"
                                                       R"(\b\b0 1\i\i0 2\ul\ul0 3\uldb\ulnone 4\uldb 5)"
                                                       R"(\cf2 6\cf0 7\cf9 8\fs9\fs 9\fs0 0\f7 !})");
    // \fs40 gives 400 twips. \cf9 names no entry, so 8 keeps the automatic colour. \fs9 followed
    // by a bare \fs, and then \fs0, both leave 240. \f7 names no font, so A stays.
    const std::vector<FormatRun> expected{
        {QStringLiteral("x"), format(a, 240, kAutomatic)},
        {QStringLiteral("y"), format(b, 400, 0x0000FF, {true, true, true})},
        {QStringLiteral("zw1234"), format(a, 240, kAutomatic)},
        {QStringLiteral("5"), format(a, 240, kAutomatic, {.underline = true})},
        {QStringLiteral("6"), format(a, 240, 0xFF0000, {.underline = true})},
        {QStringLiteral("7890!"), format(a, 240, kAutomatic, {.underline = true})},
    };
    EXPECT_EQ(runsOf(doc), expected);
}

TEST(RichTextReader, DefaultFontAndSize) {
    // The first font, or \deff's; 12 points and the automatic colour until told otherwise.
    EXPECT_EQ(RichTextReader::read(R"({\rtf1{\fonttbl{\f3 C;}{\f1 B;}}x})").formats.at(0),
              format(QStringLiteral("C"), 240, kAutomatic));
    EXPECT_EQ(RichTextReader::read(R"({\rtf1\deff1{\fonttbl{\f3 C;}{\f1 B;}}x})").formats.at(0),
              format(QStringLiteral("B"), 240, kAutomatic));
    // Neither \deff5 nor \f9 names a font in the table, so the first entry, C, is used.
    EXPECT_EQ(RichTextReader::read(R"({\rtf1\deff5{\fonttbl{\f3 C;}{\f1 B;}}\f9 x})").formats.at(0),
              format(QStringLiteral("C"), 240, kAutomatic));
    // With no font table the face name is empty.
    EXPECT_EQ(RichTextReader::read(R"({\rtf1 x})").formats.at(0), format(QString(), 240, kAutomatic));
    // The largest size RTF can state; beyond it the size stops there.
    EXPECT_EQ(RichTextReader::read(R"({\rtf1\fs99999999999 x})").formats.at(0).heightTwips, 327670);
}

TEST(RichTextReader, FontAndColourTables) {
    const RichText doc = RichTextReader::read(
        R"({\rtf1{\fonttbl{\f0\fnil\fcharset0 Arial{\*\panose 020b0604020202020204}{\falt Helv};}{\f1 Quite A Long Font Name Of Forty Chars;})"
        R"({\f2\fcharset134 \u23435?\'cc\'e5}\f3 Flat\'3bName;\f4;}{\colortbl\red1\green2\blue3;\red4\green5\blue300})"
        R"(\f0 a\f1 b\f2 c\f3 d\f4\cf1 e})");
    ASSERT_EQ(doc.formats.size(), 5u);
    EXPECT_EQ(doc.formats[0].faceName, QStringLiteral("Arial"));
    // The name is cut to its first 31 characters.
    EXPECT_EQ(doc.formats[1].faceName, QStringLiteral("Quite A Long Font Name Of Forty"));
    EXPECT_EQ(doc.formats[2].faceName, QStringLiteral("宋体")); // a \uN and a GBK byte pair
    // \'3b is the byte for ';', which stays part of the name here and does not end the entry.
    EXPECT_EQ(doc.formats[3].faceName, QStringLiteral("Flat;Name"));
    EXPECT_EQ(doc.formats[4].faceName, QString());
    // Entry 0 had components, but \cf0 is always automatic; the last entry lacks its ';'.
    EXPECT_TRUE(doc.formats[3].autoColor);
    EXPECT_FALSE(doc.formats[4].autoColor);
    // Red 4, green 5 and blue 300 pack as 0xFF0504: blue is held at 255 and sits in the high byte.
    EXPECT_EQ(doc.formats[4].color, 0xFF0504u);
}

// load empties the document on failure, while loadOrKeep leaves it as it was. Both return false on
// failure.
TEST(RichTextReader, LoadingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath(QStringLiteral("a.rtf"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({\rtf1 old})");
    file.close();
    const QString missing = dir.filePath(QStringLiteral("missing.rtf"));

    RichTextReader reader;
    EXPECT_TRUE(reader.load(good));
    EXPECT_EQ(reader.document().text, QStringLiteral("old"));
    // The preview keeps the last document when its file cannot be opened.
    EXPECT_FALSE(reader.loadOrKeep(missing));
    EXPECT_EQ(reader.document().text, QStringLiteral("old"));
    // A directory path cannot be read as a file, so it fails like a missing one.
    EXPECT_FALSE(reader.loadOrKeep(dir.path()));
    EXPECT_EQ(reader.document().text, QStringLiteral("old"));
    // The encoder empties it first.
    EXPECT_FALSE(reader.load(missing));
    EXPECT_TRUE(reader.document().isEmpty());
    EXPECT_TRUE(reader.document().formats.empty());

    // loadBytes reads from memory, and a later successful loadOrKeep replaces that text.
    reader.loadBytes(R"({\rtf1 new})");
    EXPECT_EQ(reader.document().text, QStringLiteral("new"));
    EXPECT_TRUE(reader.loadOrKeep(good));
    EXPECT_EQ(reader.document().text, QStringLiteral("old"));
}
