/*
 * Tests image items through ProgramEncoder. Each record is a 10-byte header followed by its pages.
 * The fixture saves pictures into a temporary folder, encodes a single item and hands back the
 * encoder's stream. The tests cover how wide pictures split across pages and how effect 2 reverses
 * them, that pictures are cropped rather than scaled, and colour filtering on a red-only screen.
 * They also check that unreadable or hostile files give a header with no pages, that oversize
 * pictures are refused from their header alone, and how transparency and relative paths are
 * handled.
 */
#include "GifWriter.h"
#include "PageView.h"
#include "encode/PictureLoader.h"
#include "encode/ProgramEncoder.h"
#include "encode/RecordHeader.h"
#include "program/ProgramFile.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

ProgramItem imageItem(const QString& path, int effect = 0) {
    ProgramItem item = ProgramItem::withDefaults(ItemType::Image);
    *item.fileName() = path;
    item.effect = effect;
    return item;
}

// Rows [top, bottom) of the picture in one colour.
void paintRows(QImage& image, int top, int bottom, QRgb colour) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour);
}

// A BMP header for a 24-bit picture of any claimed size, followed by a few bytes of pixels.
QByteArray bmpHeader(qint32 width, qint32 height) {
    // A 14-byte file header plus a 40-byte info header. put32 writes little-endian. The fields set
    // are file size (2), pixel offset (10), header size (14), width (18), height (22), planes (26)
    // and bits per pixel (28).
    QByteArray b(54, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + 64);
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    b[26] = 1;
    b[28] = 24;
    // Only 64 bytes of pixels follow, whatever size the header claims.
    return b + QByteArray(64, '\x7F');
}

class PictureItemTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QImage& image) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    const std::vector<std::uint8_t>& encode(const ProgramItem& item, const SendGeometry& g) {
        const EncodeResult result = encoder.encodeProgram(std::vector<ProgramItem>{item}, g);
        EXPECT_TRUE(result.ok());
        // The reference points to the encoder's own stream, so the next encode replaces what it
        // refers to.
        return encoder.stream();
    }

    QTemporaryDir dir;
    ProgramEncoder encoder;
};

} // namespace

TEST_F(PictureItemTest, WidePictureFillsPagesFromTheLeftAndEffectTwoReversesThem) {
    QImage picture(128, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 64; x < 128; ++x)
            picture.setPixel(x, y, qRgb(0, 255, 0));
    const QString path = write(QStringLiteral("wide.bmp"), picture);
    const SendGeometry g{1, 16, 64};

    for (const int effect : {0, 2}) {
        SCOPED_TRACE(effect);
        const auto& s = encode(imageItem(path, effect), g);
        // rgb 1 has two planes of 16 × 8 bytes, so each page is 256 bytes, and 128 columns make
        // two pages.
        ASSERT_EQ(s.size(), 10u + 2u * 256u);
        // Byte 0 is the item type (1 for a picture) and bytes 6 and 7 are the little-endian page
        // count.
        EXPECT_EQ(s[0], 1);
        EXPECT_EQ(s[6], 2);
        // With effect 2 the left half of the picture, which is red (colour 1), goes to the second
        // page.
        const int leftPage = effect == 2 ? 1 : 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(PageView(s, g, 0, leftPage).colour(x, y), 1) << x << "," << y;
                ASSERT_EQ(PageView(s, g, 0, 1 - leftPage).colour(x, y), 2) << x << "," << y;
            }
        }
    }
}

TEST_F(PictureItemTest, PicturesAreTakenPixelForPixelWithoutScaling) {
    struct Case {
        int height;
        int litRows;
    };
    const SendGeometry g{1, 16, 64};
    // A 20-row picture loses rows 16 to 19. An 8-row picture leaves rows 8 to 15 dark.
    for (const Case c : {Case{20, 16}, Case{8, 8}, Case{16, 16}}) {
        SCOPED_TRACE(c.height);
        // Red rows, and green ones from row 16 on that the screen never shows.
        QImage picture(64, c.height, QImage::Format_RGB32);
        paintRows(picture, 0, std::min(16, c.height), qRgb(255, 0, 0));
        paintRows(picture, std::min(16, c.height), c.height, qRgb(0, 255, 0));
        const auto& s = encode(imageItem(write(QStringLiteral("p.bmp"), picture)), g);
        ASSERT_EQ(s.size(), 10u + 256u);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(PageView(s, g, 0, 0).colour(x, y), y < c.litRows ? 1 : 0) << x << "," << y;
    }
}

TEST_F(PictureItemTest, PictureColoursARedOnlyScreenCannotShowStayDark) {
    QImage picture(8, 2, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    picture.setPixel(3, 1, qRgb(255, 0, 0));
    // One plane of 8 columns means one byte per row. Row 0 is all white, which a red-only screen
    // cannot show, so it stays 0x00. The red pixel at column 3 of row 1 is bit 0x80 >> 3, which is
    // 0x10.
    const SendGeometry g{0, 2, 8};
    const auto& s = encode(imageItem(write(QStringLiteral("white.bmp"), picture)), g);
    ASSERT_EQ(s.size(), 12u);
    EXPECT_EQ(s[10], 0x00);
    EXPECT_EQ(s[11], 0x10);
}

TEST_F(PictureItemTest, UnreadableAndHostileFilesGiveARecordWithoutPages) {
    QByteArray truncated;
    {
        QImage picture(64, 16, QImage::Format_RGB32);
        picture.fill(qRgb(255, 0, 0));
        QFile file(write(QStringLiteral("full.bmp"), picture));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The first 40 bytes of a saved BMP stop before its pixels and even before its headers are
        // complete.
        truncated = file.read(40);
    }
    const QString paths[] = {
        dir.filePath(QStringLiteral("missing.bmp")),
        writeBytes(QStringLiteral("empty.bmp"), QByteArray()),
        writeBytes(QStringLiteral("noise.bmp"), QByteArray(300, '\x55')),
        writeBytes(QStringLiteral("cut.bmp"), truncated),
        // 60,000 x 60,000 pixels would take 14 GB decoded.
        writeBytes(QStringLiteral("huge.bmp"), bmpHeader(60000, 60000)),
        writeBytes(QStringLiteral("negative.bmp"), bmpHeader(-5, 16)),
        QString(),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        ProgramItem item = imageItem(path);
        item.borderColor = 4;
        const auto& s = encode(item, {2, 16, 64});
        // Header order: type, effect, speed, stay, border, more-records flag, two bytes of page
        // count, border colour, border speed. The page count is zero, and border colour 4 is kept.
        EXPECT_EQ(s, (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0, 0, 0, 4, 3}));
    }
    // The loader itself gives a null image for the huge header, rather than trying to decode it.
    EXPECT_TRUE(PictureLoader(dir.filePath(QStringLiteral("huge.bmp"))).read(16).isNull());
}

TEST_F(PictureItemTest, PictureTooLargeForTheCardIsRefusedFromItsHeader) {
    // 1,000 screens wide: the header alone tells that the record cannot fit; its pixels are
    // missing, so decoding it would give no pages at all.
    const QString path = writeBytes(QStringLiteral("long.bmp"), bmpHeader(384 * 1000, 16));
    const EncodeResult result =
        encoder.encodeProgram(std::vector<ProgramItem>{imageItem(path)}, {2, 16, 384});
    // The refused size still counts the whole record: 10 bytes plus 1000 pages of 2304 bytes for
    // three planes at 16 × 384.
    EXPECT_EQ(result, (EncodeResult{EncodeStatus::TooLarge, 10u + 1000u * 2304u}));
}

namespace {

// A 32-bit bottom-up BMP with a BITMAPV5HEADER and an alpha mask, as image editors write
// pictures with transparency. Pixels are ARGB, row 0 at the top.
QByteArray bmp32WithAlpha(const QImage& argb) {
    // The pixel data starts after the 14-byte file header and the 124-byte V5 header. Offset 30 is
    // the compression, 34 the image size, and 54 to 66 the red, green, blue and alpha masks. Each
    // QRgb is written low byte first, which puts the bytes in the order the masks expect.
    const int w = argb.width(), h = argb.height();
    const quint32 pixelsAt = 14 + 124;
    QByteArray b(int(pixelsAt), '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, pixelsAt + quint32(w * h * 4));
    put32(10, pixelsAt);
    put32(14, 124);
    put32(18, quint32(w));
    put32(22, quint32(h));
    b[26] = 1;
    b[28] = 32;
    put32(30, 3); // BI_BITFIELDS
    put32(34, quint32(w * h * 4));
    put32(54, 0x00FF0000);
    put32(58, 0x0000FF00);
    put32(62, 0x000000FF);
    put32(66, 0xFF000000);
    put32(70, 0x73524742); // sRGB
    // A positive height means bottom-up, so the last row is written first.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = argb.pixel(x, y);
            for (int i = 0; i < 4; ++i)
                b.append(char((p >> (8 * i)) & 0xFF));
        }
    return b;
}

} // namespace

// A transparent pixel is no light, in a 32-bit BMP and a PNG as in a GIF; a half transparent one
// is its colour over black.
TEST_F(PictureItemTest, TransparentPixelsStayDark) {
    QImage picture(64, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 0, 0, 255));
    for (int y = 0; y < 16; ++y) {
        for (int x = 32; x < 48; ++x)
            picture.setPixel(x, y, qRgba(255, 0, 0, 0));
        for (int x = 48; x < 64; ++x)
            picture.setPixel(x, y, qRgba(255, 255, 0, 128)); // over black: below the threshold
    }
    const QString png = dir.filePath(QStringLiteral("alpha.png"));
    ASSERT_TRUE(picture.save(png, "PNG"));
    const SendGeometry g{1, 16, 64};
    // Both the BMP and the PNG must light only the fully opaque red columns 0 to 31.
    for (const QString& path : {writeBytes(QStringLiteral("alpha.bmp"), bmp32WithAlpha(picture)), png}) {
        SCOPED_TRACE(path.toStdString());
        const auto& s = encode(imageItem(path), g);
        ASSERT_EQ(s.size(), 10u + 256u);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(PageView(s, g, 0, 0).colour(x, y), x < 32 ? 1 : 0) << x << "," << y;
    }
}

// A program read from its file finds relative picture and animation paths beside that file,
// whatever the working directory, exactly as it finds the same files named absolutely; bare
// items keep reading them from the working directory, where they are not.
TEST_F(PictureItemTest, RelativePathsAreTakenFromTheProgramsFolder) {
    // The picture sits in signs/pics, the animation in signs and the program in signs/menu.xml, so
    // each path is relative to the program's folder.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("signs/pics")));
    QImage red(24, 16, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(dir.filePath(QStringLiteral("signs/pics/logo.bmp")), "BMP"));
    GifWriter gif(QSize(8, 8));
    for (int i = 0; i < 3; ++i)
        gif.addFrame(red.copy(0, 0, 8, 8));
    ASSERT_TRUE(gif.save(dir.filePath(QStringLiteral("signs/anim.gif"))));

    ProgramList written;
    written.createItem(ItemType::Image, QStringLiteral("pics/logo.bmp"));
    written.createItem(ItemType::Animation, QStringLiteral("anim.gif"));
    const QString file = dir.filePath(QStringLiteral("signs/menu.xml"));
    ASSERT_TRUE(saveProgram(file, written));
    ProgramList program;
    ASSERT_TRUE(loadProgram(file, program));

    // One plane of 16 × 16 with 2 bytes per row makes a 32-byte page.
    const SendGeometry g{.rgb = 0, .height = 16, .width = 16};
    ASSERT_TRUE(encoder.encodeProgram(program, g).ok());
    const std::vector<std::uint8_t> relative = encoder.stream();
    // 24 columns of picture need two 16-column pages. The 8 × 8 animation gives one page per
    // frame.
    EXPECT_EQ(relative.size(), 10u + 2 * 32 + 10 + 3 * 32) << "two pages of picture, three frames";

    // Copying into a plain vector of items drops the program's file location. Only absolute paths
    // keep these items pointing at the same files.
    std::vector<ProgramItem> absolute(program.begin(), program.end());
    *absolute[0].fileName() = dir.filePath(QStringLiteral("signs/pics/logo.bmp"));
    *absolute[1].fileName() = dir.filePath(QStringLiteral("signs/anim.gif"));
    ASSERT_TRUE(encoder.encodeProgram(absolute, g).ok());
    EXPECT_EQ(encoder.stream(), relative);

    // This copy still carries the relative names. Without the program's folder they resolve
    // against the working directory, so each item gives a bare 10-byte header.
    const std::vector<ProgramItem> bare(program.begin(), program.end());
    ASSERT_TRUE(encoder.encodeProgram(bare, g).ok());
    EXPECT_EQ(encoder.stream().size(), 2 * RecordHeader::kSize);
}
