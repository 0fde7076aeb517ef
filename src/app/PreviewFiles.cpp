#include "app/PreviewFiles.h"

#include "app/AppSettings.h"
#include "program/ProgramItem.h"
#include "richtext/RichTextWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

// A plain overwrite: the files are scratch, read back at once by this process, and a refresh per
// keystroke must not wait for the disk as a flushed rename would.
bool overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

PreviewFiles::PreviewFiles(QString folder) : folder_(std::move(folder)), renderer_(fonts_) {}

QString PreviewFiles::folderFor(const AppSettings& settings) {
    return QFileInfo(settings.iniPath).absolutePath() + u'/';
}

QImage PreviewFiles::refreshText(const RichText& text, const TextAttributes& attributes, QSize screen,
                                 std::uint32_t autoColor) {
    const QByteArray rtf = RichTextWriter::toRtf(text);
    // Without the file (a read-only folder) the same bytes are read from memory, so the preview
    // never shows a text the box no longer holds.
    if (!overwrite(richTextPath(), rtf) || !reader_.load(richTextPath()))
        reader_.loadBytes(rtf);
    return showPicture(renderer_.renderPreview(reader_.document(), attributes, screen, autoColor));
}

QImage PreviewFiles::refreshBlack(QSize screen) {
    QImage black(screen, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    return showPicture(black);
}

QImage PreviewFiles::showPicture(const QImage& drawn) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    if (drawn.isNull() || !buffer.open(QIODevice::WriteOnly) || !drawn.save(&buffer, "BMP") ||
        !overwrite(picturePath(), bmp))
        return drawn;
    QImage shown(picturePath(), "BMP");
    // Whatever stops the file from being read back, the picture it should hold is at hand.
    if (shown.size() != drawn.size())
        return drawn;
    return shown.convertToFormat(QImage::Format_RGB32);
}

ProgramItem PreviewFiles::asPreviewed(const ProgramItem& item) {
    ProgramItem copy = item;
    if (TextDetail* detail = copy.textDetail())
        detail->fileName = QLatin1String(kRichTextName);
    return copy;
}
