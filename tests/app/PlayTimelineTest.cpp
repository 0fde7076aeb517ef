// The program as the preview plays it: the order of items and pages, how long each stays, and
// what the screen shows while a page comes in.
#include "app/PlayTimeline.h"
#include "app/EntryEffect.h"
#include "app/ItemPages.h"
#include "app/PlayTiming.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr QSize kScreen(8, 2);

QImage solid(QRgb colour) {
    QImage image(kScreen, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Column x of page `page` of item `item` lights the colour item * 40 + page * 10 + x in red, so
// every column of every page can be told apart.
QImage numbered(int item, int page) {
    QImage image(kScreen, QImage::Format_RGB32);
    for (int y = 0; y < kScreen.height(); ++y)
        for (int x = 0; x < kScreen.width(); ++x)
            image.setPixel(x, y, qRgb(item * 40 + page * 10 + x, 0, 0));
    return image;
}

class Pages : public PageSource {
public:
    Pages(int item, int count) : item_(item), count_(count) {}
    const SendGeometry& geometry() const override { return geometry_; }
    int pageCount() const override { return count_; }
    QImage page(int index) override { return numbered(item_, index); }

private:
    int item_;
    int count_;
    SendGeometry geometry_{2, static_cast<std::uint8_t>(kScreen.height()),
                           static_cast<std::uint16_t>(kScreen.width())};
};

ItemPages item(ItemType type, int number, int pages, int effect, int speed, int stay, int dateDelay = 0,
               int timeDelay = 0) {
    RecordHeader::Bytes header{};
    header[RecordHeader::kType] = static_cast<std::uint8_t>(type);
    header[RecordHeader::kEffect] = static_cast<std::uint8_t>(effect);
    header[RecordHeader::kSpeed] = static_cast<std::uint8_t>(speed);
    header[RecordHeader::kStay] = static_cast<std::uint8_t>(stay);
    header[RecordHeader::kBorderColorOrDateDelay] = static_cast<std::uint8_t>(dateDelay);
    header[RecordHeader::kBorderSpeedOrTimeDelay] = static_cast<std::uint8_t>(timeDelay);
    return ItemPages(type, header, std::make_shared<Pages>(number, pages));
}

// The red values of the columns of a frame's first row.
std::vector<int> columns(const QImage& frame) {
    std::vector<int> out;
    for (int x = 0; x < frame.width(); ++x)
        out.push_back(qRed(frame.pixel(x, 0)));
    return out;
}

std::vector<int> fromPages(std::initializer_list<std::pair<int, int>> itemPageColumn) {
    std::vector<int> out;
    for (const auto& [item, column] : itemPageColumn)
        out.push_back(item + column);
    return out;
}

// Immediate, continuous scroll left and continuous scroll right, two pages each: each page of the
// first stays its stay time; each scroll moves its pages through as one strip at its speed, then
// stays; the program then starts again.
TEST(PlayTimeline, ThreeItemsInOrderEachPageForItsTime) {
    std::vector<ItemPages> items;
    items.push_back(item(ItemType::Text, 0, 2, 0, 0, 0));
    items.push_back(item(ItemType::Image, 1, 2, 1, 1, 1));
    items.push_back(item(ItemType::Text, 2, 2, 2, 2, 2));
    PlayTimeline timeline(std::move(items), kScreen);

    struct Expected {
        int item, page;
        long long start, enter, hold;
    };
    const Expected steps[] = {
        {0, 0, 0, 0, 1000},       // stay "1": 1 s, no effect
        {0, 1, 1000, 0, 1000},    //
        {1, 1, 2000, 1500, 2000}, // speed "2": 0.75 s a screen, two screens; stay "2"
        {2, 1, 5500, 2000, 3000}, // speed "3": 1 s a screen; stay "3"
    };
    ASSERT_EQ(timeline.steps().size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const PlayTimeline::Step& s = timeline.steps()[i];
        EXPECT_EQ(s.item, steps[i].item) << i;
        EXPECT_EQ(s.page, steps[i].page) << i;
        EXPECT_EQ(s.start, steps[i].start) << i;
        EXPECT_EQ(s.enterMs, steps[i].enter) << i;
        EXPECT_EQ(s.holdMs, steps[i].hold) << i;
    }
    ASSERT_EQ(timeline.duration(), 10500);

    // Column values: item * 40 + page * 10 + column (see numbered()).
    struct Moment {
        long long ms;
        std::vector<int> shown;
        bool still;
    };
    const Moment moments[] = {
        {0, columns(numbered(0, 0)), true},
        {999, columns(numbered(0, 0)), true},
        {1000, columns(numbered(0, 1)), true},
        // A quarter through the scroll left: the page before leaves by the left edge, the first
        // page comes in at the right.
        {2000 + 375, fromPages({{10, 4}, {10, 5}, {10, 6}, {10, 7}, {40, 0}, {40, 1}, {40, 2}, {40, 3}}),
         false},
        {2000 + 750, columns(numbered(1, 0)), false},
        {3500, columns(numbered(1, 1)), true},
        // A quarter through the scroll right: the first page the card gets (the text's right end)
        // comes in at the left, the page before leaves by the right edge.
        {5500 + 500, fromPages({{80, 4}, {80, 5}, {80, 6}, {80, 7}, {50, 0}, {50, 1}, {50, 2}, {50, 3}}),
         false},
        {5500 + 1000, columns(numbered(2, 0)), false},
        {7500, columns(numbered(2, 1)), true},
        {10499, columns(numbered(2, 1)), true},
        {10500, columns(numbered(0, 0)), true}, // and again
    };
    for (const Moment& m : moments) {
        const PlayTimeline::Frame frame = timeline.frameAt(m.ms);
        EXPECT_EQ(columns(frame.image), m.shown) << m.ms << " ms";
        EXPECT_EQ(frame.still, m.still) << m.ms << " ms";
    }
}

// An animation runs its frames at its speed for as long as it stays; a clock holds its page for
// its date and time; an item without pages is left out.
TEST(PlayTimeline, AnimationFramesClockTimesAndEmptyItems) {
    std::vector<ItemPages> items;
    items.push_back(item(ItemType::Animation, 0, 3, 0, 0, 6)); // stay 6: past the list, as animations have
    items.push_back(ItemPages(ItemType::Image, ItemPages::Problem::Missing));
    items.push_back(item(ItemType::Time, 1, 1, 8, 0, 0, 3, 5));
    PlayTimeline timeline(std::move(items), kScreen);

    const auto& steps = timeline.steps();
    // 0.1 s a frame, round and round for the 6 s of the last stay entry: 20 times 3 frames.
    ASSERT_EQ(steps.size(), 61u);
    for (std::size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(steps[i].item, 0);
        EXPECT_EQ(steps[i].page, static_cast<int>(i % 3));
        EXPECT_EQ(steps[i].start, static_cast<long long>(i) * 100);
        EXPECT_EQ(steps[i].holdMs, 100);
    }
    const PlayTimeline::Step& clock = steps.back();
    EXPECT_EQ(clock.item, 2);
    EXPECT_EQ(clock.enterMs, PlayTiming::effectMs(0));
    EXPECT_EQ(clock.holdMs, (3 + 1 + 5 + 3) * 1000) << "date \"4\" and time \"8\" seconds";
    EXPECT_EQ(timeline.stepAt(6000), 60);
    EXPECT_EQ(timeline.stepAt(150), 1);

    EXPECT_EQ(PlayTimeline({}, kScreen).duration(), 0);
    EXPECT_EQ(PlayTimeline({}, kScreen).stepAt(0), -1);
}

// How each named effect brings a green page over a red one, half way in.
TEST(EntryEffect, HalfWayEachEffectShowsTheNewPageWhereItsNameSays) {
    const QImage red = solid(0xFFFF0000);
    const QImage green = solid(0xFF00FF00);
    // Which LEDs of the 8 x 2 screen are green half way: rows top to bottom, 'g' green.
    struct Case {
        int effect;
        const char* rows[2];
    };
    const Case cases[] = {
        {EntryEffect::kMoveLeft, {"....gggg", "....gggg"}},
        {EntryEffect::kMoveRight, {"gggg....", "gggg...."}},
        {EntryEffect::kMoveUp, {"........", "gggggggg"}},
        {EntryEffect::kMoveDown, {"gggggggg", "........"}},
        {EntryEffect::kWipeLeft, {"....gggg", "....gggg"}},
        {EntryEffect::kWipeRight, {"gggg....", "gggg...."}},
        {EntryEffect::kWipeUp, {"........", "gggggggg"}},
        {EntryEffect::kWipeDown, {"gggggggg", "........"}},
        {EntryEffect::kOpenHorizontally, {"..gggg..", "..gggg.."}},
        {EntryEffect::kCloseHorizontally, {"gg....gg", "gg....gg"}},
        {EntryEffect::kImmediate, {"gggggggg", "gggggggg"}},
    };
    for (const Case& c : cases) {
        const QImage half = EntryEffect::compose(red, green, c.effect, 0.5);
        for (int y = 0; y < 2; ++y) {
            QString row;
            for (int x = 0; x < 8; ++x)
                row += half.pixel(x, y) == 0xFF00FF00 ? u'g' : half.pixel(x, y) == 0xFFFF0000 ? u'.' : u'?';
            EXPECT_EQ(row, QString::fromLatin1(c.rows[y])) << "effect " << c.effect << ", row " << y;
        }
    }
    // Every effect ends on the new page, and the random one picks a page-by-page effect.
    for (int effect = 0; effect < EntryEffect::kCount; ++effect) {
        EXPECT_EQ(EntryEffect::compose(red, green, effect, 1.0), green) << effect;
        for (std::uint32_t seed = 0; seed < 50; ++seed) {
            const int picked = EntryEffect::resolve(EntryEffect::kRandom, seed);
            EXPECT_FALSE(EntryEffect::isContinuous(picked) || picked == EntryEffect::kRandom) << picked;
        }
    }
}

} // namespace

// Every manual's table of speeds and hold times says what the preview plays: step 1 to 6 of an
// effect, of an animation's frame and of a page's hold, in seconds.
TEST(PlayTiming, EveryManualStatesThePreviewsTimes) {
    const QDir manuals(QStringLiteral(DRAVIK_SOURCE_DIR "/doc/manual"));
    const QStringList languages = manuals.entryList({QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    int read = 0;
    for (const QString& language : languages) {
        QFile file(manuals.filePath(language + QStringLiteral("/index.html")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ++read;
        const QString html = QString::fromUtf8(file.readAll());
        const qsizetype from = html.indexOf(QStringLiteral("id=\"preview\""));
        ASSERT_GE(from, 0) << language.toStdString();
        const QString section = html.mid(from, html.indexOf(QStringLiteral("<h2"), from) - from);
        static const QRegularExpression row(QStringLiteral("<tr><td>[^\\n]*?</td>((?:<td>[0-9.]+</td>){6})</tr>"));
        std::vector<std::vector<double>> rows;
        for (auto match = row.globalMatch(section); match.hasNext();) {
            std::vector<double> values;
            static const QRegularExpression cell(QStringLiteral("<td>([0-9.]+)</td>"));
            for (auto c = cell.globalMatch(match.next().captured(1)); c.hasNext();)
                values.push_back(c.next().captured(1).toDouble());
            rows.push_back(values);
        }
        const auto expected = [](const std::array<double, 6>& table) {
            return std::vector<double>(table.begin(), table.end());
        };
        ASSERT_EQ(rows.size(), 3u) << language.toStdString();
        EXPECT_EQ(rows[0], expected(PlayTiming::kEffectSeconds)) << language.toStdString();
        EXPECT_EQ(rows[1], expected(PlayTiming::kFrameSeconds)) << language.toStdString();
        EXPECT_EQ(rows[2], expected(PlayTiming::kStaySeconds)) << language.toStdString();
    }
    EXPECT_GE(read, 1);
}
