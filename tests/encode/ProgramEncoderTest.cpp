/*
 * Tests the record stream ProgramEncoder builds. Each checked item gives a 10-byte header, which
 * the worked example lays out, then its pages. The last sent record has a zero in byte 5.
 * FakeTextRenderer supplies text bitmaps by file name and records which paths were measured and
 * how many renders happened. The tests also cover clock records, unreadable or escaping text
 * names, the stream size limit, stopping at the first record that does not fit, and refusal of
 * geometries outside the format.
 */
#include "encode/ProgramEncoder.h"
#include "FakeTextRenderer.h"
#include "PageView.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// No text file exists here, so texts the fake renderer does not know give empty records. The
// joined path still appears in measuredPaths.
const QString kDataFolder = QStringLiteral("/nonexistent/data");

ProgramItem textItem(const QString& fileName, bool check = true) {
    ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
    item.check = check;
    item.textDetail()->fileName = fileName;
    return item;
}

// Uses the plain constructor rather than withDefaults, so attributes not set here keep the
// constructor's values.
ProgramItem timeItem(int dateDelay, int timeDelay, ItemType type = ItemType::Time) {
    ProgramItem item(type);
    item.check = true;
    item.timeDetail()->dateDelay = dateDelay;
    item.timeDetail()->timeDelay = timeDelay;
    return item;
}

Bytes slice(const Bytes& stream, std::size_t from, std::size_t count) {
    return Bytes(stream.begin() + std::ptrdiff_t(from), stream.begin() + std::ptrdiff_t(from + count));
}

} // namespace

TEST(ProgramEncoder, WorkedExampleByteForByte) {
    QImage bitmap(12, 2, QImage::Format_RGB32);
    bitmap.fill(qRgb(0, 0, 0));
    bitmap.setPixel(0, 0, qRgb(255, 0, 0));
    bitmap.setPixel(11, 1, qRgb(0, 255, 0));
    FakeTextRenderer text;
    text.setText(QStringLiteral("a.rtf"), bitmap);

    ProgramItem item = textItem(QStringLiteral("a.rtf"));
    item.effect = 3;
    item.speed = 0x104; // attributes travel as their low bytes
    item.stay = 5;
    item.border = 1;
    item.borderColor = 6;
    item.borderSpeed = 2;

    ProgramEncoder encoder(kDataFolder, text);
    const EncodeResult result = encoder.encodeProgram(std::vector<ProgramItem>{item}, {1, 2, 12});
    // Header: type 0, effect 3, speed 0x104 sent as 4, stay 5, border 1, 0 because nothing
    // follows, page count 1 as 1 0, border colour 6, border speed 2. The page has two planes of
    // two rows × 2 bytes. Red at (0, 0) gives 0x80 as the first byte. Green at (11, 1) falls in
    // the last byte as bit 0x80 >> 3, which is 0x10.
    const Bytes expected = {0, 3, 4, 5, 1, 0, 1, 0, 6, 2, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
    EXPECT_EQ(result, (EncodeResult{EncodeStatus::Ok, expected.size()}));
    EXPECT_EQ(encoder.stream(), expected);
    EXPECT_EQ(text.measuredPaths, QStringList{kDataFolder + QStringLiteral("/a.rtf")});
}

TEST(ProgramEncoder, OnlyTheLastCheckedRecordSaysNothingFollows) {
    ProgramEncoder encoder(kDataFolder);
    const SendGeometry g{0, 16, 64};

    EXPECT_EQ(encoder.encodeProgram(std::vector<ProgramItem>{}, g), (EncodeResult{EncodeStatus::Ok, 0}));
    EXPECT_EQ(
        encoder.encodeProgram(std::vector<ProgramItem>{textItem("a", false), textItem("b", false)}, g).size,
        0u);

    // Unchecked items before, between and after the three that are sent.
    const std::vector<ProgramItem> items = {
        textItem("u1", false), textItem("a"), textItem("u2", false), timeItem(0, 0),
        textItem("u3", false), textItem("b"), textItem("u4", false), textItem("u5", false),
    };
    ASSERT_TRUE(encoder.encodeProgram(items, g).ok());
    const Bytes& s = encoder.stream();
    // Texts in the missing folder give 10-byte headers with no pages. The clock gets one blank
    // page of 16 rows × 8 bytes, 138 bytes in all. Unchecked items leave nothing.
    ASSERT_EQ(s.size(), 10u + (10u + 128u) + 10u);
    EXPECT_EQ(s[5], 1);
    EXPECT_EQ(s[10 + 5], 1);
    EXPECT_EQ(s[10 + 138 + 5], 0);

    // A lone item, read from a program list.
    ProgramList list;
    list.appendLoaded(timeItem(1, 1));
    ASSERT_TRUE(encoder.encodeProgram(list, g).ok());
    EXPECT_EQ(encoder.stream().size(), 138u);
    EXPECT_EQ(encoder.stream()[5], 0);
}

TEST(ProgramEncoder, TimeRecordCarriesTheDelaysAndOneBlankPage) {
    ProgramEncoder encoder(kDataFolder);
    ProgramItem clock = timeItem(2, 5);
    clock.effect = 5; // never sent: the card draws the clock
    clock.speed = 3;
    clock.stay = 4;
    clock.border = 2;
    clock.borderColor = 6;
    clock.borderSpeed = 1;

    ASSERT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{clock}, {0, 16, 64}).ok());
    const Bytes& s = encoder.stream();
    ASSERT_EQ(s.size(), 10u + 128u);
    // A clock header puts 8 where the effect goes, and ends with the date and time delays where a
    // text has border colour and speed.
    EXPECT_EQ(slice(s, 0, 10), (Bytes{3, 8, 3, 4, 2, 0, 1, 0, 2, 5}));
    EXPECT_EQ(slice(s, 10, 128), Bytes(128, 0));

    ASSERT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{clock}, {2, 16, 64}).ok());
    // Three planes make the blank page 3 × 128 bytes.
    EXPECT_EQ(encoder.stream().size(), 10u + 384u);

    // Any type beyond the known ones is played as a clock and keeps its number.
    const ProgramItem odd = timeItem(9, 7, static_cast<ItemType>(7));
    ASSERT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{odd, clock}, {0, 16, 64}).ok());
    // Byte 5 is 1 because the clock follows. The speed, stay and border are whatever the plain
    // constructor leaves.
    EXPECT_EQ(slice(encoder.stream(), 0, 10), (Bytes{7, 8, 0, 0, 0, 1, 1, 0, 9, 7}));
}

TEST(ProgramEncoder, UnreadableTextsGiveTheEmptyRecord) {
    FakeTextRenderer text;
    text.setRedText(QStringLiteral("ok.rtf"), 10);
    ProgramItem missing = textItem(QStringLiteral("missing.rtf"));
    missing.effect = 4;
    missing.borderColor = 5;
    missing.borderSpeed = 3;
    // Names that would leave the data folder never reach the text engine.
    const ProgramItem escaping = textItem(QStringLiteral("../ok.rtf"));
    const ProgramItem absolute = textItem(QStringLiteral("/etc/ok.rtf"));

    ProgramEncoder encoder(kDataFolder, text);
    ASSERT_TRUE(
        encoder.encodeProgram(std::vector<ProgramItem>{missing, escaping, absolute}, {0, 16, 64}).ok());
    const Bytes& s = encoder.stream();
    // Three page-less headers. The last has 0 in byte 5.
    ASSERT_EQ(s.size(), 30u);
    EXPECT_EQ(slice(s, 0, 10), (Bytes{0, 4, 1, 0, 0, 1, 0, 0, 5, 3}));
    EXPECT_EQ(s[20 + 5], 0);
    // Only the name that stays inside the data folder is measured. It is unknown to the renderer,
    // so nothing is rendered.
    EXPECT_EQ(text.measuredPaths, QStringList{kDataFolder + QStringLiteral("/missing.rtf")});
    EXPECT_EQ(text.renders, 0);
}

TEST(ProgramEncoder, StreamMayReachTheCardsSizeButNotPassIt) {
    // One byte per page, so a record of n columns takes 10 + n / 8 bytes.
    const SendGeometry g{0, 1, 8};
    constexpr int kFullRecordPages = 65535;
    constexpr int kItems = 32;
    // Thirty-one full records of 65535 pages, plus 32 headers, leave 57055 bytes for the last
    // record. That puts kMaxStreamSize at 2,088,960.
    const int lastPages = int(ProgramEncoder::kMaxStreamSize) - kItems * 10 - (kItems - 1) * kFullRecordPages;
    ASSERT_EQ(lastPages, 57055);

    for (const int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        FakeTextRenderer text;
        std::vector<ProgramItem> items;
        for (int i = 0; i < kItems; ++i) {
            const QString name = QString::number(i);
            // 8 columns make one page, so 8 × n columns give n pages.
            text.setRedText(name, 8 * (i + 1 < kItems ? kFullRecordPages : lastPages + extra));
            items.push_back(textItem(name));
        }
        ProgramEncoder encoder(kDataFolder, text);
        const EncodeResult result = encoder.encodeProgram(items, g);
        EXPECT_EQ(result.size, ProgramEncoder::kMaxStreamSize + std::size_t(extra));
        if (extra == 0) {
            EXPECT_EQ(result.status, EncodeStatus::Ok);
            ASSERT_EQ(encoder.stream().size(), ProgramEncoder::kMaxStreamSize);
            // The first record's page count, 65535, is stored as 0xFF 0xFF. The last byte is a
            // fully red row.
            EXPECT_EQ(encoder.stream()[6], 0xFF);
            EXPECT_EQ(encoder.stream()[7], 0xFF);
            EXPECT_EQ(encoder.stream().back(), 0xFF);
            EXPECT_EQ(text.renders, kItems);
        } else {
            EXPECT_EQ(result.status, EncodeStatus::TooLarge);
            EXPECT_TRUE(encoder.stream().empty());
            // The record that does not fit is measured but never drawn.
            EXPECT_EQ(text.renders, kItems - 1);
        }
    }
}

TEST(ProgramEncoder, TooLargeStopsAtTheFirstRecordThatDoesNotFit) {
    FakeTextRenderer text;
    // 384 × 1000 columns at 384 per page make 1000 pages.
    text.setRedText(QStringLiteral("long"), 384 * 1000); // 1000 pages of 2304 bytes
    text.setRedText(QStringLiteral("short"), 64);
    const std::vector<ProgramItem> items = {textItem("short"), textItem("long"), textItem("short")};
    ProgramEncoder encoder(kDataFolder, text);
    const EncodeResult result = encoder.encodeProgram(items, {2, 16, 384});
    EXPECT_EQ(result.status, EncodeStatus::TooLarge);
    // The size counts the first record and the failing one. The third short item is never
    // measured, and only the first is rendered.
    EXPECT_EQ(result.size, (10u + 2304u) + (10u + 1000u * 2304u));
    EXPECT_EQ(text.measuredPaths.size(), 2);
    EXPECT_EQ(text.renders, 1);
    EXPECT_TRUE(encoder.stream().empty());

    // A record of more pages than its 16-bit count can say is too large however small.
    text.setRedText(QStringLiteral("long"), 8 * 65536);
    EXPECT_EQ(encoder.encodeProgram(std::vector<ProgramItem>{textItem("long")}, {0, 1, 8}).status,
              EncodeStatus::TooLarge);
}

TEST(ProgramEncoder, GeometriesOutsideTheFormatsAreRefused) {
    ProgramEncoder encoder(kDataFolder);
    const std::vector<ProgramItem> items = {timeItem(0, 0)};
    ASSERT_TRUE(encoder.encodeProgram(items, {0, 16, 64}).ok());
    // These are the unencodable geometries from the SendGeometry table. Each empties the stream,
    // even after a good encode.
    const SendGeometry bad[] = {{0, 16, 0}, {0, 0, 64}, {0, 16, 2041}, {1, 255, 2040}, {255, 16, 384}};
    for (const SendGeometry& g : bad) {
        SCOPED_TRACE(testing::Message() << int(g.rgb) << " " << int(g.height) << " " << g.width);
        EXPECT_EQ(encoder.encodeProgram(items, g), (EncodeResult{EncodeStatus::BadGeometry, 0}));
        EXPECT_TRUE(encoder.stream().empty());
    }
    // The largest encodable page, 255 rows × 255 bytes in one plane, is accepted.
    ASSERT_TRUE(encoder.encodeProgram(items, {0, 255, 2040}).ok());
    EXPECT_EQ(encoder.stream().size(), 10u + 65025u);
}
