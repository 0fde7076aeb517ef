// Which checked items light no LED on the screen compiled for: what both programs warn about.
#include "encode/UnlitItems.h"
#include "FakeTextRenderer.h"
#include "GifWriter.h"
#include "encode/ProgramEncoder.h"
#include "program/ProgramItem.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An RGB32 image of one colour, used for pictures, animation frames and the fake renderer's text.
QImage filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class UnlitItemsTest : public ::testing::Test {
protected:
    // Saves a 20×8 picture of one colour as a BMP in the temporary folder and gives the Image item
    // its full path.
    ProgramItem image(const char* name, QRgb colour) {
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(filled(20, 8, colour).save(path, "BMP"));
        return withFile(ItemType::Image, path);
    }
    // Two identical 8×8 frames, so the file is an animation while every frame has the same colour.
    ProgramItem animation(const char* name, QRgb colour) {
        GifWriter gif(QSize(8, 8));
        gif.addFrame(filled(8, 8, colour));
        gif.addFrame(filled(8, 8, colour));
        const QString path = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(gif.save(path));
        return withFile(ItemType::Animation, path);
    }
    // Registers the picture the fake renderer returns for this file name, so the encoder draws
    // that picture for the text item.
    ProgramItem text(const char* fileName, QRgb colour) {
        texts.setText(QLatin1String(fileName), filled(30, 8, colour));
        ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
        item.textDetail()->fileName = QLatin1String(fileName);
        return item;
    }
    static ProgramItem withFile(ItemType type, const QString& path) {
        ProgramItem item = ProgramItem::withDefaults(type);
        *item.fileName() = path;
        return item;
    }

    QTemporaryDir dir;
    FakeTextRenderer texts;
};

} // namespace

// Pictures lose the colours the screen lacks (white on a red screen), texts and animations light
// whatever has red (or green, or blue where the screen has them); black lights nothing anywhere.
TEST_F(UnlitItemsTest, NamesTheCheckedItemsTheScreenLeavesDark) {
    std::vector<ProgramItem> items{
        image("white.bmp", qRgb(255, 255, 255)),     // 0
        image("black.bmp", qRgb(0, 0, 0)),           // 1: unchecked below
        text("black.rtf", qRgb(0, 0, 0)),            // 2
        ProgramItem::withDefaults(ItemType::Time),   // 3: the sign draws it
        image("red.bmp", qRgb(255, 0, 0)),           // 4
        text("blue.rtf", qRgb(0, 0, 255)),           // 5
        animation("white.gif", qRgb(255, 255, 255)), // 6
        animation("black.gif", qRgb(0, 0, 0)),       // 7
        text("missing.rtf", qRgb(255, 0, 0)),        // 8: no pages at all
        image("yellow.bmp", qRgb(255, 255, 0)),      // 9
        image("dim.bmp", qRgb(223, 223, 223)),       // 10
    };
    // Unchecked, so this black picture must not be named even though it lights nothing.
    items[1].check = false;
    // Renamed to a file that has no registered picture, so the item yields no pages.
    items[8].textDetail()->fileName = QStringLiteral("absent.rtf");

    struct Case {
        std::uint8_t rgb;
        std::vector<std::size_t> unlit;
    };
    // At rgb 0 only red lights, so white, blue, yellow, dim and black items are named. At rgb 1
    // green is added and yellow lights. At rgb 2 blue is added, so the white picture and the blue
    // text light. The dim picture is named in every case, and red is never named.
    const Case cases[] = {
        {0, {0, 2, 5, 7, 8, 9, 10}},
        {1, {0, 2, 5, 7, 8, 10}},
        {2, {2, 7, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rgb));
        const SendGeometry g{.rgb = c.rgb, .height = 8, .width = 16};
        // The pictures have full paths and the texts come from the fake renderer.
        ProgramEncoder encoder(QStringLiteral("/data/"), texts);
        ASSERT_TRUE(encoder.encodeProgram(items, g).ok());
        EXPECT_EQ(unlitItems(items, encoder.stream(), g), c.unlit);
    }
}

TEST_F(UnlitItemsTest, NothingCheckedOrNoStreamNamesNothing) {
    std::vector<ProgramItem> items{text("black.rtf", qRgb(0, 0, 0))};
    const SendGeometry g{.rgb = 0, .height = 8, .width = 16};
    EXPECT_TRUE(unlitItems(items, {}, g).empty()) << "a stream of other items is not read past its end";
    items[0].check = false;
    ProgramEncoder encoder(QStringLiteral("/data/"), texts);
    ASSERT_TRUE(encoder.encodeProgram(items, g).ok());
    // With its only item unchecked nothing is named, though its black text lights nothing.
    EXPECT_TRUE(unlitItems(items, encoder.stream(), g).empty());
}
