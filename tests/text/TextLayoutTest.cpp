#include "text/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LayoutCase {
    const char* name;
    std::vector<int> advances;
    int screenWidth;
    int x0;
    std::vector<int> columns;
    int end;
};

TEST(TextLayout, PageFillingKeepsCharactersWholeOnAPage) {
    const std::vector<LayoutCase> cases = {
        {"ten 8-column characters",
         std::vector<int>(10, 8),
         64,
         0,
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 72},
         80},
        {"ten 10-column characters",
         std::vector<int>(10, 10),
         64,
         0,
         {0, 10, 20, 30, 40, 50, 64, 74, 84, 94},
         104},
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
    };
    for (const LayoutCase& c : cases) {
        const TextPlacement placement = TextLayout::pageFilling(c.advances, c.screenWidth, c.x0);
        EXPECT_EQ(placement.columns, c.columns) << c.name;
        EXPECT_EQ(placement.end, c.end) << c.name;
    }
}

TEST(TextLayout, ContinuousPlacesCharactersBackToBack) {
    const TextPlacement placement = TextLayout::continuous(std::vector<int>(10, 10), 0);
    EXPECT_EQ(placement.columns, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    EXPECT_EQ(placement.end, 100);
    EXPECT_EQ(TextLayout::continuous(std::vector<int>{5, 7}, 3).columns, (std::vector<int>{3, 8}));
}

TEST(TextLayout, AlignPadOnlyForTextsThatFit) {
    struct {
        int align, textWidth, screenWidth, pad;
    } const cases[] = {
        {0, 40, 64, 0}, {1, 40, 64, 12}, {2, 40, 64, 24}, {1, 41, 64, 11}, {1, 64, 64, 0},
        {2, 64, 64, 0}, {1, 70, 64, 0},  {2, 70, 64, 0},  {3, 40, 64, 0},  {-1, 40, 64, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextLayout::alignPad(c.align, c.textWidth, c.screenWidth), c.pad)
            << "align " << c.align << ", width " << c.textWidth;
}

} // namespace
