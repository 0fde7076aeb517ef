/*
 * Walks the program's checked items in order and stops at the first whose source file fails a
 * check, returning a line with the item's label, the file and the reason. Texts are checked for
 * size, readability and an RTF opening. Pictures and animations are checked for a known format, a
 * header size within the decode budget and an actual decode. What decodes goes into a
 * DecodedPictures, the caller's or a local one, so later items showing the same file skip the
 * work.
 */
#include "encode/ItemFileCheck.h"

#include "encode/AnimationBitmap.h"
#include "encode/DecodeBudget.h"
#include "encode/DecodedPictures.h"
#include "encode/PictureLoader.h"
#include "program/DataFileName.h"
#include "program/ItemLabel.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "richtext/RichTextReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The tallest screen a program is compiled for: a picture that decodes for it decodes for all.
constexpr int kMaxRows = 255;
// RTF text starts with "{\rtf"; only this many leading bytes are read, and white space is trimmed
// before the test.
constexpr qsizetype kRtfMagicSearch = 64;

// What keeps any file from being read; empty when it can be opened.
QString unreadable(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("is a directory");
    // Opening a FIFO would wait for a writer.
    if (!info.isFile())
        return QStringLiteral("is not a regular file");
    // Opening is tried as well, since a file can exist and still refuse to open.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read it (%1)").arg(file.errorString());
    return {};
}

QString pixels(std::int64_t maxBytes) {
    // Four bytes per pixel, so a budget of 64 MiB reads as 16777216 pixels.
    return QStringLiteral("at most %1 pixels are decoded").arg(maxBytes / 4);
}

// The size the codec decodes at. A GIF's frames are composed on its logical screen, which its
// first frame's size (what the codec reports) may not show.
QSize decodedSize(QImageReader& reader, const QString& path) {
    QSize size = reader.size();
    QFile file(path);
    if (reader.format() != "gif" || !file.open(QIODevice::ReadOnly))
        return size;
    // A GIF opens with a six-byte signature, then the logical screen's width and height as
    // little-endian 16-bit values; a shorter file keeps the codec's size.
    const QByteArray header = file.read(10);
    if (header.size() < 10)
        return size;
    const auto le16 = [&](int at) {
        return static_cast<std::uint8_t>(header[at]) | static_cast<std::uint8_t>(header[at + 1]) << 8;
    };
    // Never smaller than the frame: a 100 x 50 first frame on a 320 x 200 screen gives 320 x 200.
    return size.expandedTo(QSize(le16(6), le16(8)));
}

QString richTextProblem(const QString& path) {
    if (QString why = unreadable(path); !why.isEmpty())
        return why;
    QFile file(path);
    // The size is tested before opening, so an oversized file is refused without being read.
    if (file.size() > RichTextReader::kMaxFileSize)
        return QStringLiteral("too large to read (%1 bytes; at most %2 bytes are read)")
            .arg(file.size())
            .arg(RichTextReader::kMaxFileSize);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read it (%1)").arg(file.errorString());
    if (!file.read(kRtfMagicSearch).trimmed().startsWith("{\\rtf"))
        return QStringLiteral("not a rich-text (RTF) file");
    return {};
}

QString pictureProblem(const QString& path, DecodedPictures& decoded) {
    if (QString why = unreadable(path); !why.isEmpty())
        return why;
    QImageReader reader(path);
    if (!reader.canRead())
        return QStringLiteral("not a picture in a format this program reads");
    // An invalid size means the header gave none; the decode below is then the only test.
    if (const QSize size = decodedSize(reader, path);
        size.isValid() && !DecodeBudget::fits(size, PictureLoader::kMaxBytes))
        return QStringLiteral("too large to decode (%1 x %2 pixels; %3)")
            .arg(size.width())
            .arg(size.height())
            .arg(pixels(PictureLoader::kMaxBytes));
    PictureLoader loader(path);
    // Only the top rows that any screen can show are decoded; rows() still gives the file's full
    // height.
    QImage picture = loader.read(kMaxRows);
    if (picture.isNull())
        return QStringLiteral("cannot be decoded (damaged, or too large to decode)");
    decoded.keep(path, {std::move(picture), loader.rows()});
    return {};
}

QString animationProblem(const QString& path, DecodedPictures& decoded) {
    if (QString why = unreadable(path); !why.isEmpty())
        return why;
    QImageReader reader(path);
    if (!reader.canRead())
        return QStringLiteral("not an animation in a format this program reads");
    const QSize size = decodedSize(reader, path);
    // An empty size, like an invalid one, skips the budget test and leaves it to open().
    if (size.isValid() && !size.isEmpty() && !DecodeBudget::fits(size, AnimationBitmap::kMaxFrameBytes))
        return QStringLiteral("too large to decode (frames of %1 x %2 pixels; %3)")
            .arg(size.width())
            .arg(size.height())
            .arg(pixels(AnimationBitmap::kMaxFrameBytes));
    QString why;
    auto opened = AnimationBitmap::open(path, &why);
    if (!opened)
        return QStringLiteral("cannot be decoded (%1)").arg(why);
    decoded.keep(path, std::move(*opened));
    return {};
}

// The file the item is drawn from and what is wrong with it; both empty when nothing is.
std::pair<QString, QString> problemOf(const ProgramItem& item, const QString& programFolder,
                                      const QString& dataFolder, DecodedPictures& decoded) {
    if (const TextDetail* text = item.textDetail()) {
        if (text->fileName.isEmpty())
            return {{}, QStringLiteral("no rich-text file named")};
        const auto path = dataFilePath(dataFolder, text->fileName);
        if (!path)
            return {{},
                    QStringLiteral("its rich-text file '%1' is not a file name inside %2")
                        .arg(text->fileName, dataFolder)};
        return {*path, richTextProblem(*path)};
    }
    // An item with neither a text detail nor a file name has nothing to check.
    const QString* stored = item.fileName();
    if (!stored)
        return {};
    const bool image = item.type() == ItemType::Image;
    if (stored->isEmpty())
        return {{},
                image ? QStringLiteral("no picture file named") : QStringLiteral("no animation file named")};
    const QString path = resolveItemPath(programFolder, *stored);
    // A file shown by several items is checked once.
    if (image ? decoded.picture(path).has_value() : decoded.hasAnimation(path))
        return {};
    // A picture the budget refused is not kept, so another item showing it checks and decodes it
    // again.
    return {path, image ? pictureProblem(path, decoded) : animationProblem(path, decoded)};
}

} // namespace

QString ItemFileCheck::firstProblem(const ProgramList& program, const QString& dataFolder,
                                    DecodedPictures* decoded) {
    return firstProblem(program, dataFolder, true, decoded);
}

QString ItemFileCheck::firstPictureProblem(const ProgramList& program, DecodedPictures* decoded) {
    return firstProblem(program, {}, false, decoded);
}

QString ItemFileCheck::firstProblem(const ProgramList& program, const QString& dataFolder, bool texts,
                                    DecodedPictures* decoded) {
    // Without an encoder to hand them to, what is decoded goes when the check ends.
    DecodedPictures own;
    // Even the local store lets items that share a file skip the second decode.
    DecodedPictures& kept = decoded != nullptr ? *decoded : own;
    const auto& items = program.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Unchecked items are skipped, and text items are skipped too when texts is false.
        if (!items[i].check || (!texts && items[i].type() == ItemType::Text))
            continue;
        const auto [file, why] = problemOf(items[i], program.fileFolder(), dataFolder, kept);
        if (why.isEmpty())
            continue;
        const QString label = ItemLabel::of(items[i], i);
        // The file part is left out when the problem is a missing or misplaced name rather than a
        // file.
        return file.isEmpty() ? QStringLiteral("%1: %2").arg(label, why)
                              : QStringLiteral("%1: %2: %3").arg(label, file, why);
    }
    return {};
}
