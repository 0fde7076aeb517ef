/*
 * Turns program items into clipboard and drag data and back, and dropped files into new items.
 * mimeFor packs the chosen rows into an ItemTransfer tagged with sourceOf, together with the text
 * items' rich text and their plain text for other programs. transferIn reads such data back.
 * copyOf makes a single copy through the same transfer, and filesIn maps local files to image or
 * animation items and picks out one program file.
 */
#include "ui/tree/ItemClipboard.h"

#include "program/ProgramDocument.h"
#include "richtext/RichTextReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

// The process id and the document's address in hex, such as "4321:7ffd12a0", tell documents apart
// within one process and across running editors.
QString ItemClipboard::sourceOf(const ProgramDocument& document) {
    return QStringLiteral("%1:%2")
        .arg(QCoreApplication::applicationPid())
        .arg(reinterpret_cast<quintptr>(&document), 0, 16);
}

QMimeData* ItemClipboard::mimeFor(const ProgramDocument& document, const std::vector<int>& rows) {
    ItemTransfer transfer;
    transfer.source = sourceOf(document);
    transfer.folder = document.items().fileFolder();
    QStringList plain;
    for (const int row : rows) {
        // Rows out of range are skipped, and transfer.rows lists only the rows taken.
        if (row < 0 || row >= document.rowCount())
            continue;
        ProgramItem item = document.item(row);
        if (TextDetail* text = item.textDetail()) {
            // A text item's content is read from the document. One unreadable text returns null,
            // with nothing packed.
            const std::optional<QByteArray> rtf = document.textOf(row);
            if (!rtf)
                return nullptr;
            text->unstoredRtf = *rtf;
            plain.append(RichTextReader::read(*rtf).text);
        }
        transfer.rows.push_back(row);
        transfer.items.push_back(std::move(item));
    }
    // With no valid row the result is null as well.
    if (transfer.items.empty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(ItemTransfer::kMimeType, transfer.encode());
    if (!plain.isEmpty())
        data->setText(plain.join(u'\n'));
    return data;
}

std::optional<ProgramItem> ItemClipboard::copyOf(const ProgramDocument& document, int row) {
    if (row < 0 || row >= document.rowCount())
        return std::nullopt;
    ItemTransfer transfer;
    transfer.folder = document.items().fileFolder();
    transfer.items.push_back(document.item(row));
    if (TextDetail* text = transfer.items.front().textDetail()) {
        const std::optional<QByteArray> rtf = document.textOf(row);
        if (!rtf)
            return std::nullopt;
        text->unstoredRtf = *rtf;
    }
    // itemsFor makes the transferred item a new item of the document's own list, carrying its text
    // along in unstoredRtf.
    return transfer.itemsFor(document.items()).front();
}

std::optional<ItemTransfer> ItemClipboard::transferIn(const QMimeData* data) {
    if (data == nullptr || !data->hasFormat(ItemTransfer::kMimeType))
        return std::nullopt;
    return ItemTransfer::decode(data->data(ItemTransfer::kMimeType));
}

ItemClipboard::Files ItemClipboard::filesIn(const QMimeData* data, const ProgramDocument& document) {
    Files files;
    if (data == nullptr || !data->hasUrls())
        return files;
    int images = 0;
    int animations = 0;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (!file.isFile())
            continue;
        const QString path = file.absoluteFilePath();
        // Only the first .xml file becomes the program; later ones are dropped, and none becomes
        // an item.
        if (file.suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0) {
            if (files.program.isEmpty())
                files.program = path;
            continue;
        }
        // What the file holds decides, not its name.
        const QByteArray format = QImageReader(path).format();
        // Files QImageReader cannot recognise are skipped.
        if (format.isEmpty())
            continue;
        // Images and animations are counted separately. Two PNGs and a GIF pass 0 and 1 to the
        // images, and 0 to the animation.
        if (format == "gif")
            files.items.push_back(document.items().newItem(ItemType::Animation, path, animations++));
        else
            files.items.push_back(document.items().newItem(ItemType::Image, path, images++));
    }
    return files;
}
