/*
 * Drives XmlDocument through its cursor calls on foreign, cut, broken, random and very deep input,
 * and also checks XmlEntities::decode on its own. Reading follows one pattern. findNextChild looks
 * forward among the current element's children, enterChild makes the found child current, and
 * attribute reads the current element. childText reads the found child, and leaveElement returns
 * to the parent, where the next search continues after the element just left. Load problems do not
 * fail the load call; they appear as entries in resultLog, which the tests look up by kind.
 */
#include "program/XmlDocument.h"
#include "program/XmlEntities.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reads a file from the xml folder of the fixtures directory. A file that cannot be opened gives
// an empty array, which the truncation test asserts against, so a missing fixture fails there
// instead of reading as an empty document.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(DRAVIK_FIXTURES_DIR "/xml/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True when any entry of the document's result log has the given kind. Entries of other kinds are
// ignored, so one check says nothing about the rest of the log.
bool logged(const XmlDocument& doc, const QString& kind) {
    const XmlLog& log = doc.resultLog();
    return std::any_of(log.begin(), log.end(), [&](const XmlLogEntry& e) { return e.kind == kind; });
}

} // namespace

// Indentation, a document type with an internal subset, comments, processing instructions,
// single quotes, character data and an unfamiliar root name, as other editors write them.
TEST(XmlRead, ForeignFileNavigates) {
    XmlDocument doc;
    ASSERT_TRUE(doc.loadFile(QStringLiteral(DRAVIK_FIXTURES_DIR "/xml/foreign.xml")));
    // The malformed cases below raise these four kinds. A file written only in an unfamiliar style
    // must raise none of them.
    for (const char* kind : {"unended_start_tag", "lone_end_tag", "no_root_element", "root_has_sibling"})
        EXPECT_FALSE(logged(doc, QString::fromLatin1(kind))) << kind;

    ASSERT_TRUE(doc.findNextChild(QStringLiteral("Program")));
    ASSERT_TRUE(doc.enterChild());
    EXPECT_EQ(doc.attribute(QStringLiteral("name")), QStringLiteral("Café & Bar"));
    EXPECT_EQ(doc.attribute(QStringLiteral("check")), QStringLiteral("1"));
    // A missing attribute reads as an empty string.
    EXPECT_EQ(doc.attribute(QStringLiteral("stay")), QString());
    ASSERT_TRUE(doc.findNextChild(QStringLiteral("fileName")));
    // The expected text keeps a literal "&amp;", so that part of the child is taken as written and
    // not decoded, as character data is.
    EXPECT_EQ(doc.childText(), QStringLiteral("<raw> & 'text' &amp;"));
    // A child that is missing moves nothing: the next search still finds what follows.
    EXPECT_FALSE(doc.findNextChild(QStringLiteral("align")));
    EXPECT_EQ(doc.childText(), QStringLiteral("<raw> & 'text' &amp;"));
    ASSERT_TRUE(doc.findNextChild(QStringLiteral("yOffset")));
    // Trimmed so only the value is compared, whatever whitespace surrounds it in the file.
    EXPECT_EQ(doc.childText().trimmed(), QStringLiteral("7"));
    ASSERT_TRUE(doc.findNextChild(QStringLiteral("arabic")));
    EXPECT_EQ(doc.childText(), QStringLiteral("1"));
    ASSERT_TRUE(doc.leaveElement());

    // After leaveElement the search resumes behind the first Program, so this finds the second one
    // and not the first again.
    ASSERT_TRUE(doc.findNextChild(QStringLiteral("Program")));
    ASSERT_TRUE(doc.enterChild());
    EXPECT_EQ(doc.attribute(QStringLiteral("name")), QStringLiteral("clock \U0001F550"));
    ASSERT_TRUE(doc.findNextChild(QStringLiteral("timeDelay")));
    EXPECT_EQ(doc.childText(), QStringLiteral("6"));
    EXPECT_FALSE(doc.findNextChild(QStringLiteral("dateDelay"))); // searches only forward
    ASSERT_TRUE(doc.leaveElement());
    // Only two Program elements exist at this level, so a search past the second fails.
    EXPECT_FALSE(doc.findNextChild(QStringLiteral("Program")));
    EXPECT_FALSE(doc.leaveElement()); // already at the root
}

// Each case goes through XmlEntities::decode and also through element text read from a parsed
// document, so both paths must give the same output.
TEST(XmlRead, ReferencesDecodeOrStayAsWritten) {
    struct Case {
        QString in;
        QString out;
    };
    // Decimal and hex forms both decode, with x or X. "&#00000068;" has nine characters between
    // '&' and ';' and decodes to D, while "&#000000065;" has ten and stays. &#55296; is 0xD800, so
    // it stays like &#xD800;, and &#x110000; lies past U+10FFFF. AMP, Lt, EURO and NbSp decode
    // whatever their case, yet eacute and Eacute give different letters. In "&&amp;;" the first
    // '&' starts no reference, "&amp;" decodes, and the trailing ';' stays.
    const Case cases[] = {
        {QStringLiteral("&lt;&gt;&amp;&apos;&quot;"), QStringLiteral("<>&'\"")},
        {QStringLiteral("&#65;&#x42;&#X43;&#00000068;"), QStringLiteral("ABCD")}, // nine characters
        {QStringLiteral("&#x1F600;|&#128512;"), QStringLiteral("\U0001F600|\U0001F600")},
        {QStringLiteral("&eacute;&Eacute;&nbsp;&euro;&thetasym;&yuml;"), QStringLiteral("éÉ\u00A0€ϑÿ")},
        {QStringLiteral("&AMP;&Lt;&EURO;&NbSp;&APOS;"), QStringLiteral("&<€\u00A0'")},
        {QStringLiteral("&&amp;;"), QStringLiteral("&&;")},
        // Unchanged: value 0, no digits, bad digits, not a character, unknown, no ';', too long.
        {QStringLiteral("&#0;&#x0;&#;&#x;&#xG1;&#12a;"), QStringLiteral("&#0;&#x0;&#;&#x;&#xG1;&#12a;")},
        {QStringLiteral("&#x110000;&#xD800;&#55296;"), QStringLiteral("&#x110000;&#xD800;&#55296;")},
        {QStringLiteral("&bogus;&amp & amp;&#000000065;&unknownname;"),
         QStringLiteral("&bogus;&amp & amp;&#000000065;&unknownname;")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XmlEntities::decode(c.in), c.out) << c.in.toStdString();
        XmlDocument doc;
        // Wrapping the text in <v> under the root <r> lets the first search find v as a child of
        // the root.
        doc.setText(QStringLiteral("<r><v>") + c.in + QStringLiteral("</v></r>"));
        ASSERT_TRUE(doc.findNextChild(QStringLiteral("v")));
        EXPECT_EQ(doc.childText(), c.out) << c.in.toStdString();
    }
}

// A broken file keeps the elements that could be parsed; the error only goes to the log.
TEST(XmlRead, MalformedTextKeepsWhatParses) {
    // Each case names the log kind its damage must raise, or nullptr when the log must stay empty.
    struct Case {
        const char* name;
        QString text;
        std::vector<QString> path; // children from the root down; the last one is read
        QString childText;         // expected text of the last one; null when it is not found
        const char* logKind;
    };
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), v = QStringLiteral("v");
    // Even with the unclosed quote in <a>'s tag, b is expected straight under the root. Plain text
    // has no root, so even the first search fails there.
    const Case cases[] = {
        {"lone end tag", QStringLiteral("<r></x><a>1</a></r>"), {a}, QStringLiteral("1"), "lone_end_tag"},
        {"end tag left out",
         QStringLiteral("<r><a><b>t</b></r>"),
         {a, b},
         QStringLiteral("t"),
         "unended_start_tag"},
        {"file cut off",
         QStringLiteral("<r><a k=\"1\"><b>te"),
         {a, b},
         QStringLiteral("te"),
         "unended_start_tag"},
        {"start tag cut in a value",
         QStringLiteral("<r><a k=\"1><b>x</b></r>"),
         {b},
         QStringLiteral("x"),
         "unended_start_tag"},
        {"end tag cut", QStringLiteral("<r><a>1</a></r"), {a}, QStringLiteral("1"), "lone_end_tag"},
        {"comment never closed",
         QStringLiteral("<r><a>1</a><!-- <b>2</b></r>"),
         {a},
         QStringLiteral("1"),
         "unended_start_tag"},
        {"character data never closed",
         QStringLiteral("<r><v><![CDATA[a<b"),
         {v},
         QStringLiteral("a<b"),
         "unended_start_tag"},
        {"second root", QStringLiteral("<r><a>1</a></r><s/>"), {a}, QStringLiteral("1"), "root_has_sibling"},
        {"no element", QStringLiteral("just text & <3"), {a}, QString(), "no_root_element"},
        {"stray less-than in text",
         QStringLiteral("<r><v>1 < 2</v></r>"),
         {v},
         QStringLiteral("1 < 2"),
         nullptr},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        doc.setText(c.text);
        bool found = true;
        // Searches each path name in turn and enters every found child except the last, which
        // stays the found child for childText. The loop stops at the first name not found.
        for (std::size_t i = 0; i < c.path.size() && found; ++i) {
            found = doc.findNextChild(c.path[i]);
            if (found && i + 1 < c.path.size())
                doc.enterChild();
        }
        // A null expected string means the path must fail. An empty but non-null string would
        // instead demand a found child with no text.
        EXPECT_EQ(found, !c.childText.isNull()) << c.name;
        if (found) {
            EXPECT_EQ(doc.childText(), c.childText) << c.name;
        }
        if (c.logKind) {
            EXPECT_TRUE(logged(doc, QString::fromLatin1(c.logKind))) << c.name;
        } else {
            EXPECT_TRUE(doc.resultLog().empty()) << c.name;
        }
    }
}

// Cut anywhere, a program file yields a prefix of its items with whole attributes.
TEST(XmlRead, TruncatedAtEveryByteYieldsAPrefixOfTheItems) {
    const QByteArray full = fixture("program.xml");
    ASSERT_FALSE(full.isEmpty());
    struct Item {
        QString name;
        QString fileName;
    };
    // Collects each Program's name attribute and fileName text. It leaves the element after each
    // one, so the next search continues among the root's children.
    const auto items = [](QByteArrayView bytes) {
        XmlDocument doc;
        doc.loadBytes(bytes);
        std::vector<Item> found;
        while (doc.findNextChild(QStringLiteral("Program"))) {
            doc.enterChild();
            Item item{doc.attribute(QStringLiteral("name")), QString()};
            if (doc.findNextChild(QStringLiteral("fileName")))
                item.fileName = doc.childText();
            found.push_back(item);
            doc.leaveElement();
        }
        return found;
    };
    const std::vector<Item> all = items(full);
    // The fixture holds three Program elements, and the last one, named third, shows the full file
    // is read to its end.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].name, QStringLiteral("third"));
    // Parses every proper prefix, from no bytes up to one byte short of the file.
    for (qsizetype length = 0; length < full.size(); ++length) {
        const std::vector<Item> part = items(full.first(length));
        ASSERT_LE(part.size(), all.size()) << length;
        for (std::size_t i = 0; i < part.size(); ++i) {
            EXPECT_EQ(part[i].name, all[i].name) << length;
            // A cut inside fileName's text may shorten it, so only a prefix of the full value is
            // required. Names must match exactly, so a cut attribute never shows up as part of a
            // value.
            EXPECT_TRUE(all[i].fileName.startsWith(part[i].fileName)) << length;
        }
    }
}

TEST(XmlRead, BinaryBytesLoadWithoutHarm) {
    QByteArray bytes;
    // A fixed seed gives the same bytes on every run. The first 512 bytes go through every byte
    // value twice, and the rest take the top byte of a linear congruential step.
    quint32 state = 12345;
    for (int i = 0; i < 1 << 16; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.append(static_cast<char>(i < 512 ? i : state >> 24));
    }
    // The replacement is exactly 40 characters, so the array keeps its 65536 bytes. It plants an a
    // element with an attribute, a character reference and character data, followed by a comment
    // that never closes.
    bytes.replace(100, 40, "<r><a x='1'>&#x41;<![CDATA[<&]]></a><!--");
    XmlDocument doc;
    doc.loadBytes(bytes);
    // Descends into each a it finds and stops when a search fails. The test only requires that
    // none of these calls crash or hang.
    while (doc.findNextChild(QStringLiteral("a"))) {
        (void)doc.childText();
        doc.enterChild();
        (void)doc.attribute(QStringLiteral("x"));
    }
    SUCCEED();
}

// Nesting far deeper than any call stack could follow, closed and left open.
TEST(XmlRead, DeeplyNestedTextIsWalkedAndEdited) {
    // The outermost a is the root, so the walk can enter kDepth - 1 nested a elements before
    // reaching the leaf.
    constexpr int kDepth = 200000;
    for (const bool closed : {true, false}) {
        QString text = QStringLiteral("<a>").repeated(kDepth) + QStringLiteral("<leaf k=\"v\"/>");
        if (closed)
            text += QStringLiteral("</a>").repeated(kDepth);
        XmlDocument doc;
        doc.setText(text);
        // Only the unclosed variant logs an unended start tag.
        EXPECT_EQ(logged(doc, QStringLiteral("unended_start_tag")), !closed);
        int levels = 0;
        // Because of &&, enterChild runs only after a successful search.
        while (doc.findNextChild(QStringLiteral("a")) && doc.enterChild())
            ++levels;
        EXPECT_EQ(levels, kDepth - 1);
        ASSERT_TRUE(doc.findNextChild(QStringLiteral("leaf")));
        ASSERT_TRUE(doc.enterChild());
        EXPECT_EQ(doc.attribute(QStringLiteral("k")), QStringLiteral("v"));
        ASSERT_TRUE(doc.leaveElement());
        // Adds a child under the innermost a, the current element after leaving the leaf.
        // childText then reads the new child's text.
        ASSERT_TRUE(doc.appendChild(QStringLiteral("added"), QStringLiteral("x")));
        EXPECT_EQ(doc.childText(), QStringLiteral("x"));
        int up = 0;
        while (doc.leaveElement())
            ++up;
        // Climbing back stops at the root, kDepth - 1 levels up, which matches the descent.
        EXPECT_EQ(up, kDepth - 1);
    }
}
