/*
 * Draws the bold, italic or underline letter into transparent pixmaps and bundles a 16-pixel and a
 * 32-pixel one into a QIcon, which picks the size that suits the display.
 */
#include "ui/FormatIcons.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

QPixmap draw(FormatIcons::Kind kind, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Serif"));
    // 13/16 of the side: 13 pixels at 16, 26 at 32.
    font.setPixelSize(side * 13 / 16);
    font.setBold(kind == FormatIcons::Kind::Bold);
    font.setItalic(kind == FormatIcons::Kind::Italic);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const char* letter = kind == FormatIcons::Kind::Bold     ? "B"
                         : kind == FormatIcons::Kind::Italic ? "I"
                                                             : "U";
    // The underline's letter is centred in the top 13/16 of the square, which leaves room for the
    // bar below it.
    const QRect letterBox(0, 0, side, kind == FormatIcons::Kind::Underline ? side * 13 / 16 : side);
    painter.drawText(letterBox, Qt::AlignCenter, QString::fromLatin1(letter));
    if (kind == FormatIcons::Kind::Underline) {
        const int thickness = std::max(1, side / 16);
        // At 16 the bar is 1 pixel thick at x 3, y 14 and 10 wide; at 32 it is 2 thick at x 6, y
        // 28 and 20 wide.
        painter.fillRect(QRect(side * 3 / 16, side - 2 * thickness, side * 10 / 16, thickness), Qt::black);
    }
    return pixmap;
}

} // namespace

QIcon FormatIcons::icon(Kind kind) {
    QIcon icon;
    icon.addPixmap(draw(kind, 16));
    icon.addPixmap(draw(kind, 32));
    return icon;
}
