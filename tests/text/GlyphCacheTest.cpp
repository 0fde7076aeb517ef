#include "text/GlyphCache.h"

#include <gtest/gtest.h>

namespace {

// A glyph of `rows` one-byte rows, told apart by its row count.
GlyphBitmap glyphOf(int rows) {
    GlyphBitmap out;
    out.width = 8;
    out.rows = rows;
    out.pitch = 1;
    out.bits.assign(static_cast<std::size_t>(rows), 0xFF);
    return out;
}

// What one glyph of `rows` rows costs the cache.
std::size_t costOf(int rows) {
    GlyphCache probe;
    probe.insert(probe.newFace(), 0, glyphOf(rows));
    return probe.bytes();
}

TEST(GlyphCache, DropsTheLeastRecentlyUsedGlyphsBeyondItsBudget) {
    GlyphCache cache(3 * costOf(1000));
    const std::uint32_t face = cache.newFace();
    for (std::uint32_t index = 1; index <= 3; ++index)
        cache.insert(face, index, glyphOf(1000));
    ASSERT_NE(cache.find(face, 1), nullptr); // now the most recently used
    cache.insert(face, 4, glyphOf(1000));

    EXPECT_EQ(cache.find(face, 2), nullptr);
    for (const std::uint32_t kept : {1u, 3u, 4u})
        EXPECT_NE(cache.find(face, kept), nullptr) << kept;
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_LE(cache.bytes(), cache.budget());

    // A glyph larger than the whole budget is still kept, alone.
    EXPECT_EQ(cache.insert(face, 5, glyphOf(10'000)).rows, 10'000);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.bytes(), costOf(10'000));
    ASSERT_NE(cache.find(face, 5), nullptr);
    // Kept again under the same key, it replaces the old one.
    cache.insert(face, 5, glyphOf(10));
    EXPECT_EQ(cache.find(face, 5)->rows, 10);
    EXPECT_EQ(cache.bytes(), costOf(10));
}

TEST(GlyphCache, KeepsTheGlyphsOfEachFaceApart) {
    GlyphCache cache;
    const std::uint32_t first = cache.newFace();
    const std::uint32_t second = cache.newFace();
    cache.insert(first, 7, glyphOf(1));
    cache.insert(second, 7, glyphOf(2));
    EXPECT_EQ(cache.find(first, 7)->rows, 1);
    EXPECT_EQ(cache.find(second, 7)->rows, 2);
    EXPECT_EQ(cache.find(second, 8), nullptr);
}

} // namespace
