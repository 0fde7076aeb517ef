/*
 * Tests how XmlDocument builds and edits XML text: a root after the declaration, children appended
 * under a current element, attributes set on the current child, and moves down with enterChild and
 * up with leaveElement. Each appended element goes on a line of its own ended with CRLF, and
 * values are escaped on the way in. The tests compare exact text or bytes, then read the values
 * back through findNextChild, attribute and childText. Operations missing the position they need,
 * or given a name that would break the markup, return false and leave the text unchanged.
 */
#include "program/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// This is the declaration the program file begins with; setText with it gives a document that has
// no root yet.
const QString kDeclaration = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(XmlBuild, EmptyRootFollowsTheDeclarationOnItsLine) {
    XmlDocument doc;
    doc.setText(kDeclaration);
    ASSERT_TRUE(doc.appendRoot(QStringLiteral("Records")));
    // The root goes right after the declaration with no line break, and the empty root is written
    // in the short form followed by CRLF.
    EXPECT_EQ(doc.toBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Records/>\r\n"));
}

// Two items the way the program file writes them, an attribute set twice, and values that need
// escaping; the file must hold exactly these bytes and read back the values unchanged.
TEST(XmlBuild, ProgramLikeDocumentHasExactBytesAndReadsBack) {
    // Holds all five characters that need escaping inside a double-quoted attribute.
    const QString name = QStringLiteral(R"(Tom & "Jerry's" <b>)");
    // In element text only &, < and > are escaped and the double quotes stay, as the expected
    // bytes show.
    const QString path = QStringLiteral(R"(/home/u/a&b <1> "q".bmp)");

    XmlDocument doc;
    doc.setText(kDeclaration);
    ASSERT_TRUE(doc.appendRoot(QStringLiteral("Records")));
    ASSERT_TRUE(doc.appendChild(QStringLiteral("Program")));
    ASSERT_TRUE(doc.setChildAttribute(QStringLiteral("type"), QStringLiteral("0")));
    ASSERT_TRUE(doc.setChildAttribute(QStringLiteral("name"), name));
    ASSERT_TRUE(doc.setChildAttribute(QStringLiteral("check"), QStringLiteral("1")));
    // enterChild makes the last appended Program the element that new children go into.
    // leaveElement returns to Records with that Program still the current child.
    ASSERT_TRUE(doc.enterChild());
    ASSERT_TRUE(doc.appendChild(QStringLiteral("fileName"), QStringLiteral("a.rtf")));
    ASSERT_TRUE(doc.appendChild(QStringLiteral("align"), QStringLiteral("0")));
    ASSERT_TRUE(doc.appendChild(QStringLiteral("yOffset"), QStringLiteral("9")));
    ASSERT_TRUE(doc.leaveElement());
    ASSERT_TRUE(doc.appendChild(QStringLiteral("Program")));
    ASSERT_TRUE(doc.setChildAttribute(QStringLiteral("type"), QStringLiteral("1")));
    ASSERT_TRUE(doc.setChildAttribute(QStringLiteral("name"), QStringLiteral("x")));
    ASSERT_TRUE(doc.enterChild());
    ASSERT_TRUE(doc.appendChild(QStringLiteral("fileName"), path));
    ASSERT_TRUE(doc.leaveElement());
    // After leaveElement the second Program is still the current child, so its type is replaced
    // where it stands, 1 becoming 12, instead of a new attribute being added.
    ASSERT_TRUE(doc.setChildAttribute(QStringLiteral("type"), QStringLiteral("12"))); // in place
    ASSERT_TRUE(doc.appendChild(QStringLiteral("Empty")));

    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Records>\r\n"
                                "<Program type=\"0\" name=\"Tom &amp; &quot;Jerry&apos;s&quot; &lt;b&gt;\" "
                                "check=\"1\">\r\n"
                                "<fileName>a.rtf</fileName>\r\n"
                                "<align>0</align>\r\n"
                                "<yOffset>9</yOffset>\r\n"
                                "</Program>\r\n"
                                "<Program type=\"12\" name=\"x\">\r\n"
                                "<fileName>/home/u/a&amp;b &lt;1&gt; \"q\".bmp</fileName>\r\n"
                                "</Program>\r\n"
                                "<Empty/>\r\n"
                                "</Records>\r\n";
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.xml"));
    ASSERT_TRUE(doc.saveFile(file));
    EXPECT_EQ(readAll(file), expected);

    // Reading walks forward: each findNextChild searches after the current child, among the
    // children of the entered element.
    XmlDocument read;
    ASSERT_TRUE(read.loadFile(file));
    ASSERT_TRUE(read.findNextChild(QStringLiteral("Program")));
    ASSERT_TRUE(read.enterChild());
    EXPECT_EQ(read.attribute(QStringLiteral("name")), name);
    ASSERT_TRUE(read.findNextChild(QStringLiteral("yOffset")));
    EXPECT_EQ(read.childText(), QStringLiteral("9"));
    ASSERT_TRUE(read.leaveElement());
    ASSERT_TRUE(read.findNextChild(QStringLiteral("Program")));
    ASSERT_TRUE(read.enterChild());
    EXPECT_EQ(read.attribute(QStringLiteral("type")), QStringLiteral("12"));
    ASSERT_TRUE(read.findNextChild(QStringLiteral("fileName")));
    EXPECT_EQ(read.childText(), path);
    ASSERT_TRUE(read.leaveElement());
    // No Program follows the second one, and the failed search still leaves Empty to be found
    // next.
    EXPECT_FALSE(read.findNextChild(QStringLiteral("Program")));
    EXPECT_TRUE(read.findNextChild(QStringLiteral("Empty")));
}

// Text written by other tools: new children still go on lines of their own, attributes keep
// their quotes, a bare attribute gets a value.
TEST(XmlBuild, EditsFitIntoForeignText) {
    struct Case {
        const char* name;
        QString before;
        std::function<void(XmlDocument&)> edit;
        QString after;
    };
    const Case cases[] = {
        {"child after an indented child", QStringLiteral("<r>\n  <a/>\n</r>\n"),
         [](XmlDocument& d) {
             // The new child goes on a new line after a's line, without a's indent, and ends with
             // CRLF while the lines already there keep their bare \n.
             d.findNextChild(QStringLiteral("a"));
             d.appendChild(QStringLiteral("b"), QStringLiteral("1"));
         },
         QStringLiteral("<r>\n  <a/>\n<b>1</b>\r\n</r>\n")},
        {"first child of an element with an end tag", QStringLiteral("<r><a></a></r>"),
         [](XmlDocument& d) {
             // Entering an element that has an end tag puts a line break after its start tag,
             // before the first child.
             d.findNextChild(QStringLiteral("a"));
             d.enterChild();
             d.appendChild(QStringLiteral("c"));
         },
         QStringLiteral("<r><a>\r\n<c/>\r\n</a></r>")},
        {"empty form with a doubled slash", QStringLiteral("<r//>"),
         [](XmlDocument& d) {
             // The short form <r//> is opened into a start tag and an end tag so it can take the
             // child.
             d.findNextChild(QStringLiteral("none")); // the root becomes the main element
             d.appendChild(QStringLiteral("c"));
         },
         QStringLiteral("<r>\r\n<c/>\r\n</r>")},
        {"attribute in single quotes replaced", QStringLiteral("<r><a k='old' j=\"2\"/></r>"),
         [](XmlDocument& d) {
             d.findNextChild(QStringLiteral("a"));
             // The single quotes are kept and the value is escaped, with ' as &apos;, while the
             // other attribute is left untouched.
             d.setChildAttribute(QStringLiteral("k"), QStringLiteral("n&'"));
         },
         QStringLiteral("<r><a k='n&amp;&apos;' j=\"2\"/></r>")},
        {"bare attribute and a new one", QStringLiteral("<r><a flag>t</a></r>"),
         [](XmlDocument& d) {
             d.findNextChild(QStringLiteral("a"));
             // The bare attribute gets a value in double quotes, and the new attribute is added
             // after it.
             d.setChildAttribute(QStringLiteral("flag"), QStringLiteral("1"));
             d.setChildAttribute(QStringLiteral("n"), QStringLiteral("2"));
         },
         QStringLiteral("<r><a flag=\"1\" n=\"2\">t</a></r>")},
        {"second root after the main element", QStringLiteral("<?xml version=\"1.0\"?><r/>\r\n<!-- end -->"),
         [](XmlDocument& d) {
             // appendRoot puts a second root after the line of the main element and before the
             // trailing comment, and appendChild then adds to that new root.
             d.findNextChild(QStringLiteral("none")); // the root becomes the main element
             d.appendRoot(QStringLiteral("s"));
             d.appendChild(QStringLiteral("c"));
         },
         QStringLiteral("<?xml version=\"1.0\"?><r/>\r\n<s>\r\n<c/>\r\n</s>\r\n<!-- end -->")},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        doc.setText(c.before);
        c.edit(doc);
        EXPECT_EQ(doc.text(), c.after) << c.name;
    }
}

// Without the position an operation needs, or with a name that would break the markup,
// nothing is written.
TEST(XmlBuild, OperationsWithoutTheirPositionChangeNothing) {
    XmlDocument doc;
    doc.setText(kDeclaration);
    // With only a declaration there is no root, so every operation that needs a current element or
    // child fails.
    EXPECT_FALSE(doc.appendChild(QStringLiteral("a")));
    EXPECT_FALSE(doc.setChildAttribute(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_FALSE(doc.enterChild());
    EXPECT_FALSE(doc.leaveElement());
    // A name with a space, an empty name, one with > and one with = and quotes are all refused,
    // since each would break the markup.
    EXPECT_FALSE(doc.appendRoot(QStringLiteral("a b")));
    EXPECT_FALSE(doc.appendRoot(QString()));
    ASSERT_TRUE(doc.appendRoot(QStringLiteral("r")));
    EXPECT_FALSE(doc.appendChild(QStringLiteral("x>")));
    // Entering needs a current child, and the root has none yet.
    EXPECT_FALSE(doc.enterChild()); // no child yet
    ASSERT_TRUE(doc.appendChild(QStringLiteral("a")));
    EXPECT_FALSE(doc.setChildAttribute(QStringLiteral("k=\"1\""), QStringLiteral("v")));
    // The text holds only the root and the one child that succeeded.
    EXPECT_EQ(doc.text(), kDeclaration + QStringLiteral("<r>\r\n<a/>\r\n</r>\r\n"));
}
