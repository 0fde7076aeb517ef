#pragma once

#include "text/FontCache.h"
#include "text/TextRenderer.h"

#include <QImage>
#include <QString>

// Captions of the rendered picture, drawn by the sign's own text engine: one line, white on black.
class LabelPainter {
public:
    static constexpr int kHeight = 16; // rows of every caption

    LabelPainter() : renderer_(fonts_) {}

    // As wide as the text; a null image for an empty text or when no font can be found.
    QImage draw(const QString& text);

private:
    FontCache fonts_;
    TextRenderer renderer_;
};
