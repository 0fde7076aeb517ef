#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

// What every window shares: its background, its colours against a light or dark desktop, its
// place on the screen and the direction of its language.
class WindowLook {
public:
    // The editor's own lavender, kept for light desktops.
    static const QColor kLightBackground;

    // A palette whose windows are darker than their text.
    static bool isDark(const QPalette& palette);
    // The background of the windows' client areas: the lavender under a light palette, the
    // palette's own window colour under a dark one.
    static QColor background(const QPalette& palette);
    // The colour drawn icons and captions take: the palette's text colour, which the palette
    // keeps readable on its window colour (and on the lavender: light palettes have dark text).
    static QColor foreground(const QPalette& palette);
    // Fills `widget` with the background; its children's text keeps the palette's colour. Call
    // again when the palette changes.
    static void paintBackground(QWidget* widget);

    // The contrast ratio of two colours (1 to 21), as accessibility guidelines measure it.
    static double contrast(const QColor& a, const QColor& b);

    // Centres `window` over `parent` (over the primary screen without one), on the parent's
    // screen, and moves it inside that screen's free area. On platforms where the compositor
    // places windows (Wayland) the request is only a hint.
    static void placeOver(QWidget* window, const QWidget* parent);

    // Right to left for the languages written that way (Arabic), left to right otherwise.
    static Qt::LayoutDirection directionOf(int language);
};
