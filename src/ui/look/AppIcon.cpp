/*
 * Builds the window icon at seven sizes from 16 to 256 pixels, each rendered from SVG onto a
 * transparent image; sizes 16 and 24 use the small drawing, the rest the large one.
 */
#include "ui/look/AppIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QIcon AppIcon::icon() {
    // Below 32 pixels the one-pixel-per-LED drawing stays sharp where the large one would blur.
    QSvgRenderer small(QStringLiteral(":/icons/dravik-16.svg"));
    QSvgRenderer large(QStringLiteral(":/icons/dravik.svg"));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        QSvgRenderer& svg = size < 32 ? small : large;
        // A drawing that fails to load leaves its sizes out; if both fail the icon stays empty.
        if (!svg.isValid())
            continue;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
