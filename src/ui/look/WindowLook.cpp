/*
 * Derives window colours from the palette, places windows on the screen and picks the layout
 * direction. Brightness is compared by relative luminance: isDark and contrast both weight the
 * linearised sRGB channels, so contrast runs from 1 for equal colours to 21 for black on white.
 * placeOver centres a window and then clamps it into the screen's available area.
 */
#include "ui/look/WindowLook.h"

#include "app/UiText.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

const QColor WindowLook::kLightBackground(188, 197, 230);

namespace {

// The resolved language number whose texts are written right to left.
constexpr int kArabic = 4;

// Undoes the sRGB gamma of a channel given from 0 to 1.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

bool WindowLook::isDark(const QPalette& palette) {
    // Dark when the window colour is dimmer than its text; equal luminance counts as light.
    return luminance(palette.color(QPalette::Window)) < luminance(palette.color(QPalette::WindowText));
}

QColor WindowLook::background(const QPalette& palette) {
    return isDark(palette) ? palette.color(QPalette::Window) : kLightBackground;
}

QColor WindowLook::foreground(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

void WindowLook::paintBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    // Taken from the application palette rather than the widget's, so calling again after a theme
    // change follows the desktop.
    palette.setColor(QPalette::Window, background(QGuiApplication::palette()));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

double WindowLook::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 keeps black from dividing by zero: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void WindowLook::placeOver(QWidget* window, const QWidget* parent) {
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect free = screen->availableGeometry();
    // A hidden parent has no place worth centring on, so the window centres on the free area
    // instead.
    const QRect over = parent != nullptr && parent->isVisible() ? parent->frameGeometry() : free;
    QSize size = window->frameGeometry().size().expandedTo(window->size());
    // Before its first showing a window has no frame yet: the parent's frame stands in for it.
    if (window->frameGeometry().size() == window->size() && parent != nullptr)
        size += parent->frameGeometry().size() - parent->size();
    QRect place(QPoint(0, 0), size);
    place.moveCenter(over.center());
    // Never partly off screen: the title bar and the whole window stay reachable.
    place.moveLeft(
        std::clamp(place.left(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
    place.moveTop(
        std::clamp(place.top(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
    window->move(place.topLeft());
}

Qt::LayoutDirection WindowLook::directionOf(int language) {
    return UiText::resolveLanguage(language) == kArabic ? Qt::RightToLeft : Qt::LeftToRight;
}
