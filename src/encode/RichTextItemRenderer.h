#pragma once

#include "encode/TextItemRenderer.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/TextRenderer.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// The text engine of the card: reads a text item's rich-text file and lays it out and draws it
// with monochrome fonts, exactly as the preview does.
class RichTextItemRenderer : public TextItemRenderer {
public:
    RichTextItemRenderer() : renderer_(fonts_) {}

    // Rich text held in memory and read, by the same reader, in place of the file at `path`.
    void provide(const QString& path, const QByteArray& rtf) { provided_.insert(path, rtf); }

    void setAutoColor(std::uint32_t color) override { renderer_.setAutoColor(color); }
    // Pages that keep words whole (TextRenderer::setKeepWords).
    void setKeepWords(bool keep) { renderer_.setKeepWords(keep); }
    // Text items draw `text` in place of their files until set back to null: the text being
    // edited, which must outlive its use here.
    void setTextInPlaceOfFiles(const RichText* text) { inPlaceOfFiles_ = text; }
    int measure(const ProgramItem& item, const QString& path, const SendGeometry& geometry) override;
    // The bitmap draws from the document measure() loaded and from the font cache here, so it
    // must be read before the next measure() and not outlive this object.
    std::unique_ptr<SourceBitmap> render(const ProgramItem& item, int measuredWidth,
                                         const SendGeometry& geometry) override;

private:
    QHash<QString, QByteArray> provided_;
    const RichText& document() const { return inPlaceOfFiles_ ? *inPlaceOfFiles_ : reader_.document(); }

    RichTextReader reader_;
    const RichText* inPlaceOfFiles_ = nullptr;
    FontCache fonts_;
    TextRenderer renderer_;
};
