/*
 * A push button that paints a framed swatch of its colour and, on click, asks the picker function
 * for a new one. By default the picker opens Qt's colour dialog. A valid answer goes through
 * setColor before colorPicked is emitted.
 */
#include "ui/panel/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent) {
    setAccessibleName(tr("Color"));
    picker_ = [](const QColor& current, QWidget* owner) { return QColorDialog::getColor(current, owner); };
    connect(this, &QPushButton::clicked, this, &ColorButton::pick);
}

void ColorButton::setColor(const QColor& color) {
    color_ = color;
    setAccessibleDescription(color.name());
    update();
}

void ColorButton::pick() {
    const QColor chosen = picker_(color_, window());
    if (!chosen.isValid())
        return;
    setColor(chosen);
    emit colorPicked(chosen);
}

void ColorButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    // The 4-pixel inset leaves the bevel visible; the outline rect is one pixel smaller because
    // drawRect covers one extra pixel right and down.
    const QRect swatch = rect().adjusted(4, 4, -4, -4);
    painter.fillRect(swatch, color_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
