/*
 * Tests ScreenPara, which keeps height and width as indices (yIndex, xIndex) and derives the sizes
 * from them. The tests check height() and width() for chosen indices, check that the label lists
 * line up with those indices, and check that takeReply turns a card's ParameterReply into indices.
 * takeReply must also keep host-side fields and refuse sizes no index can produce. withIndices and
 * reply narrow their int arguments to the field types.
 */
#include "screen/ScreenPara.h"
#include "link/ParameterReply.h"

#include <gtest/gtest.h>

namespace {

ScreenPara withIndices(int y, int x) {
    ScreenPara p;
    p.yIndex = static_cast<std::uint8_t>(y);
    p.xIndex = static_cast<std::uint8_t>(x);
    return p;
}

// Every field except height and width gets a fixed value, so the test can check that takeReply
// copies them.
ParameterReply reply(int height, int width) {
    ParameterReply r;
    r.addr = 7;
    r.height = static_cast<std::uint8_t>(height);
    r.width = static_cast<std::uint16_t>(width);
    r.rgb = 1;
    r.oe = 1;
    r.polarity = 1;
    r.bright = 1;
    r.bat = 0;
    return r;
}

} // namespace

TEST(ScreenPara, HeightAndWidthFollowTheIndices) {
    struct Case {
        int y, x, height, width;
    };
    // From the cases, width is (xIndex + 3) × height. Index 1 at height 16 gives 64, and index 21
    // at height 12 gives 288. A yIndex past the three heights gives 16, and 255 gives 258 × 16.
    const Case cases[] = {
        {2, 1, 16, 64},
        {0, 21, 12, 288},
        {2, 0, 16, 48},
        {1, 0, 14, 42},
        {1, 21, 14, 336},
        // A hand-edited settings file may hold any byte; the height table is never read past.
        {3, 0, 16, 48},
        {255, 255, 16, 258 * 16},
    };
    for (const Case& c : cases) {
        const ScreenPara p = withIndices(c.y, c.x);
        EXPECT_EQ(p.height(), c.height) << c.y << "," << c.x;
        EXPECT_EQ(p.width(), c.width) << c.y << "," << c.x;
    }
    // 64 is only reachable as height 16 at xIndex 1, which is the default.
    EXPECT_EQ(ScreenPara{}.width(), 64);
}

TEST(ScreenPara, LabelListsMatchTheIndices) {
    const QStringList& ports = ScreenPara::portLabels();
    // 22 ports: AUTO, then COM1 to COM20, then USB at index 21, which a default ScreenPara
    // selects.
    ASSERT_EQ(ports.size(), 22);
    EXPECT_EQ(ports.front(), "AUTO");
    EXPECT_EQ(ports[1], "COM1");
    EXPECT_EQ(ports[20], "COM20");
    EXPECT_EQ(ports[ScreenPara{}.port], "USB");
    EXPECT_EQ(ScreenPara::addrLabels().size(), 255);
    EXPECT_EQ(ScreenPara::hostAddrLabels().back(), "255");
    // The width list of every height holds, at xIndex, the width() of that index.
    for (int y = 0; y < 3; ++y) {
        // kHeights lists the three heights in yIndex order, and each height has 22 widths, one per
        // xIndex.
        const QStringList widths = ScreenPara::widthLabels(ScreenPara::kHeights[y]);
        ASSERT_EQ(widths.size(), 22);
        EXPECT_EQ(ScreenPara::heightLabels()[y], QString::number(withIndices(y, 0).height()));
        for (int x = 0; x < 22; ++x)
            EXPECT_EQ(widths[x], QString::number(withIndices(y, x).width())) << y << "," << x;
    }
    EXPECT_EQ(ScreenPara::rgbLabels(), QStringList({"R``", "RG`", "RGB"}));
    EXPECT_EQ(ScreenPara::oeLabels(), QStringList({"Low", "Hign"}));
    EXPECT_EQ(ScreenPara::dataLabels(), QStringList({"595", "5026"}));
    EXPECT_EQ(ScreenPara::brightLabels(), QStringList({"0", "1"}));
    EXPECT_EQ(ScreenPara::batLabels(), QStringList({"Hide", "Show"}));
}

TEST(ScreenPara, TakesOverAMeaningfulReply) {
    struct Case {
        int height, width, yIndex, xIndex;
    };
    const Case cases[] = {
        {16, 64, 2, 1}, {12, 36, 0, 0}, {12, 288, 0, 21}, {14, 336, 1, 21}, {16, 384, 2, 21}};
    for (const Case& c : cases) {
        ScreenPara p;
        // A reply does not carry these fields. Setting them away from their defaults shows that
        // takeReply leaves them alone.
        p.hostAddr = 9;
        p.port = 3;
        p.max_buffer_size = 128;
        ASSERT_TRUE(p.takeReply(reply(c.height, c.width))) << c.height << "x" << c.width;
        EXPECT_EQ(p.yIndex, c.yIndex);
        EXPECT_EQ(p.xIndex, c.xIndex);
        EXPECT_EQ(p.height(), c.height);
        EXPECT_EQ(p.width(), c.width);
        EXPECT_EQ(p.addr, 7);
        EXPECT_EQ(p.rgb, 1);
        EXPECT_EQ(p.oe, 1);
        EXPECT_EQ(p.polarity, 1);
        EXPECT_EQ(p.bright, 1);
        EXPECT_EQ(p.bat, 0);
        EXPECT_EQ(p.hostAddr, 9);
        EXPECT_EQ(p.port, 3);
        EXPECT_EQ(p.max_buffer_size, 128);
    }
}

TEST(ScreenPara, RefusesAReplyNoScreenCanHave) {
    // Accepted widths run from 3 × to 24 × the height (36 at 12, 384 at 16), so 2 × and 25 × fall
    // just outside.
    const std::pair<int, int> refused[] = {
        {13, 39},    // height not in the table
        {16, 65},    // not a multiple of the height
        {16, 32},    // 2 × height
        {16, 400},   // 25 × height
        {12, 0},     // no width
        {0, 0},      // nothing at all
        {255, 2047}, // the largest bytes a reply can carry
    };
    for (const auto& [height, width] : refused) {
        ScreenPara p;
        const ScreenPara before = p;
        EXPECT_FALSE(p.takeReply(reply(height, width))) << height << "x" << width;
        // A refused reply leaves every field as it was.
        EXPECT_EQ(p, before) << height << "x" << width;
    }
}
