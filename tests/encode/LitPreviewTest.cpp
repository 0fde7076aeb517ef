/*
 * Checks that LivePreview draws the same LEDs the card lights. It writes an RTF with two 'H's in
 * each of five colours and encodes it for colour modes 0, 1 and 2. It then reads the stream back
 * with StreamPages and compares the preview image of the same text, pixel for pixel, against the
 * planes lit on the first page. Colours are given as 0xBBGGRR, as their comments show.
 */
#include "app/LivePreview.h"
#include "encode/ProgramEncoder.h"
#include "encode/StreamPages.h"
#include "program/ProgramItem.h"
#include "richtext/RichTextWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The preview shows what the card lights: a colour the screen lacks, or one too dim for the card's
// threshold, is dark in both.
TEST(LitPreview, ThePreviewIsTheCardsFirstPageOnEveryColourMode) {
    RichText text;
    // 0xC8 is 200, below the 224 at which PageWriterTest shows a channel lighting.
    const std::uint32_t colours[] = {0xFF0000 /* blue */, 0x0000FF /* red */, 0x00FF00 /* green */,
                                     0x0000C8 /* a red below the threshold */, 0x00FFFF /* yellow */};
    for (const std::uint32_t colour : colours) {
        for (int i = 0; i < 2; ++i) {
            CharFormat format;
            format.faceName = QStringLiteral("DejaVu Sans");
            format.color = colour;
            // text and formats run in parallel: one CharFormat for each character appended.
            text.text.append(u'H');
            text.formats.push_back(format);
        }
    }
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RichTextWriter::toRtf(text));
    file.close();
    ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
    item.textDetail()->fileName = QStringLiteral("t.rtf");

    LivePreview preview;
    ProgramEncoder encoder(dir.path());
    for (const int rgb : {0, 1, 2}) {
        // The mode number goes straight into SendGeometry::rgb, so modes 0, 1 and 2 have one, two
        // and three planes.
        const SendGeometry geometry{static_cast<std::uint8_t>(rgb), 16, 64};
        ASSERT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{item}, geometry).ok());
        // Parses the encoder's stream back into pages for this geometry. The first two arguments
        // of lit select the first record and its first page.
        const auto pages = StreamPages::read(encoder.stream(), geometry);
        ASSERT_TRUE(pages.has_value());
        preview.setColourMode(rgb);
        const QImage shown =
            preview.drawText(text, TextAttributes{}, QSize(64, 16), CharFormat::kDefaultAutoColor);
        int lit = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                const std::uint8_t leds = pages->lit(0, 0, x, y);
                // A lit plane is shown as that channel at full strength and an unlit one as zero,
                // so a below-threshold red must be black in the preview too.
                const QRgb expected =
                    qRgb(leds & StreamPages::kRed ? 255 : 0, leds & StreamPages::kGreen ? 255 : 0,
                         leds & StreamPages::kBlue ? 255 : 0);
                ASSERT_EQ(shown.pixel(x, y), expected) << "rgb " << rgb << " at " << x << "," << y;
                lit += leds != 0 ? 1 : 0;
            }
        }
        // Guards against a pass where both the card and the preview are entirely dark.
        EXPECT_GT(lit, 0) << rgb;
    }
}
