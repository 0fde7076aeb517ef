#pragma once

#include "richtext/CharFormat.h"
#include "richtext/RichText.h"

#include <QImage>
#include <QString>

#include <set>

// Formats and texts the text tests share. DejaVu Sans Mono gives every glyph one advance.
namespace samples {

inline CharFormat format(const QString& face, int twips, std::uint32_t color = 0x0000FF,
                         bool underline = false, bool bold = false, bool italic = false) {
    CharFormat out;
    out.faceName = face;
    out.heightTwips = twips;
    out.color = color;
    out.underline = underline;
    out.bold = bold;
    out.italic = italic;
    return out;
}

inline CharFormat mono(int twips = 240, bool underline = false, std::uint32_t color = 0x0000FF) {
    return format(QStringLiteral("DejaVu Sans Mono"), twips, color, underline);
}

inline RichText text(const QString& characters, const CharFormat& f) {
    RichText out;
    out.text = characters;
    out.formats.assign(static_cast<std::size_t>(characters.size()), f);
    return out;
}

inline void append(RichText& to, const QString& characters, const CharFormat& f) {
    to.text += characters;
    to.formats.insert(to.formats.end(), static_cast<std::size_t>(characters.size()), f);
}

// Columns of row y that are not black.
inline std::set<int> litColumns(const QImage& image, int y) {
    std::set<int> out;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != qRgb(0, 0, 0))
            out.insert(x);
    }
    return out;
}

inline std::set<int> range(int from, int to) {
    std::set<int> out;
    for (int x = from; x < to; ++x)
        out.insert(x);
    return out;
}

// A copy of `image` moved down by `rows` (up when negative), black where nothing moved in.
inline QImage shifted(const QImage& image, int rows) {
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(qRgb(0, 0, 0));
    for (int y = 0; y < image.height(); ++y) {
        if (y - rows >= 0 && y - rows < image.height()) {
            for (int x = 0; x < image.width(); ++x)
                out.setPixel(x, y, image.pixel(x, y - rows));
        }
    }
    return out;
}

} // namespace samples
