/*
 * Draws the bold, italic and underline toggle pictures as one serif letter on a transparent
 * square. The drawing is handed to PaletteIconEngine as a function of side and ink colour; the
 * third colour it passes is ignored.
 */
#include "ui/panel/FormatIcons.h"

#include "ui/look/PaletteIconEngine.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

QPixmap draw(FormatIcons::Kind kind, int side, const QColor& ink) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Serif"));
    // The letter is 13/16 of the side: 13 pixels at 16, 26 at 32.
    font.setPixelSize(side * 13 / 16);
    font.setBold(kind == FormatIcons::Kind::Bold);
    font.setItalic(kind == FormatIcons::Kind::Italic);
    painter.setFont(font);
    painter.setPen(ink);
    const char* letter = kind == FormatIcons::Kind::Bold     ? "B"
                         : kind == FormatIcons::Kind::Italic ? "I"
                                                             : "U";
    // The underline's letter is centred in the top 13/16 only, leaving room for the bar below. At
    // side 16 the bar is 1 pixel thick at y 14, x 3, 10 wide; at 32 it is 2 thick at y 28, x 6, 20
    // wide.
    const QRect letterBox(0, 0, side, kind == FormatIcons::Kind::Underline ? side * 13 / 16 : side);
    painter.drawText(letterBox, Qt::AlignCenter, QString::fromLatin1(letter));
    if (kind == FormatIcons::Kind::Underline) {
        const int thickness = std::max(1, side / 16);
        painter.fillRect(QRect(side * 3 / 16, side - 2 * thickness, side * 10 / 16, thickness), ink);
    }
    return pixmap;
}

} // namespace

QIcon FormatIcons::icon(Kind kind) {
    return PaletteIconEngine::icon(
        [kind](int side, const QColor& ink, const QColor&) { return draw(kind, side, ink); });
}
