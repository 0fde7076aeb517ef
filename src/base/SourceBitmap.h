#pragma once

#include <QRgb>

// A picture the page writer cuts into pages. Rows and columns outside it read as no pixel, so
// the writer only asks for what lies inside. Renderers may draw lazily, page by page, which is
// why a bitmap may be wider than any picture that is ever held in memory at once.
class SourceBitmap {
public:
    virtual ~SourceBitmap() = default;
    virtual int width() const = 0;  // columns
    virtual int height() const = 0; // rows
    // Writes the pixels of row y, columns x .. x + count - 1, to `out`.
    // The caller keeps 0 <= y < height(), 0 <= x, count >= 0 and x + count <= width().
    virtual void readRow(int y, int x, int count, QRgb* out) = 0;
};
