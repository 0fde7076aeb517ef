#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

// Writes small GIF files for tests and benchmarks; Qt reads GIF but does not write it.
// One global colour table of the colours used (at most 255, plus one transparent entry);
// pixels with alpha 0 are transparent. The data is LZW-coded with a clear code often enough
// that every code stays 9 bits wide.
class GifWriter {
public:
    enum class Disposal { None = 1, Background = 2, Previous = 3 };

    explicit GifWriter(QSize screen);

    // A frame drawn at `offset` of the logical screen.
    void addFrame(const QImage& image, QPoint offset = {}, Disposal disposal = Disposal::None);

    // Empty when the frames use more than 255 colours.
    QByteArray data() const;
    bool save(const QString& path) const;

private:
    struct Frame {
        QImage image;
        QPoint offset;
        Disposal disposal;
    };

    QSize screen_;
    std::vector<Frame> frames_;
};
