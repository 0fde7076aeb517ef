#pragma once

#include <QSize>

#include <cstdint>

// Bounds the memory the image codec may take for one picture or frame. A file's header can
// claim any size; the codec refuses to allocate past the budget while this object lives.
// The codec's limit is process-wide, so the previous limit comes back on destruction.
class DecodeBudget {
public:
    explicit DecodeBudget(std::int64_t maxBytes);
    ~DecodeBudget();
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // True when a picture of this size, decoded at 32 bits per pixel, stays within maxBytes.
    static bool fits(QSize size, std::int64_t maxBytes);

private:
    int previousMegabytes_;
};
