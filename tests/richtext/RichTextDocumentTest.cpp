#include "richtext/RichTextDocument.h"
#include "RichTextSamples.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

TEST(RichTextDocument, RoundTripKeepsEverything) {
    for (const Sample& sample : samples()) {
        QTextDocument document;
        // Every sample must come back run for run, so any format dropped or merged on the way in
        // or out shows here.
        RichTextDocument::toDocument(fromRuns(sample.runs), document);
        EXPECT_EQ(runsOf(RichTextDocument::fromDocument(document)), sample.runs) << sample.name;
    }
}

TEST(RichTextDocument, OneBlockPerParagraphWithCharacterFormats) {
    QTextDocument document;
    const CharFormat red =
        format(QStringLiteral("DejaVu Sans"), 250, 0x0000FF, {.bold = true, .underline = true});
    // The \r inside the run splits it into two blocks.
    RichTextDocument::toDocument(fromRuns({{QStringLiteral("ab\rc"), red}}), document);
    ASSERT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.firstBlock().text(), QStringLiteral("ab"));
    EXPECT_EQ(document.lastBlock().text(), QStringLiteral("c"));

    QTextCursor cursor(document.firstBlock());
    // charFormat reports the character before the cursor. Stepping past the first character reads
    // that character's format and not the block's.
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat shown = cursor.charFormat();
    EXPECT_EQ(shown.fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Sans")});
    // 250 twips divided by 20 is 12.5 points.
    EXPECT_DOUBLE_EQ(shown.fontPointSize(), 12.5);
    EXPECT_EQ(shown.fontWeight(), QFont::Bold);
    EXPECT_FALSE(shown.fontItalic());
    EXPECT_TRUE(shown.fontUnderline());
    // The stored 0x0000FF keeps red in its low byte, so it shows as pure red.
    EXPECT_EQ(shown.foreground().color(), QColor(255, 0, 0));

    // Loading another document replaces this one.
    RichTextDocument::toDocument(fromRuns({{QStringLiteral("x"), red}}), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("x"));
}

TEST(RichTextDocument, TypedTextTakesTheDefaultFont) {
    // What the editor holds before any format is applied, and in pixel sizes.
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(16);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("ab"));
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("c"), italic);
    cursor.insertBlock();

    // 16 pixels come out as 240 twips, that is 12 points at three quarters of a point per pixel.
    // No foreground was set, so the colour stays automatic. The closing block break is appended to
    // the last run as \r.
    const std::vector<FormatRun> expected{
        {QStringLiteral("ab"), format(QStringLiteral("DejaVu Serif"), 240, kAutomatic)},
        {QStringLiteral("c\r"), format(QStringLiteral("DejaVu Serif"), 240, kAutomatic, {.italic = true})},
    };
    EXPECT_EQ(runsOf(RichTextDocument::fromDocument(document)), expected);
}

TEST(RichTextDocument, BlockBreaksOfTheEditorBecomeParagraphMarks) {
    QTextDocument document;
    const CharFormat arial = format(QStringLiteral("Arial"), 240, 0);
    // Both \n and U+2029 come back as \r paragraph marks.
    RichTextDocument::toDocument(fromRuns({{QStringLiteral("a\nb\u2029c"), arial}}), document);
    EXPECT_EQ(runsOf(RichTextDocument::fromDocument(document)),
              (std::vector<FormatRun>{{QStringLiteral("a\rb\rc"), arial}}));
}

// A size the editor holds can be far past anything a file asks for; it is taken at the largest.
TEST(RichTextDocument, HugeSizesAreTakenAtTheLargestAFileCanHold) {
    QFont points(QStringLiteral("DejaVu Sans"));
    points.setPointSizeF(1e12);
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(std::numeric_limits<int>::max() / 2);
    for (const QFont& font : {points, pixels}) {
        QTextCharFormat format;
        format.setFont(font);
        // 327670 twips is 32767 half-points, the top of what RTF's size word can state, and both
        // fonts land there.
        EXPECT_EQ(RichTextDocument::fromCharFormat(format, font).heightTwips, 327670);
    }
}
