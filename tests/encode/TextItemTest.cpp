/*
 * Encodes text items from RTF files written into a temporary folder and reads the streams back
 * through PageView. Each stream is a 10-byte head, whose byte 6 holds the page count, followed by
 * pages of one fixed size. writeRtf writes the files that textItem's items name, and each test
 * builds a ProgramEncoder on that folder before calling encodeProgram. The tests cover page order
 * for two effects, the stream size limit, the automatic colour, and which bytes stay the same when
 * the ink lies within the screen's rows.
 */
#include "PageView.h"
#include "encode/ProgramEncoder.h"
#include "encode/RichTextItemRenderer.h"
#include "program/ProgramItem.h"
#include "text/FontCache.h"
#include "text/StyledText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Starts from the Text item's defaults and sets only the file name and the effect, which is 0
// unless given.
ProgramItem textItem(const QString& fileName, int effect = 0) {
    ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
    item.textDetail()->fileName = fileName;
    item.effect = effect;
    return item;
}

class TextItemTest : public ::testing::Test {
protected:
    // Writes a minimal RTF file with one font and a colour table whose entry 1 is pure red, then
    // selects \cf1, so the text is red unless the text itself changes it. Size is in half-points,
    // so the default \fs24 is 12 points. The QFile closes, and so flushes, when it leaves scope,
    // before any encoder reads the file.
    void writeRtf(const QString& name, const QByteArray& text, const QByteArray& face = "DejaVu Sans",
                  const QByteArray& size = "\\fs24") {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 " + face +
                   ";}}{\\colortbl;\\red255\\green0\\blue0;}\\f0" + size + "\\cf1 " + text + "}");
    }

    // Serves as the encoder's data folder and holds the RTF files for as long as the fixture
    // lives.
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextItemTest, TextsAreDrawnFromTheirFilesInTheDataFolder) {
    writeRtf(QStringLiteral("hello.rtf"), "HELLO WORLD HELLO WORLD");
    // Given in the order rgb, height, width: 16 rows of 64 columns, with pages of 384 bytes as the
    // size check below requires.
    const SendGeometry g{2, 16, 64};
    RichTextItemRenderer engine;
    // Effect 1 lays the text out as one strip, so its measured width decides how many 64-column
    // pages it needs.
    const int width = engine.measure(textItem(QStringLiteral("hello.rtf"), 1),
                                     dir.filePath(QStringLiteral("hello.rtf")), g);
    // At least three pages, so reversing the order for effect 2 really moves pages.
    ASSERT_GT(width, 128);
    // Rounds up: a width of 300 needs (300 + 63) / 64 = 5 pages, the last one partly blank.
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
    // Ten head bytes, then one 384-byte page each: for 5 pages, 10 + 5 × 384 = 1930 bytes.
    ASSERT_EQ(s.size(), 10u + std::size_t(pages) * 384u);
    EXPECT_EQ(s[6], pages);
    int red = 0;
    for (int page = 0; page < pages; ++page) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Every pixel must be off (0) or red (1), because \cf1 makes the text red; any
                // other value would mean a stray plane was set.
                const int colour = PageView(s, g, 0, page).colour(x, y);
                ASSERT_TRUE(colour == 0 || colour == 1) << page << ":" << x << "," << y;
                red += colour;
            }
        }
    }
    // More than a hundred red pixels shows the text was really drawn, not just blank pages sent.
    EXPECT_GT(red, 100);
    // Effect 2 sends the same pages, last first.
    for (int page = 0; page < pages; ++page) {
        // Page p of effect 1 must equal page pages − 1 − p of effect 2 byte for byte; with 5
        // pages, page 0 is compared with page 4.
        const auto at = s.begin() + 10 + page * 384;
        const auto mirrored = streams[1].begin() + 10 + (pages - 1 - page) * 384;
        EXPECT_TRUE(std::equal(at, at + 384, mirrored)) << page;
    }
}

TEST_F(TextItemTest, HundredThousandCharactersAreTooLargeForAFullColourScreen) {
    // 100000 characters at 12 points on a 384-column screen need more pages than kMaxStreamSize
    // allows, and the result still reports the size the stream would have had.
    writeRtf(QStringLiteral("long.rtf"), QByteArray(100000, 'W'));
    ProgramEncoder encoder(dir.path());
    const EncodeResult result =
        encoder.encodeProgram(std::vector<ProgramItem>{textItem(QStringLiteral("long.rtf"))}, {2, 16, 384});
    EXPECT_EQ(result.status, EncodeStatus::TooLarge);
    EXPECT_GT(result.size, ProgramEncoder::kMaxStreamSize);
}

// Four 12-point monospaced characters fill a page exactly. The widest text the card holds fits
// whatever the layout; one character more is too large, found without drawing anything.
TEST_F(TextItemTest, ATextRightAtTheCardsLimitFitsAndOneCharacterMoreIsTooLarge) {
    // Measures one 'M' with a format that sets only the monospaced face, so the page width can be
    // exactly four advances.
    FontCache fonts;
    CharFormat mono;
    mono.faceName = QStringLiteral("DejaVu Sans Mono");
    const std::int64_t a = fonts.makeFont(mono).advance(QStringLiteral("M"));
    ASSERT_GT(a, 0);
    const SendGeometry g{2, 16, static_cast<std::uint16_t>(4 * a)};
    // The most whole pages a stream can hold after its 10-byte head; the integer division drops
    // any remainder too small for a page.
    const std::size_t pages = (ProgramEncoder::kMaxStreamSize - 10) / std::size_t(g.pageSize());
    // At four characters a page, this text ends exactly at the last page's right edge; over.rtf
    // adds one character, which needs a page more.
    const int fitting = static_cast<int>(pages) * 4;
    writeRtf(QStringLiteral("fits.rtf"), QByteArray(fitting, 'M'), "DejaVu Sans Mono");
    writeRtf(QStringLiteral("over.rtf"), QByteArray(fitting + 1, 'M'), "DejaVu Sans Mono");

    struct {
        const char* name;
        int effect, arabic;
    } const layouts[] = {{"pages", 0, 0}, {"strip", 1, 0}, {"one string", 0, 1}};
    ProgramEncoder encoder(dir.path());
    for (const auto& layout : layouts) {
        ProgramItem item = textItem(QStringLiteral("fits.rtf"), layout.effect);
        item.textDetail()->arabic = layout.arabic;
        EXPECT_EQ(encoder.encodeProgram(std::vector<ProgramItem>{item}, g),
                  (EncodeResult{EncodeStatus::Ok, 10 + pages * std::size_t(g.pageSize())}))
            << layout.name;
        // The last page is full: its last column is the last character's.
        const PageView last(encoder.stream(), g, 0, static_cast<int>(pages) - 1);
        // Some row of the column next to the right edge must be lit, which shows the final
        // character lies on the final page.
        bool lit = false;
        for (int y = 0; y < 16; ++y)
            lit |= last.colour(g.width - 2, y) != 0;
        EXPECT_TRUE(lit) << layout.name;

        item.textDetail()->fileName = QStringLiteral("over.rtf");
        const EncodeResult over = encoder.encodeProgram(std::vector<ProgramItem>{item}, g);
        EXPECT_EQ(over.status, EncodeStatus::TooLarge) << layout.name;
        EXPECT_GT(over.size, ProgramEncoder::kMaxStreamSize) << layout.name;
    }
}

// The largest size rich text states, over a hundred thousand distinct characters: too large for
// the card, found after shaping only what the card could hold, in either direction.
TEST_F(TextItemTest, TheLargestSizeWithManyDistinctCharactersIsTooLarge) {
    // One run starts at the CJK ideographs, the other in the Arabic block, encoded with arabic
    // set; both must be refused.
    for (const char32_t first : {U'\u4E00', U'\u0600'}) {
        QByteArray text;
        char32_t c = first;
        // Both runs of 120000 code points pass U+FFFF, so some of their characters become
        // surrogate pairs.
        for (int i = 0; i < 120'000; ++i, ++c) {
            // Skips U+D800–U+DFFF, which are not characters, so every step writes a real code
            // point.
            if (c >= 0xD800 && c < 0xE000)
                c = 0xE000;
            for (const QChar unit : QString::fromUcs4(&c, 1))
                text += "\\u" + QByteArray::number(static_cast<qint16>(unit.unicode())) + '?';
        }
        writeRtf(QStringLiteral("huge.rtf"), text, "DejaVu Sans", "\\fs32767");
        ProgramItem item = textItem(QStringLiteral("huge.rtf"));
        item.textDetail()->arabic = first == U'\u0600' ? 1 : 0;
        ProgramEncoder encoder(dir.path());
        const EncodeResult result = encoder.encodeProgram(std::vector<ProgramItem>{item}, {2, 16, 384});
        EXPECT_EQ(result.status, EncodeStatus::TooLarge) << std::hex << std::uint32_t(first);
        // A refused program leaves no stream behind, so nothing partial can be sent.
        EXPECT_TRUE(encoder.stream().empty());
    }
}

// Black would leave the sign dark: text in the automatic colour compiles in the configured colour
// (red until set), while an explicit colour compiles to the same bytes whatever the setting.
TEST_F(TextItemTest, AutomaticColourCompilesInTheConfiguredColour) {
    // Here colour entry 1 is pure green, not the red that writeRtf uses.
    const QByteArray head =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red0\\green255\\blue0;}\\f0";
    struct {
        const char* name;
        const char* body;
        int unset, set; // the planes lit: 1 red, 2 green
    } const cases[] = {
        {"no \\cf", " Hello}", 1, 2},
        {"\\cf0", "\\cf1\\cf0 Hello}", 1, 2},
        {"past the table", "\\cf5 Hello}", 1, 2},
        {"explicit green", "\\cf1 Hello}", 2, 2},
    };
    const SendGeometry g{1, 16, 64};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath(QStringLiteral("colour.rtf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head + c.body);
        file.close();
        const std::vector<ProgramItem> items{textItem(QStringLiteral("colour.rtf"))};

        std::vector<std::vector<std::uint8_t>> streams;
        // A fresh encoder for each stream: one at its default colour, one set to green through
        // setTextColor.
        for (const bool configured : {false, true}) {
            ProgramEncoder encoder(dir.path());
            if (configured)
                encoder.setTextColor(0x00FF00);
            ASSERT_TRUE(encoder.encodeProgram(items, g).ok());
            streams.push_back(encoder.stream());
        }
        for (std::size_t i = 0; i < 2; ++i) {
            std::set<int> colours;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x)
                    colours.insert(PageView(streams[i], g, 0, 0).colour(x, y));
            // Only blank pixels and one lit plane may appear: red (1) for automatic colour by
            // default, green (2) once configured, and green either way for \cf1.
            EXPECT_EQ(colours, (std::set<int>{0, i == 0 ? c.unset : c.set})) << i;
        }
        // An explicit colour must not depend on the setting, so its two streams are compared byte
        // for byte.
        if (c.unset == c.set) {
            EXPECT_EQ(streams[0], streams[1]);
        }
    }
}

// Programs already written keep their bytes wherever their ink lay within the screen's rows: a
// 16-row page is then the top of the page the same item makes on a screen of 48 rows, where
// nothing moves. Where the face put the ink outside, the 16-row page differs.
TEST_F(TextItemTest, TextsWhoseInkFitsKeepTheirBytes) {
    // Same width and rgb, only the height differs, so each 16-row page can be compared with the
    // first screen.pageSize() bytes of the matching 48-row page.
    const SendGeometry screen{0, 16, 96};
    const SendGeometry tall{0, 48, 96};
    FontCache fonts;
    int kept = 0;
    int moved = 0;
    // 4 faces × 4 sizes × 3 offsets give 48 cases, enough for the ink to stay inside 16 rows in
    // some and leave them in others.
    for (const char* face : {"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Noto Sans"}) {
        for (const int points : {9, 10, 12, 14}) {
            for (const int yOffset : {5, 9, 13}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 points, y offset %3")
                                 .arg(QLatin1String(face))
                                 .arg(points)
                                 .arg(yOffset)
                                 .toStdString());
                const QByteArray size = "\\fs" + QByteArray::number(points * 2);
                writeRtf(QStringLiteral("t.rtf"), "Open 9-17 Hamburg", face, size);
                ProgramItem item = textItem(QStringLiteral("t.rtf"));
                item.textDetail()->yOffset = yOffset;
                ProgramEncoder encoder(dir.path());
                ASSERT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{item}, screen).ok());
                const std::vector<std::uint8_t> shown = encoder.stream();
                ASSERT_TRUE(encoder.encodeProgram(std::vector<ProgramItem>{item}, tall).ok());
                const std::vector<std::uint8_t>& whole = encoder.stream();
                ASSERT_EQ(shown[6], whole[6]);
                bool same = true;
                for (int page = 0; page < shown[6]; ++page) {
                    const auto* a = shown.data() + 10 + page * screen.pageSize();
                    const auto* b = whole.data() + 10 + page * tall.pageSize();
                    same = same && std::equal(a, a + screen.pageSize(), b);
                }
                CharFormat format;
                format.faceName = QLatin1String(face);
                format.heightTwips = points * 20;
                RichText text;
                text.text = QStringLiteral("Open 9-17 Hamburg");
                text.formats.assign(static_cast<std::size_t>(text.text.size()), format);
                // Finds the rows the text's ink covers, with the same format on every character as
                // the RTF file gives.
                const auto ink = StyledText::inkRows(text, fonts, false);
                ASSERT_TRUE(ink);
                // The ink fits when it starts no higher than row 0 and ends by row 16, and only
                // then must the two streams agree.
                const bool fits = ink->top >= 0 && ink->bottom <= screen.height;
                EXPECT_EQ(same, fits);
                (fits ? kept : moved) += 1;
            }
        }
    }
    // Both outcomes must occur; otherwise comparing same with fits would test only one direction.
    EXPECT_GT(kept, 0);
    EXPECT_GT(moved, 0);
}
