#pragma once

#include "SolidBitmap.h"
#include "encode/ImageBitmap.h"
#include "encode/TextItemRenderer.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QStringList>

// Stands in for the text engine: each data file name draws as a fixed picture, or as a red
// strip of a given width. Other names read as missing files.
class FakeTextRenderer : public TextItemRenderer {
public:
    void setText(const QString& fileName, const QImage& picture) { pictures_.insert(fileName, picture); }
    void setRedText(const QString& fileName, int columns) { widths_.insert(fileName, columns); }

    int measure(const ProgramItem&, const QString& path, const SendGeometry&) override {
        measuredPaths.append(path);
        current_ = QFileInfo(path).fileName();
        if (pictures_.contains(current_))
            return pictures_.value(current_).width();
        return widths_.value(current_, 0);
    }

    std::unique_ptr<SourceBitmap> render(const ProgramItem&, int measuredWidth,
                                         const SendGeometry& geometry) override {
        ++renders;
        if (pictures_.contains(current_))
            return std::make_unique<ImageBitmap>(pictures_.value(current_));
        return std::make_unique<SolidBitmap>(measuredWidth, geometry.height, qRgb(255, 0, 0));
    }

    QStringList measuredPaths;
    int renders = 0;

private:
    QHash<QString, QImage> pictures_;
    QHash<QString, int> widths_;
    QString current_;
};
