/*
 * Tests how ProgramEncoder turns an Animation item backed by a GIF into pages of its stream. Each
 * test writes frames drawn by the helpers into a GIF in a temporary directory, encodes a one-item
 * program for a SendGeometry, and checks the stream's size, a few fixed bytes and each page's
 * pixels through PageView. The sizes follow one pattern: ten header bytes, then per page height
 * times width times (first field plus one) bits, e.g. {0, 16, 64} gives 128 bytes and {2, 16, 64}
 * gives 384.
 */
#include "GifWriter.h"
#include "PageView.h"
#include "encode/AnimationBitmap.h"
#include "encode/ProgramEncoder.h"
#include "program/ProgramItem.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// fileName() gives a pointer to the item's path, assigned through it; effect 2 plays the frames
// last first.
ProgramItem animationItem(const QString& path, int effect = 0) {
    ProgramItem item = ProgramItem::withDefaults(ItemType::Animation);
    *item.fileName() = path;
    item.effect = effect;
    return item;
}

// ARGB32 lets a frame carry transparent pixels, as the composition test needs.
QImage filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Frame k of a count-frame animation lights columns 0 to k in red.
QImage growingBar(int width, int height, int k) {
    // Example: k = 2 lights columns 0, 1 and 2; k past the width lights every column.
    QImage image = filled(width, height, qRgb(0, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x <= k && x < width; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// An 8 x 2 frame showing k in binary: row 0 the low byte, row 1 the high byte, bit 7 leftmost.
QImage numberFrame(int k) {
    // Gives every frame up to 65535 a distinct picture, so page order can be read back: k = 5
    // lights (7, 0) and (5, 0).
    QImage image = filled(8, 2, qRgb(0, 0, 0));
    for (int bit = 0; bit < 16; ++bit)
        if (k & (1 << bit))
            image.setPixel(7 - bit % 8, bit / 8, qRgb(255, 0, 0));
    return image;
}

class AnimationItemTest : public ::testing::Test {
protected:
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; the test then goes on with a path to a file that may be bad.
    QString writeGif(const QString& name, QSize screen, int frames, const std::function<QImage(int)>& frame) {
        GifWriter gif(screen);
        for (int k = 0; k < frames; ++k)
            gif.addFrame(frame(k));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(gif.save(path));
        return path;
    }
    const std::vector<std::uint8_t>& encode(const ProgramItem& item, const SendGeometry& g) {
        EXPECT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{item}, g).ok());
        return encoder.stream();
    }

    QTemporaryDir dir;
    ProgramEncoder encoder;
};

} // namespace

TEST_F(AnimationItemTest, EachFrameIsOnePageAtTheLeftOfItsScreen) {
    const QString path =
        writeGif(QStringLiteral("bar.gif"), {32, 16}, 5, [](int k) { return growingBar(32, 16, k); });
    // The 32-column frames sit at the left of a 64-column screen, so columns 32 to 63 must stay
    // dark.
    const SendGeometry g{0, 16, 64};
    for (const int effect : {0, 2}) {
        SCOPED_TRACE(effect);
        const auto& s = encode(animationItem(path, effect), g);
        ASSERT_EQ(s.size(), 10u + 5u * 128u);
        EXPECT_EQ(s[0], 2);
        EXPECT_EQ(s[3], 6);
        // s[6] holds the page count, 5 here.
        EXPECT_EQ(s[6], 5);
        for (int page = 0; page < 5; ++page) {
            // With effect 2, page 0 shows frame 4, so columns 0 to 4 are lit.
            const int frame = effect == 2 ? 4 - page : page;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x)
                    ASSERT_EQ(PageView(s, g, 0, page).lit(PageView::kRed, x, y), x <= frame)
                        << page << ":" << x;
        }
    }
}

TEST_F(AnimationItemTest, LargerFramesAreSqueezedToTheScreen) {
    // Left half red, right half green, then all blue: squeezed, not cut.
    const QString path = writeGif(QStringLiteral("big.gif"), {128, 32}, 3, [](int k) {
        QImage image = filled(128, 32, qRgb(0, 0, 255));
        if (k < 2)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 128; ++x)
                    image.setPixel(x, y, x < 64 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
        if (k == 1)
            image.setPixel(0, 0, qRgb(255, 255, 255));
        return image;
    });
    const SendGeometry g{2, 16, 64};
    const auto& s = encode(animationItem(path), g);
    ASSERT_EQ(s.size(), 10u + 3u * 384u);
    for (int page = 0; page < 3; ++page) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (x == 31 || x == 32 || (page == 1 && x == 0 && y == 0))
                    continue; // where smoothing blends neighbours
                // Example: on page 0, column 10 reads 1 (red) and column 40 reads 2 (green); page
                // 2 reads 4 (blue) everywhere.
                const int expected = page == 2 ? 4 : x < 32 ? 1 : 2;
                ASSERT_EQ(PageView(s, g, 0, page).colour(x, y), expected) << page << ":" << x << "," << y;
            }
        }
    }

    // A frame taller but narrower than the screen keeps its width.
    const QString tall =
        writeGif(QStringLiteral("tall.gif"), {8, 32}, 1, [](int) { return filled(8, 32, qRgb(255, 0, 0)); });
    const auto& t = encode(animationItem(tall), g);
    // One page of 384 bytes; columns 8 and beyond stay 0, so the narrow frame is not stretched to
    // fill the width.
    ASSERT_EQ(t.size(), 10u + 384u);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(PageView(t, g, 0, 0).colour(x, 15), x < 8 ? 1 : 0) << x;
}

TEST_F(AnimationItemTest, SingleFrameGivesOnePage) {
    const QString path = writeGif(QStringLiteral("one.gif"), {8, 2}, 1, numberFrame);
    // An 8 x 2 one-bit page takes 2 bytes, and frame 0 lights nothing, so both page bytes are 0
    // after a page count of 1.
    const auto& s = encode(animationItem(path), {0, 2, 8});
    EXPECT_EQ(s, (std::vector<std::uint8_t>{2, 0, 0, 6, 0, 0, 1, 0, 0, 0, 0x00, 0x00}));
}

TEST_F(AnimationItemTest, FramesAreComposedAndTransparencyLeavesBlack) {
    // Frame 0 leaves (0, 0) transparent; frame 1 draws only (1, 0) green over frame 0.
    GifWriter gif({8, 2});
    // Frame 0 is red everywhere except the transparent pixel at (0, 0).
    QImage first = filled(8, 2, qRgb(255, 0, 0));
    first.setPixel(0, 0, qRgba(0, 0, 0, 0));
    gif.addFrame(first);
    QImage second = filled(8, 2, qRgba(0, 0, 0, 0));
    second.setPixel(1, 0, qRgb(0, 255, 0));
    gif.addFrame(second);
    const QString path = dir.filePath(QStringLiteral("layers.gif"));
    ASSERT_TRUE(gif.save(path));

    const SendGeometry g{1, 2, 8};
    const auto& s = encode(animationItem(path), g);
    // Two pages of 4 bytes: 8 x 2 pixels at two bits each.
    ASSERT_EQ(s.size(), 10u + 2u * 4u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The transparent pixel reads 0, black; page 1 keeps frame 0 wherever frame 1 is
            // transparent and adds green (2) only at (1, 0).
            const int base = x == 0 && y == 0 ? 0 : 1;
            EXPECT_EQ(PageView(s, g, 0, 0).colour(x, y), base) << x << "," << y;
            EXPECT_EQ(PageView(s, g, 0, 1).colour(x, y), x == 1 && y == 0 ? 2 : base) << x << "," << y;
        }
    }
}

TEST_F(AnimationItemTest, StripReadInAnyOrderMatchesItsFrames) {
    const QString path = writeGif(QStringLiteral("n.gif"), {8, 2}, 6, numberFrame);
    // Six 8-column frames side by side make a 48-column strip.
    AnimationBitmap strip(path, 8, 2);
    ASSERT_EQ(strip.width(), 48);
    ASSERT_EQ(strip.height(), 2);
    // Backwards, forwards again, and across the boundaries of slots.
    struct Read {
        int x, count;
    };
    // (40, 8) is the last frame alone, (36, 12) spans frames 4 and 5, (0, 48) the whole strip, and
    // (4, 8) returns to the start after reading further on.
    for (const Read r : {Read{40, 8}, Read{16, 8}, Read{36, 12}, Read{0, 48}, Read{4, 8}}) {
        for (int y = 0; y < 2; ++y) {
            std::vector<QRgb> row(std::size_t(r.count));
            strip.readRow(y, r.x, r.count, row.data());
            for (int i = 0; i < r.count; ++i) {
                const int column = r.x + i;
                // column / 8 picks the frame and column % 8 its column: column 37 is frame 4,
                // column 5.
                EXPECT_EQ(qRed(row[std::size_t(i)]), qRed(numberFrame(column / 8).pixel(column % 8, y)))
                    << column << "," << y;
            }
        }
    }
}

TEST_F(AnimationItemTest, TwentyThousandFramesPlayLastFirstInOnePass) {
    constexpr int kFrames = 20000;
    const QString path = writeGif(QStringLiteral("many.gif"), {8, 2}, kFrames, numberFrame);
    const SendGeometry g{0, 2, 8};
    const auto& s = encode(animationItem(path, 2), g);
    // Each 8 x 2 one-bit page is 2 bytes.
    ASSERT_EQ(s.size(), 10u + 2u * kFrames);
    // The count takes two bytes, low first, since 20000 does not fit in s[6] alone.
    EXPECT_EQ(s[6] | s[7] << 8, kFrames);
    for (int page = 0; page < kFrames; ++page) {
        const int frame = kFrames - 1 - page;
        // Each page's two bytes read back as the frame number numberFrame drew, so page 0 gives
        // 19999.
        ASSERT_EQ(s[10 + 2 * page] | s[11 + 2 * page] << 8, frame) << page;
    }

    // On a full-colour 16 x 384 screen the same file is far too large, found before any decoding.
    const EncodeResult result =
        encoder.encodeProgram(std::vector<ProgramItem>{animationItem(path)}, {2, 16, 384});
    // 16 x 384 pixels at 3 bits make 2304 bytes a page, so the reported size is 10 + 20000 x 2304
    // = 46080010 bytes.
    EXPECT_EQ(result, (EncodeResult{EncodeStatus::TooLarge, 10u + kFrames * 2304u}));
}

TEST_F(AnimationItemTest, DamagedFilesKeepWhatDecodes) {
    const QString path =
        writeGif(QStringLiteral("bar.gif"), {32, 16}, 5, [](int k) { return growingBar(32, 16, k); });
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const SendGeometry g{0, 16, 64};

    // Cut inside the fourth frame's pixels: three whole frames remain.
    const qsizetype cut = whole.size() * 7 / 10;
    const QString cutPath = dir.filePath(QStringLiteral("cut.gif"));
    QFile out(cutPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(whole.left(cut));
    out.close();
    const auto& s = encode(animationItem(cutPath), g);
    // The count is then read from s[6], since part of the fourth frame may also decode and add a
    // page.
    ASSERT_GE(s.size(), 10u + 3u * 128u);
    const int pages = s[6];
    ASSERT_EQ(s.size(), 10u + std::size_t(pages) * 128u);
    for (int page = 0; page < 3; ++page)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(PageView(s, g, 0, page).lit(PageView::kRed, x, 15), x <= page) << page << ":" << x;

    // Cut inside the header, missing, or not a picture: no pages.
    const QByteArray broken[] = {whole.left(20), QByteArray("GIF89a"), QByteArray(100, 'x')};
    for (const QByteArray& bytes : broken) {
        // One file name serves every case; Truncate makes each write replace the previous bytes.
        QFile bad(dir.filePath(QStringLiteral("bad.gif")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(bytes);
        bad.close();
        // 10 bytes is the header alone, with no pages.
        EXPECT_EQ(encode(animationItem(bad.fileName()), g).size(), 10u);
    }
    // A file that does not exist also gives the header alone.
    EXPECT_EQ(encode(animationItem(dir.filePath(QStringLiteral("none.gif"))), g).size(), 10u);
}
