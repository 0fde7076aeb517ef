#include "text/GlyphCache.h"

namespace {

// The list node, the hash node and the bitmap's own fields around the bits: roughly what a kept
// glyph costs beyond its bits.
constexpr std::size_t kEntryOverhead = 96;

} // namespace

const GlyphBitmap* GlyphCache::find(std::uint32_t face, std::uint32_t index) {
    const auto it = byKey_.find(keyOf(face, index));
    if (it == byKey_.end())
        return nullptr;
    if (it->second != entries_.begin())
        entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->glyph;
}

const GlyphBitmap& GlyphCache::insert(std::uint32_t face, std::uint32_t index, GlyphBitmap glyph) {
    const std::uint64_t key = keyOf(face, index);
    if (const auto kept = byKey_.find(key); kept != byKey_.end()) {
        bytes_ -= kept->second->cost;
        entries_.erase(kept->second);
        byKey_.erase(kept);
    }
    const std::size_t cost = glyph.bits.capacity() + kEntryOverhead;
    entries_.push_front({key, cost, std::move(glyph)});
    byKey_.emplace(key, entries_.begin());
    bytes_ += cost;
    while (bytes_ > budget_ && entries_.size() > 1) {
        const Entry& oldest = entries_.back();
        bytes_ -= oldest.cost;
        byKey_.erase(oldest.key);
        entries_.pop_back();
    }
    return entries_.front().glyph;
}
