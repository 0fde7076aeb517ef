#include "encode/StreamPages.h"
#include "encode/ProgramEncoder.h"
#include "program/ProgramItem.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

SendGeometry geometry(int rows, int columns, int rgb) {
    SendGeometry g;
    g.height = static_cast<std::uint8_t>(rows);
    g.width = static_cast<std::uint16_t>(columns);
    g.rgb = static_cast<std::uint8_t>(rgb);
    return g;
}

// A picture of stripes in pure colours, one colour per column modulo 5, black on odd rows.
QRgb stripe(int x, int y) {
    static const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                                   qRgb(255, 255, 255)};
    return y % 2 == 1 ? qRgb(0, 0, 0) : colours[x % 5];
}

// What a screen of mode `rgb` lights for a picture pixel: a picture with a colour the screen
// lacks stays dark.
std::uint8_t expectedLeds(QRgb p, int rgb) {
    const bool r = qRed(p) >= 224, g = qGreen(p) >= 224, b = qBlue(p) >= 224;
    if ((rgb == 0 && (qGreen(p) || qBlue(p))) || (rgb == 1 && qBlue(p)))
        return 0;
    return static_cast<std::uint8_t>((r ? StreamPages::kRed : 0) | (g && rgb >= 1 ? StreamPages::kGreen : 0) |
                                     (b && rgb == 2 ? StreamPages::kBlue : 0));
}

class StreamPagesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // A checked picture item showing `columns` x `rows` stripes.
    ProgramItem picture(int columns, int rows, int effect = 0) {
        QImage image(columns, rows, QImage::Format_RGB32);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                image.setPixel(x, y, stripe(x, y));
        const QString path = dir_.filePath(QStringLiteral("p%1.bmp").arg(++pictures_));
        EXPECT_TRUE(image.save(path, "BMP"));
        ProgramItem item = ProgramItem::withDefaults(ItemType::Image);
        *item.fileName() = path;
        item.effect = effect;
        return item;
    }
    static ProgramItem checked(ItemType type) {
        ProgramItem item = ProgramItem::withDefaults(type);
        item.check = true;
        return item;
    }

    QTemporaryDir dir_;
    int pictures_ = 0;
};

} // namespace

// Every LED of every page reads back as the picture lit it, in each colour mode, and the records
// come back with their headers where the encoder put them.
TEST_F(StreamPagesTest, ReadsBackEveryPageTheEncoderWrote) {
    struct Case {
        int rows, columns, rgb;
    };
    for (const Case c : {Case{16, 64, 2}, Case{12, 36, 0}, Case{14, 70, 1}, Case{7, 13, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.rows << "x" << c.columns << ":" << c.rgb);
        const SendGeometry g = geometry(c.rows, c.columns, c.rgb);
        const int pictureColumns = 2 * c.columns + 5; // three pages, the last mostly dark
        std::vector<ProgramItem> items{picture(pictureColumns, c.rows + 2), checked(ItemType::Time),
                                       checked(ItemType::Text)}; // a text without a file: no pages
        ProgramEncoder encoder;
        ASSERT_TRUE(encoder.encodeProgram(items, g).ok());

        QString error;
        const auto pages = StreamPages::read(encoder.stream(), g, &error);
        ASSERT_TRUE(pages) << error.toStdString();
        const auto& records = pages->records();
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[0].type(), 1);
        EXPECT_EQ(records[0].pageCount(), 3);
        EXPECT_TRUE(records[0].moreFollows());
        EXPECT_EQ(records[1].type(), 3);
        EXPECT_EQ(records[1].effect(), RecordHeader::kTimeEffect);
        EXPECT_EQ(records[1].pageCount(), 1);
        EXPECT_EQ(records[2].offset, encoder.stream().size() - RecordHeader::kSize);
        EXPECT_EQ(records[2].pageCount(), 0);
        EXPECT_FALSE(records[2].moreFollows());
        EXPECT_EQ(pages->totalPages(), 4);

        int mismatches = 0;
        for (int page = 0; page < 3; ++page) {
            for (int y = 0; y < c.rows; ++y) {
                for (int x = 0; x < c.columns; ++x) {
                    const int column = page * c.columns + x;
                    const std::uint8_t want =
                        column < pictureColumns ? expectedLeds(stripe(column, y), c.rgb) : 0;
                    mismatches += pages->lit(0, page, x, y) != want;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.columns; ++x)
                mismatches += pages->lit(1, 0, x, y) != 0;
        EXPECT_EQ(mismatches, 0) << "the clock's page is blank";
    }
}

TEST_F(StreamPagesTest, AnEmptyStreamHasNoRecords) {
    const auto pages = StreamPages::read({}, geometry(16, 64, 2));
    ASSERT_TRUE(pages);
    EXPECT_TRUE(pages->records().empty());
}

// The card reads records until the one that says it is the last; a stream that does not end
// exactly there is refused with a reason.
TEST_F(StreamPagesTest, RefusesStreamsThatDoNotEndWithTheirLastRecord) {
    const SendGeometry g = geometry(12, 36, 0); // 60-byte pages
    std::vector<ProgramItem> items{checked(ItemType::Time), checked(ItemType::Time)};
    ProgramEncoder encoder;
    ASSERT_TRUE(encoder.encodeProgram(items, g).ok());
    const std::vector<std::uint8_t> good = encoder.stream();
    ASSERT_EQ(good.size(), 2u * (10 + 60));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> stream;
        SendGeometry geometry;
    };
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(good.begin(), good.end() - static_cast<long>(n));
    };
    auto withByte = [&](std::size_t at, std::uint8_t value) {
        auto s = good;
        s[at] = value;
        return s;
    };
    auto longer = good;
    longer.push_back(0);
    const Case cases[] = {
        {"header cut", cut(60 + 5), g},
        {"last page cut", cut(1), g},
        {"more pages announced than follow", withByte(70 + RecordHeader::kPageCountLow, 2), g},
        {"bytes after the last record", longer, g},
        {"the last record says more follow", withByte(70 + RecordHeader::kMoreFollows, 1), g},
        {"the first record says it is the last", withByte(RecordHeader::kMoreFollows, 0), g},
        {"a geometry no card has", good, geometry(12, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(StreamPages::read(c.stream, c.geometry, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(StreamPages::read(good, g));
}
