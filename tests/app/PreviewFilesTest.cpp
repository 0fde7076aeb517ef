#include "app/PreviewFiles.h"
#include "richtext/RichTextReader.h"
#include "richtext/RichTextWriter.h"
#include "text/FontCache.h"
#include "text/PreviewRenderer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr QSize kScreen(64, 16);

RichText sample(bool autoColor) {
    CharFormat format;
    format.faceName = QStringLiteral("DejaVu Sans");
    format.heightTwips = 241; // not a whole half-point: the file keeps half-points only
    format.underline = true;
    format.color = 0xFF8000;
    format.autoColor = autoColor;
    return RichText{QStringLiteral("Ab\u4E2D"), {format, format, format}};
}

// What the card will draw from the item's own file: the text after a trip through rich text.
QImage cardView(const RichText& text, std::uint32_t autoColor) {
    FontCache fonts;
    TextAttributes attributes;
    attributes.align = 1;
    return PreviewRenderer(fonts).renderPreview(RichTextReader::read(RichTextWriter::toRtf(text)), attributes,
                                                kScreen, autoColor);
}

TEST(PreviewFiles, ShowsTheTextAsItsFileGivesItAndLeavesBothFilesBehind) {
    QTemporaryDir dir;
    PreviewFiles files(dir.path() + u'/');
    TextAttributes attributes;
    attributes.align = 1;
    for (const bool autoColor : {false, true}) {
        const RichText text = sample(autoColor);
        const QImage shown = files.refreshText(text, attributes, kScreen, 0x00FF00);
        EXPECT_EQ(shown, cardView(text, 0x00FF00)) << "automatic colour " << autoColor;
        EXPECT_EQ(QImage(files.picturePath()).convertToFormat(QImage::Format_RGB32), shown);
        RichTextReader reader;
        ASSERT_TRUE(reader.load(files.richTextPath()));
        EXPECT_EQ(reader.document().text, text.text);
    }

    const QImage black = files.refreshBlack(QSize(36, 12));
    EXPECT_EQ(black.size(), QSize(36, 12));
    QImage expected(36, 12, QImage::Format_RGB32);
    expected.fill(qRgb(0, 0, 0));
    EXPECT_EQ(black, expected);
    EXPECT_EQ(QImage(files.picturePath()).convertToFormat(QImage::Format_RGB32), expected);
}

// A folder that takes no files (here the names are taken by folders) still shows the text being
// edited, never an older one or nothing.
TEST(PreviewFiles, WithoutItsFilesThePictureIsStillTheTextBeingEdited) {
    QTemporaryDir dir;
    PreviewFiles files(dir.path() + u'/');
    TextAttributes attributes;
    attributes.align = 1;
    files.refreshText(sample(false), attributes, kScreen, 0x0000FF);
    QDir(dir.path()).remove(QStringLiteral("test.rtf"));
    QDir(dir.path()).remove(QStringLiteral("test.bmp"));
    QDir(dir.path()).mkdir(QStringLiteral("test.rtf"));
    QDir(dir.path()).mkdir(QStringLiteral("test.bmp"));

    RichText other = sample(false);
    other.text = QStringLiteral("XYZ");
    EXPECT_EQ(files.refreshText(other, attributes, kScreen, 0x0000FF), cardView(other, 0x0000FF));
    EXPECT_EQ(files.refreshBlack(kScreen).size(), kScreen);
}

} // namespace
