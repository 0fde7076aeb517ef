#include "ui/ToolIcons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <array>

namespace {

constexpr int kImageCount = static_cast<int>(ToolImage::Spare) + 1;

// Resource names in the order of ToolImage.
constexpr std::array<const char*, kImageCount> kFiles = {
    ":/icons/text.svg",         ":/icons/image.svg",  ":/icons/animation.svg",
    ":/icons/time.svg",         ":/icons/delete.svg", ":/icons/checktime.svg",
    ":/icons/searchscreen.svg", ":/icons/send.svg",   ":/icons/spare.svg",
};

QPixmap render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return QPixmap::fromImage(image);
}

QIcon load(int index) {
    QSvgRenderer svg(QString::fromLatin1(kFiles[static_cast<std::size_t>(index)]));
    if (!svg.isValid())
        return {};
    // Drawn once per size rather than scaled by the icon engine: the images sit on whole pixels
    // at 16 and at 32 (high-dpi screens), and would blur if one were scaled to the other.
    QIcon icon;
    icon.addPixmap(render(svg, 16));
    icon.addPixmap(render(svg, 32));
    return icon;
}

} // namespace

QIcon ToolIcons::icon(ToolImage image) {
    const int index = static_cast<int>(image);
    if (index < 0 || index >= kImageCount)
        return {};
    // The toolbar and the tree ask for the same images again and again; draw them once.
    static const std::array<QIcon, kImageCount> cache = [] {
        std::array<QIcon, kImageCount> icons;
        for (int i = 0; i < kImageCount; ++i)
            icons[static_cast<std::size_t>(i)] = load(i);
        return icons;
    }();
    return cache[static_cast<std::size_t>(index)];
}
