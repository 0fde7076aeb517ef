#pragma once

#include <QColor>
#include <QHash>
#include <QIconEngine>

#include <functional>

// An icon drawn in the application palette's colours at the moment it is shown, so a change of
// palette (a dark desktop theme) repaints it readable without anyone asking for it again.
class PaletteIconEngine : public QIconEngine {
public:
    // Draws the picture `side` pixels square: its lines in `ink`, its light areas in `paper`.
    using Draw = std::function<QPixmap(int side, const QColor& ink, const QColor& paper)>;

    explicit PaletteIconEngine(Draw draw);

    static QIcon icon(Draw draw);

    // The ink and paper of `mode` under the application's palette: the palette's text colour on
    // its base, the highlighted text colour for a selected icon. A checked (on) icon is drawn as
    // a selected one, filled with the selection's colour.
    static QColor ink(QIcon::Mode mode);
    static QColor paper(QIcon::Mode mode);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    bool isNull() override { return false; }

private:
    // 16 pixels, or 32 where that many device pixels are given: drawn on whole pixels at both.
    static int sideFor(const QSize& size);
    QPixmap drawn(int side, QIcon::Mode mode, QIcon::State state);

    Draw draw_;
    QHash<QString, QPixmap> cache_; // by side, mode and colours
};
