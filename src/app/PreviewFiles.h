#pragma once

#include "richtext/RichText.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/PreviewRenderer.h"
#include "text/TextAttributes.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

struct AppSettings;
class ProgramItem;

// The preview's round trip through its exchange files: the edited text goes out as "test.rtf",
// is read back and drawn by the card's text code, and the picture goes out as "test.bmp" and is
// shown from there. Going through the rich-text file shows exactly what the item's own file will
// give the card. The files are overwritten at every refresh and never deleted.
class PreviewFiles {
public:
    static constexpr const char* kRichTextName = "test.rtf";
    static constexpr const char* kPictureName = "test.bmp";

    // `folder` ends with "/".
    explicit PreviewFiles(QString folder);
    PreviewFiles(const PreviewFiles&) = delete;
    PreviewFiles& operator=(const PreviewFiles&) = delete;

    // The folder of the settings file: the exchange files live beside it.
    static QString folderFor(const AppSettings& settings);

    const QString& folder() const { return folder_; }
    QString richTextPath() const { return folder_ + QLatin1String(kRichTextName); }
    QString picturePath() const { return folder_ + QLatin1String(kPictureName); }

    // The first screenful of `text` as the sign shows it; text in the automatic colour is drawn in
    // `autoColor` (red in the low byte).
    QImage refreshText(const RichText& text, const TextAttributes& attributes, QSize screen,
                       std::uint32_t autoColor);
    // An all-black screen, for anything but a text item.
    QImage refreshBlack(QSize screen);

    // A copy of `item` whose rich text is the one last previewed: a text item's file becomes
    // "test.rtf", to be read from folder(). Other items are copied as they are.
    static ProgramItem asPreviewed(const ProgramItem& item);

private:
    QImage showPicture(const QImage& drawn);

    QString folder_;
    RichTextReader reader_;
    FontCache fonts_;
    PreviewRenderer renderer_;
};
