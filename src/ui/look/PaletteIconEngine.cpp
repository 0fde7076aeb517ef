#include "ui/look/PaletteIconEngine.h"

#include "ui/look/WindowLook.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

PaletteIconEngine::PaletteIconEngine(Draw draw) : draw_(std::move(draw)) {}

QIcon PaletteIconEngine::icon(Draw draw) {
    return QIcon(new PaletteIconEngine(std::move(draw)));
}

QColor PaletteIconEngine::ink(QIcon::Mode mode) {
    const QPalette palette = QGuiApplication::palette();
    return mode == QIcon::Selected ? palette.color(QPalette::Active, QPalette::HighlightedText)
                                   : WindowLook::foreground(palette);
}

QColor PaletteIconEngine::paper(QIcon::Mode mode) {
    const QPalette palette = QGuiApplication::palette();
    return mode == QIcon::Selected ? palette.color(QPalette::Active, QPalette::Highlight)
                                   : palette.color(QPalette::Active, QPalette::Base);
}

int PaletteIconEngine::sideFor(const QSize& size) {
    return std::min(size.width(), size.height()) >= 32 ? 32 : 16;
}

QPixmap PaletteIconEngine::drawn(int side, QIcon::Mode mode, QIcon::State state) {
    // A disabled icon is the normal one greyed by the style, as for any other icon.
    // A checked button's picture is drawn as a selected one, on the selection's colour, so it
    // stands out from the unchecked ones beside it whatever the style does for checked buttons.
    const bool on = state == QIcon::On && mode != QIcon::Disabled;
    const QIcon::Mode drawnMode = on ? QIcon::Selected : mode == QIcon::Disabled ? QIcon::Normal : mode;
    const QColor lines = ink(drawnMode);
    const QColor light = paper(drawnMode);
    const QString key =
        QStringLiteral("%1 %2 %3 %4 %5").arg(side).arg(mode).arg(on).arg(lines.rgba()).arg(light.rgba());
    if (const auto found = cache_.constFind(key); found != cache_.constEnd())
        return *found;
    QPixmap pixmap = draw_(side, lines, light);
    if (on) {
        QPixmap backed(pixmap.size());
        backed.fill(light);
        QPainter painter(&backed);
        painter.drawPixmap(0, 0, pixmap);
        painter.end();
        pixmap = backed;
    }
    if (mode == QIcon::Disabled && qApp != nullptr) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
    }
    cache_.insert(key, pixmap);
    return pixmap;
}

QPixmap PaletteIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return drawn(sideFor(size), mode, state);
}

QPixmap PaletteIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) {
    // `size` already counts device pixels.
    return pixmap(size, mode, state);
}

QSize PaletteIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    const int side = std::min({sideFor(size), size.width(), size.height()});
    return QSize(side, side);
}

QList<QSize> PaletteIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return {QSize(16, 16), QSize(32, 32)};
}

void PaletteIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    // Drawn for the device's pixels only when more of them than the rectangle's were asked for.
    shown.setDevicePixelRatio(shown.width() > rect.width() ? ratio : 1.0);
    const QSize logical = (QSizeF(shown.size()) / shown.devicePixelRatio()).toSize();
    QRect place(QPoint(0, 0), logical);
    place.moveCenter(rect.center());
    painter->drawPixmap(place, shown);
}

QIconEngine* PaletteIconEngine::clone() const {
    return new PaletteIconEngine(draw_);
}
