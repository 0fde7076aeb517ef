/*
 * Feeds RichTextReader::read damaged, nested and oversized input and checks the text it salvages.
 * Whatever the damage, each result must carry exactly one format per character of its text.
 */
#include "RichTextTestSupport.h"
#include "richtext/RichTextBuilder.h"
#include "richtext/RichTextReader.h"

namespace {

// One damaged input with the text expected from it. An empty expected text means nothing is
// salvaged.
struct MalformedCase {
    const char* name;
    QByteArray rtf;
    QString text;
};

} // namespace

// Broken files give what could be read before the damage, and never more than one format per character.
TEST(RichTextMalformed, YieldsWhatCouldBeRead) {
    const MalformedCase cases[] = {
        {"empty", "", QString()},
        {"only an opening brace", "{", QString()},
        {"stray closing braces", "}}}", QString()},
        {"not rich text", "plain words", QStringLiteral("plain words")},
        {"cut in the text", R"({\rtf1 abc)", QStringLiteral("abc")},
        {"cut after a backslash", "{\\rtf1 a\\", QStringLiteral("a")},
        {"cut in a hex escape", R"({\rtf1 a\')", QStringLiteral("a")},
        {"hex escape without digits", R"({\rtf1 a\'zz})", QStringLiteral("azz")},
        {"hex escape with one digit", R"({\rtf1 a\'4g})", QStringLiteral("a\u0004g")},
        {"cut after \\u", R"({\rtf1 a\u)", QStringLiteral("a")},
        {"\\u without digits", R"({\rtf1 a\u-x})", QStringLiteral("a-x")},
        {"cut in the font table", R"({\rtf1{\fonttbl{\f0 Ari)", QString()},
        {"cut in a double-byte pair", R"({\rtf1\ansicpg936 a\'c4)", QStringLiteral("a\uFFFD")},
        {"binary data past the end", R"({\rtf1 a\bin999999 bc})", QStringLiteral("a")},
        {"negative sizes and indexes", R"({\rtf1\fs-5\cf-3\f-1\uc-2\u65 b})", QStringLiteral("Ab")},
        {"huge skip count", R"({\rtf1\uc99999999999\u65 bcdef})", QStringLiteral("A")},
        {"nul bytes are text", QByteArray("{\\rtf1 a\0b}", 11),
         QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"unbalanced close ends the document", R"({\rtf1 a}}b)", QStringLiteral("a")},
    };
    for (const MalformedCase& c : cases) {
        const RichText doc = RichTextReader::read(c.rtf);
        EXPECT_EQ(doc.text, c.text) << c.name;
        // The one-format-per-character rule is checked on every case, empty ones included.
        EXPECT_EQ(doc.formats.size(), static_cast<std::size_t>(doc.text.size())) << c.name;
    }
}

TEST(RichTextMalformed, DeepNesting) {
    // 100,000 groups deep, well within the state stack.
    constexpr int kDepth = 100000;
    // \b sits in the innermost group, so x is bold, while y, read after all groups close, is not.
    const QByteArray deep = "{\\rtf1" + QByteArray(kDepth, '{') + "\\b x" + QByteArray(kDepth, '}') + "y}";
    const RichText doc = RichTextReader::read(deep);
    EXPECT_EQ(doc.text, QStringLiteral("xy"));
    EXPECT_TRUE(doc.formats.at(0).bold);
    EXPECT_FALSE(doc.formats.at(1).bold);

    // Past the limit, groups share the state of the deepest kept one, and closing them still
    // finds the way out.
    constexpr int kPastLimit = 300000;
    // 300000 groups open, and all of them close again before y.
    const QByteArray deeper =
        "{\\rtf1" + QByteArray(kPastLimit, '{') + "\\b x" + QByteArray(kPastLimit, '}') + "y}";
    EXPECT_EQ(RichTextReader::read(deeper).text, QStringLiteral("xy"));
    // Never closed at all.
    EXPECT_EQ(RichTextReader::read("{\\rtf1" + QByteArray(kPastLimit, '{') + "x").text, QStringLiteral("x"));
}

TEST(RichTextMalformed, LongTextIsCut) {
    const QByteArray text(RichTextBuilder::kMaxCharacters + 10, 'a');
    const RichText doc = RichTextReader::read("{\\rtf1 " + text + "\\u20320?\\par\\par}");
    EXPECT_EQ(doc.text.size(), RichTextBuilder::kMaxCharacters);
    EXPECT_EQ(doc.formats.size(), static_cast<std::size_t>(RichTextBuilder::kMaxCharacters));
}
