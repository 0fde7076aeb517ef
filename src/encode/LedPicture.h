#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <vector>

class StreamPages;

// The pages of a program stream as the sign lights them: every LED a round dot of `scale`
// pixels on black (unlit ones faintly), each record under its caption, its pages side by side
// and wrapped into rows, records one under the other below a title.
class LedPicture {
public:
    // `captions` has one image per record; the images are drawn as they are.
    LedPicture(const StreamPages& pages, int scale, QImage title, std::vector<QImage> captions);

    QSize size() const { return size_; }
    QImage draw() const;

    // One page alone, `scale` pixels per LED, as draw() shows it.
    static QImage drawPage(const StreamPages& pages, std::size_t record, int page, int scale);

private:
    struct Placed {
        std::size_t record;
        int page;
        QPoint at;
    };

    void layout();
    static void drawPageAt(QImage& image, QPoint at, const StreamPages& pages, std::size_t record, int page,
                           int scale, const std::vector<QPoint>& dot);

    const StreamPages& pages_;
    int scale_;
    QImage title_;
    std::vector<QImage> captions_;
    std::vector<QPoint> dot_; // the pixels of one LED in its cell
    std::vector<QPoint> captionAt_;
    std::vector<Placed> placed_;
    QSize size_;
};
