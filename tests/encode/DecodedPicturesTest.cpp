// The file check hands what it decoded to the encoder of the same compile: the stream is the one
// the encoder makes on its own, and a picture taller than the screen is reported with the rows
// it loses.
#include "encode/DecodedPictures.h"
#include "GifWriter.h"
#include "encode/ItemFileCheck.h"
#include "encode/ProgramEncoder.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage stripes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
    return image;
}

class DecodedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(stripes(80, 40).save(dir.filePath(QStringLiteral("tall.bmp")), "BMP"));
        ASSERT_TRUE(stripes(30, 10).save(dir.filePath(QStringLiteral("short.bmp")), "BMP"));
        GifWriter gif(QSize(20, 12));
        for (int k = 0; k < 4; ++k)
            gif.addFrame(stripes(20, 12).copy(k, 0, 20, 12));
        gif.save(dir.filePath(QStringLiteral("frames.gif")));
        const auto add = [this](ItemType type, const QString& name) {
            ProgramItem item = ProgramItem::withDefaults(type);
            if (QString* file = item.fileName())
                *file = dir.filePath(name);
            program.insertItem(program.items().size(), item);
        };
        add(ItemType::Image, QStringLiteral("tall.bmp"));
        add(ItemType::Animation, QStringLiteral("frames.gif"));
        add(ItemType::Image, QStringLiteral("short.bmp"));
        add(ItemType::Time, {});
        add(ItemType::Image, QStringLiteral("tall.bmp")); // the same file again
        add(ItemType::Animation, QStringLiteral("frames.gif"));
    }

    QTemporaryDir dir;
    ProgramList program;
};

TEST_F(DecodedPicturesTest, TheCheckedPicturesCompileAsFreshlyDecodedOnes) {
    for (const SendGeometry geometry : {SendGeometry{2, 16, 64}, SendGeometry{0, 12, 36}}) {
        ProgramEncoder fresh;
        ASSERT_TRUE(fresh.encodeProgram(program, geometry).ok());

        DecodedPictures decoded;
        ASSERT_EQ(ItemFileCheck::firstPictureProblem(program, &decoded), QString());
        ASSERT_TRUE(decoded.picture(dir.filePath(QStringLiteral("tall.bmp"))));
        ASSERT_TRUE(decoded.hasAnimation(dir.filePath(QStringLiteral("frames.gif"))));
        ProgramEncoder shared;
        shared.usePictures(&decoded);
        ASSERT_TRUE(shared.encodeProgram(program, geometry).ok());
        EXPECT_EQ(shared.stream(), fresh.stream()) << geometry.height;
        // The animation's reader served one item; the picture serves every item showing it.
        EXPECT_FALSE(decoded.hasAnimation(dir.filePath(QStringLiteral("frames.gif"))));
        EXPECT_TRUE(decoded.picture(dir.filePath(QStringLiteral("tall.bmp"))));
    }
}

// Every item showing a picture taller than the screen is reported with the rows cut off below,
// whoever decoded it; an animation's frames are squeezed to the screen, so they lose none.
TEST_F(DecodedPicturesTest, PicturesTallerThanTheScreenAreReportedWithTheRowsTheyLose) {
    DecodedPictures decoded;
    ASSERT_EQ(ItemFileCheck::firstPictureProblem(program, &decoded), QString());
    for (DecodedPictures* pictures : {static_cast<DecodedPictures*>(nullptr), &decoded}) {
        ProgramEncoder encoder;
        encoder.usePictures(pictures);
        ASSERT_TRUE(encoder.encodeProgram(program, SendGeometry{2, 16, 64}).ok());
        const auto& cut = encoder.cutPictures();
        ASSERT_EQ(cut.size(), 2u);
        for (std::size_t i = 0; i < cut.size(); ++i) {
            EXPECT_EQ(cut[i].item, i == 0 ? 0u : 4u);
            EXPECT_EQ(cut[i].rows, 40);
            EXPECT_EQ(cut[i].rowsLost, 24);
        }
        ASSERT_TRUE(encoder.encodeProgram(program, SendGeometry{2, 40, 64}).ok());
        EXPECT_TRUE(encoder.cutPictures().empty());
    }
}

} // namespace
