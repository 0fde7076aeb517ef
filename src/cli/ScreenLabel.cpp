/*
 * Builds the names messages give a screen: rows before columns, then the colour mode named from
 * its value 0, 1 or 2.
 */
#include "cli/ScreenLabel.h"

QString ScreenLabel::of(const SendGeometry& geometry) {
    return QStringLiteral("%1 x %2 %3").arg(geometry.height).arg(geometry.width).arg(modeName(geometry.rgb));
}

QString ScreenLabel::modeName(std::uint8_t rgb) {
    switch (rgb) {
    case 0:
        return QStringLiteral("red");
    case 1:
        return QStringLiteral("red-green");
    case 2:
        return QStringLiteral("RGB");
    // Any other value is shown as its number.
    default:
        return QStringLiteral("colour mode %1").arg(rgb);
    }
}
