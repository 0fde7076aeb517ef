#pragma once

#include <cstddef>

// How a run of the program encoder ended.
enum class EncodeStatus {
    Ok,
    TooLarge,    // the stream would pass what the card stores; nothing is left in it
    BadGeometry, // the screen cannot be encoded for; the stream is empty
};

struct EncodeResult {
    EncodeStatus status = EncodeStatus::Ok;
    // Ok: the stream's length. TooLarge: the length the stream would have reached with the
    // record that did not fit; for a text, measured only until it no longer fits, the length
    // with that much of it. BadGeometry: 0.
    std::size_t size = 0;

    bool ok() const { return status == EncodeStatus::Ok; }
    bool operator==(const EncodeResult&) const = default;
};
