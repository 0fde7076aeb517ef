// Pasting into the text box: rich content keeps only what the sign can show; Ctrl+Shift+V pastes
// the bare text in the format the caret types with.
#include "PanelFixture.h"

#include "richtext/PasteFilter.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QToolButton>

namespace {

// The face the pasting tests expect to survive: the filter test passes it as the only allowed
// face, and the panel tests expect the 'Big' span to keep it.
const QString kMono = QStringLiteral("DejaVu Sans Mono");

// What a browser puts on the clipboard: faces, huge sizes, a colour, a link, a table, a picture.
const char* const kBrowserHtml =
    "<html><body>"
    "<p><span style=\"font-family:'DejaVu Sans Mono'; font-size:200pt; color:#00ff00\">Big</span> "
    "<b>bold</b> <a href=\"https://example.org\">link</a></p>"
    "<table border=1><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr></table>"
    "<p><img src=\"photo.png\" width=\"300\" height=\"200\">after "
    "<span style=\"font-family:'Some Office Face'; font-size:96px; background:yellow\">odd</span></p>"
    "</body></html>";

// HTML is set only when given, so an empty html leaves a plain-text-only clipboard; the clipboard
// takes ownership of the QMimeData it is handed.
void putOnClipboard(const QString& html, const QString& plain) {
    auto* data = new QMimeData;
    if (!html.isEmpty())
        data->setHtml(html);
    data->setText(plain);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Returns the format of the word's first character; a missing word records a failure and falls
// back to the format at index 0 so the test goes on.
const CharFormat& formatOf(const RichText& text, const QString& word) {
    const qsizetype at = text.text.indexOf(word);
    EXPECT_GE(at, 0) << word.toStdString();
    return text.formats[static_cast<std::size_t>(std::max<qsizetype>(at, 0))];
}

using Paste = PanelTest;

TEST_F(Paste, RichContentKeepsOnlyWhatTheSignCanShow) {
    auto panel = makePanel();
    ProgramItem item = textItem(QStringLiteral("t.rtf"));
    panel->showPanel(item);
    RichTextBox* box = panel->textControls()->box();
    // The caret is placed between the brackets, so the expected text must keep "[" and "]" around
    // what was pasted, and the typing format is the one at that caret.
    QTest::keyClicks(box, QStringLiteral("[]"));
    QTest::keyClick(box, Qt::Key_Left);
    const CharFormat typing = box->typingFormat();
    // The plain text differs from the HTML so the expected result shows that a rich paste reads
    // the HTML, not the text.
    putOnClipboard(QString::fromLatin1(kBrowserHtml), QStringLiteral("unused"));
    // Created before the paste, so only refreshes caused by the paste are counted.
    QSignalSpy refreshed(panel.get(), &ItemPropertyPanel::previewRefreshed);

    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);

    const RichText pasted = box->richText();
    // Table rows become lines with their cells joined by spaces, paragraphs end in \r, and the
    // picture leaves no character.
    EXPECT_EQ(pasted.text, QStringLiteral("[Big bold link\ra1 b1\ra2 b2\rafter odd]"));
    EXPECT_FALSE(pasted.text.contains(QChar::ObjectReplacementCharacter)) << "no picture";
    for (const CharFormat& f : pasted.formats) {
        // The 200pt span comes back at 320 twips, the top of the range checked here, rather than
        // being rejected.
        EXPECT_GE(f.heightTwips, 180);
        EXPECT_LE(f.heightTwips, 320) << "a size of the list";
    }
    EXPECT_EQ(formatOf(pasted, QStringLiteral("Big")).faceName, kMono);
    EXPECT_EQ(formatOf(pasted, QStringLiteral("Big")).heightTwips, 320);
    EXPECT_EQ(formatOf(pasted, QStringLiteral("Big")).color, 0x00FF00u);
    EXPECT_TRUE(formatOf(pasted, QStringLiteral("bold")).bold);
    EXPECT_FALSE(formatOf(pasted, QStringLiteral("link")).underline) << "the link is dropped";
    EXPECT_EQ(formatOf(pasted, QStringLiteral("odd")).faceName, typing.faceName) << "a face not in the list";
    EXPECT_EQ(formatOf(pasted, QStringLiteral("a1")).color, typing.color)
        << "black text takes the typing colour";
    // Nothing but blocks of text in the box: no table, no picture.
    const QTextDocument* document = box->document();
    EXPECT_TRUE(document->rootFrame()->childFrames().isEmpty());
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat());
    }
    EXPECT_GE(refreshed.count(), 1) << "a paste is an edit";
}

// A face and italic are chosen first, so the typing format differs from the default and the check
// below shows it was applied.
TEST_F(Paste, ControlShiftVPastesTheBareTextInTheTypingFormat) {
    auto panel = makePanel();
    ProgramItem item = textItem(QStringLiteral("t.rtf"));
    panel->showPanel(item);
    TextItemControls* text = panel->textControls();
    ASSERT_TRUE(pick(text->fontList(), kMono));
    QTest::mouseClick(text->italicButton(), Qt::LeftButton);
    const CharFormat typing = text->box()->typingFormat();
    // The CRLF in the plain text must come back as one \r, and the HTML beside it must be ignored.
    putOnClipboard(QString::fromLatin1(kBrowserHtml), QStringLiteral("one\r\ntwo"));

    QTest::keyClick(text->box(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);

    const RichText pasted = text->box()->richText();
    EXPECT_EQ(pasted.text, QStringLiteral("one\rtwo"));
    // Every character, including the line break, carries the typing format unchanged.
    for (const CharFormat& f : pasted.formats)
        EXPECT_EQ(f, typing);
}

// How the structure of pasted documents becomes lines of text.
TEST_F(Paste, TablesListsAndBreaksBecomeLinesOfText) {
    struct Case {
        const char* name;
        const char* html;
        QString text;
    };
    const Case cases[] = {
        {"merged cell", "<table><tr><td>a</td><td>b</td></tr><tr><td colspan=2>c</td></tr></table>",
         QStringLiteral("a b\rc")},
        {"table in a table", "<table><tr><td>x<table><tr><td>y</td><td>z</td></tr></table></td></tr></table>",
         QStringLiteral("x\ry z")},
        {"empty ends, a line break", "<p></p><p>x<br>y</p><p></p>", QStringLiteral("x\ry")},
        {"a list", "<ul><li>one</li><li>two</li></ul>", QStringLiteral("one\rtwo")},
        {"only a picture", "<img src=\"a.png\">", QString()},
        {"a blank line kept", "<p>x<br><br>y</p>", QStringLiteral("x\r\ry")},
        {"text after a table", "<table><tr><td>a</td></tr></table><p>b</p>", QStringLiteral("a\rb")},
    };
    // Only kMono is allowed, and a default CharFormat stands as the format the caret types with.
    const PasteFilter filter({kMono}, CharFormat());
    for (const Case& c : cases) {
        // A fresh document for each case, so no structure from one case leaks into the next.
        QTextDocument document;
        document.setHtml(QString::fromUtf8(c.html));
        const RichText kept = filter.filter(document);
        EXPECT_EQ(kept.text, c.text) << c.name;
        // One format per character, counting each \r; the picture-only case gives empty text and
        // no formats.
        EXPECT_EQ(kept.formats.size(), static_cast<std::size_t>(kept.text.size())) << c.name;
    }
}

} // namespace
