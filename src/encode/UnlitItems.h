#pragma once

#include "encode/SendGeometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ProgramItem;

// The checked items whose record lights no LED at all: a picture in colours the screen cannot
// show (the picture filter leaves them dark), a text in black or in a colour the screen lacks, an
// empty text. The sign plays such an item as a dark screen, which nobody means, so both programs
// warn about it. Clock items never count: the sign draws them itself.
//
// `stream` is the encoder's stream of these items for `geometry`, whose records follow the
// checked items in order. Returns positions in `items`, ascending.
std::vector<std::size_t> unlitItems(std::span<const ProgramItem> items, std::span<const std::uint8_t> stream,
                                    const SendGeometry& geometry);
