#include "ui/look/ToolIcons.h"

#include "ui/look/PaletteIconEngine.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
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

// The colours the drawings are made in: their lines (#26324a) and their light areas (#ffffff).
constexpr QLatin1StringView kInk("#26324a");

// Both colours in one pass, so white ink does not then turn into paper.
QString recoloured(const QString& svg, const QColor& ink, const QColor& paper) {
    static const QRegularExpression colours(QStringLiteral("#26324a|#ffffff"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = colours.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(svg).mid(from, m.capturedStart() - from);
        out += m.captured().compare(kInk, Qt::CaseInsensitive) == 0 ? ink.name() : paper.name();
        from = m.capturedEnd();
    }
    out += QStringView(svg).mid(from);
    return out;
}

QByteArray readSvg(int index) {
    QFile file(QString::fromLatin1(kFiles[static_cast<std::size_t>(index)]));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QIcon load(int index) {
    const QString svg = QString::fromUtf8(readSvg(index));
    if (!QSvgRenderer(svg.toUtf8()).isValid())
        return {};
    // Drawn once per size rather than scaled by the icon engine: the images sit on whole pixels
    // at 16 and at 32 (high-dpi screens), and would blur if one were scaled to the other.
    return PaletteIconEngine::icon([svg](int side, const QColor& ink, const QColor& paper) {
        QSvgRenderer renderer(recoloured(svg, ink, paper).toUtf8());
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, side, side));
        painter.end();
        return QPixmap::fromImage(image);
    });
}

} // namespace

QIcon ToolIcons::icon(ToolImage image) {
    const int index = static_cast<int>(image);
    if (index < 0 || index >= kImageCount)
        return {};
    // The toolbar and the tree ask for the same images again and again; read them once. The icons
    // draw themselves in the palette of the moment.
    static const std::array<QIcon, kImageCount> cache = [] {
        std::array<QIcon, kImageCount> icons;
        for (int i = 0; i < kImageCount; ++i)
            icons[static_cast<std::size_t>(i)] = load(i);
        return icons;
    }();
    return cache[static_cast<std::size_t>(index)];
}
