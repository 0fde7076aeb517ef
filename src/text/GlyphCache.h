#pragma once

#include "text/GlyphBitmap.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

// The rasterised glyphs of all the faces of one font cache, kept up to a budget of bytes; the
// least recently used go first. One large glyph costs kilobytes, and a text can ask for thousands
// of distinct ones, so an unbounded cache lets a small file take all memory.
class GlyphCache {
public:
    // Enough for tens of thousands of glyphs of the sizes people choose, or a few thousand of the
    // largest size.
    static constexpr std::size_t kDefaultBudget = std::size_t{16} << 20;

    explicit GlyphCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // A key for the glyphs of one more face.
    std::uint32_t newFace() { return nextFace_++; }

    // The kept glyph `index` of `face`, now the most recently used; null when it is not kept.
    // Valid until the next insert.
    const GlyphBitmap* find(std::uint32_t face, std::uint32_t index);
    // Keeps a glyph (in place of the one kept under its key, if any) and drops the least recently used ones
    // beyond the budget; the new glyph itself stays whatever its size. Valid until the next insert.
    const GlyphBitmap& insert(std::uint32_t face, std::uint32_t index, GlyphBitmap glyph);

    std::size_t bytes() const { return bytes_; } // what the kept glyphs cost, bookkeeping included
    std::size_t count() const { return entries_.size(); }
    std::size_t budget() const { return budget_; }

private:
    struct Entry {
        std::uint64_t key;
        std::size_t cost;
        GlyphBitmap glyph;
    };
    using Entries = std::list<Entry>; // most recently used first

    static std::uint64_t keyOf(std::uint32_t face, std::uint32_t index) {
        return (std::uint64_t{face} << 32) | index;
    }

    std::size_t budget_;
    std::size_t bytes_ = 0;
    std::uint32_t nextFace_ = 0;
    Entries entries_;
    std::unordered_map<std::uint64_t, Entries::iterator> byKey_;
};
