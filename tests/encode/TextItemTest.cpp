#include "PageView.h"
#include "encode/ProgramEncoder.h"
#include "encode/RichTextItemRenderer.h"
#include "program/ProgramItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

ProgramItem textItem(const QString& fileName, int effect = 0) {
    ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
    item.textDetail()->fileName = fileName;
    item.effect = effect;
    return item;
}

class TextItemTest : public ::testing::Test {
protected:
    void writeRtf(const QString& name, const QByteArray& text) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}"
                   "\\f0\\fs24\\cf1 " +
                   text + "}");
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(TextItemTest, TextsAreDrawnFromTheirFilesInTheDataFolder) {
    writeRtf(QStringLiteral("hello.rtf"), "HELLO WORLD HELLO WORLD");
    const SendGeometry g{2, 16, 64};
    RichTextItemRenderer engine;
    const int width = engine.measure(textItem(QStringLiteral("hello.rtf"), 1),
                                     dir.filePath(QStringLiteral("hello.rtf")), g);
    ASSERT_GT(width, 128);
    const int pages = (width + 63) / 64;

    ProgramEncoder encoder(dir.path());
    std::vector<std::vector<std::uint8_t>> streams;
    for (const int effect : {1, 2}) {
        ASSERT_TRUE(
            encoder.encodeProgram(std::vector<ProgramItem>{textItem(QStringLiteral("hello.rtf"), effect)}, g)
                .ok());
        streams.push_back(encoder.stream());
    }
    const auto& s = streams[0];
    ASSERT_EQ(s.size(), 10u + std::size_t(pages) * 384u);
    EXPECT_EQ(s[6], pages);
    int red = 0;
    for (int page = 0; page < pages; ++page) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                const int colour = PageView(s, g, 0, page).colour(x, y);
                ASSERT_TRUE(colour == 0 || colour == 1) << page << ":" << x << "," << y;
                red += colour;
            }
        }
    }
    EXPECT_GT(red, 100);
    // Effect 2 sends the same pages, last first.
    for (int page = 0; page < pages; ++page) {
        const auto at = s.begin() + 10 + page * 384;
        const auto mirrored = streams[1].begin() + 10 + (pages - 1 - page) * 384;
        EXPECT_TRUE(std::equal(at, at + 384, mirrored)) << page;
    }
}

TEST_F(TextItemTest, HundredThousandCharactersAreTooLargeForAFullColourScreen) {
    writeRtf(QStringLiteral("long.rtf"), QByteArray(100000, 'W'));
    ProgramEncoder encoder(dir.path());
    const EncodeResult result =
        encoder.encodeProgram(std::vector<ProgramItem>{textItem(QStringLiteral("long.rtf"))}, {2, 16, 384});
    EXPECT_EQ(result.status, EncodeStatus::TooLarge);
    EXPECT_GT(result.size, ProgramEncoder::kMaxStreamSize);
}
