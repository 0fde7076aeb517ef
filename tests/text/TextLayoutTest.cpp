#include "text/TextLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Columns = std::vector<std::int64_t>;

struct LayoutCase {
    const char* name;
    Columns advances;
    int screenWidth;
    std::int64_t x0;
    Columns columns;
    std::int64_t end;
};

constexpr std::int64_t kBillion = 1'000'000'000;

TEST(TextLayout, PageFillingKeepsCharactersWholeOnAPage) {
    const std::vector<LayoutCase> cases = {
        {"ten 8-column characters", Columns(10, 8), 64, 0, {0, 8, 16, 24, 32, 40, 48, 56, 64, 72}, 80},
        {"ten 10-column characters", Columns(10, 10), 64, 0, {0, 10, 20, 30, 40, 50, 64, 74, 84, 94}, 104},
        {"a page filled exactly", {32, 32, 8}, 64, 0, {0, 32, 64}, 72},
        {"a second page breaks too", {30, 30, 30, 30, 30}, 64, 0, {0, 30, 64, 94, 128}, 158},
        {"aligned start", {10, 10}, 64, 12, {12, 22}, 32},
        {"zero-width characters stay put", {0, 10, 0}, 64, 0, {0, 0, 10}, 10},
        // A character wider than the screen starts where it is on an empty page, and the text goes
        // on where it ends instead of drawing over its tail.
        {"wide first character", {100, 10}, 64, 0, {0, 100}, 110},
        {"wide character after others", {10, 100, 10}, 64, 0, {0, 64, 164}, 174},
        {"wide character then a misfit", {100, 30}, 64, 0, {0, 128}, 158},
        {"wide character of two whole pages", {128, 10}, 64, 0, {0, 128}, 138},
        {"no characters", {}, 64, 0, {}, 0},
        // Past 2^31 columns the pages still break where they should.
        {"wide characters past 2^31",
         {kBillion, kBillion, kBillion, 10},
         64,
         0,
         // Each wide character ends 1e9 mod 64 = 0 columns into a page, so the next starts there.
         {0, kBillion, 2 * kBillion, 3 * kBillion},
         3 * kBillion + 10},
    };
    for (const LayoutCase& c : cases) {
        const TextPlacement placement = TextLayout::pageFilling(c.advances, c.screenWidth, c.x0);
        EXPECT_EQ(placement.columns, c.columns) << c.name;
        EXPECT_EQ(placement.end, c.end) << c.name;
    }
}

TEST(TextLayout, ContinuousPlacesCharactersBackToBack) {
    const TextPlacement placement = TextLayout::continuous(Columns(10, 10), 0);
    EXPECT_EQ(placement.columns, (Columns{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(placement.end, 100);
    EXPECT_EQ(TextLayout::continuous(Columns{5, 7}, 3).columns, (Columns{3, 8}));
}

// 70,000 characters of 40,000 columns: their sum passes 2^31. A character that wide takes
// 105 whole pages of 384 columns, the next one starts on the page after.
TEST(TextLayout, WidthsSumPast32Bits) {
    const Columns advances(70'000, 40'000);
    const TextPlacement strip = TextLayout::continuous(advances, 0);
    EXPECT_EQ(strip.end, std::int64_t{70'000} * 40'000);
    EXPECT_EQ(strip.columns.back(), std::int64_t{69'999} * 40'000);
    const TextPlacement pages = TextLayout::pageFilling(advances, 384, 0);
    const std::int64_t stride = 105 * 384;
    EXPECT_EQ(pages.columns[1], stride);
    EXPECT_EQ(pages.columns.back(), 69'999 * stride);
    EXPECT_EQ(pages.end, 69'999 * stride + 40'000);
    EXPECT_GT(pages.end, std::int64_t{1} << 31);
}

TEST(TextLayout, AlignPadOnlyForTextsThatFit) {
    struct {
        int align;
        std::int64_t textWidth;
        int screenWidth, pad;
    } const cases[] = {
        {0, 40, 64, 0},
        {1, 40, 64, 12},
        {2, 40, 64, 24},
        {1, 41, 64, 11},
        {1, 64, 64, 0},
        {2, 64, 64, 0},
        {1, 70, 64, 0},
        {2, 70, 64, 0},
        {3, 40, 64, 0},
        {-1, 40, 64, 0},
        {2, 0, 64, 64},
        {1, std::int64_t{1} << 32, 64, 0},
        {2, (std::int64_t{1} << 32) + 40, 64, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLayout::alignPad(c.align, c.textWidth, c.screenWidth), c.pad)
            << "align " << c.align << ", width " << c.textWidth;
}

} // namespace
