#pragma once

#include "encode/SendGeometry.h"

#include <QString>

#include <cstdint>
#include <memory>

class ProgramItem;
class SourceBitmap;

// What the program encoder needs of the text engine for a text item.
class TextItemRenderer {
public:
    virtual ~TextItemRenderer() = default;

    // The colour (red in the low byte) for text in the automatic colour; an engine without
    // that notion ignores it.
    virtual void setAutoColor(std::uint32_t /*color*/) {}

    // Reads the item's rich-text file at `path` and lays the text out for the screen.
    // Returns the laid-out width in columns; 0 when the file cannot be read or holds nothing.
    // A text wider than ProgramEncoder::maxBitmapColumns may be measured only until its width
    // passes that: it is too large either way.
    virtual int measure(const ProgramItem& item, const QString& path, const SendGeometry& geometry) = 0;

    // Draws the text that the last call to measure() laid out, for the same item and geometry:
    // a bitmap of geometry.height rows, `measuredWidth` columns plus the alignment pad.
    // May draw lazily as the encoder reads it, and may be wider than any bitmap kept in memory.
    virtual std::unique_ptr<SourceBitmap> render(const ProgramItem& item, int measuredWidth,
                                                 const SendGeometry& geometry) = 0;
};
