/*
 * Serializes program items for the clipboard or a drag with QDataStream, and reads them back while
 * refusing anything that is not exactly this layout. encode writes the magic and version, the
 * source and folder, the rows, then each item's common fields followed by the fields of its kind.
 * decode reads in the same order and checks counts, stream status and the end. itemsFor then
 * adapts decoded items to the program they land in.
 */
#include "program/ItemTransfer.h"

#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QDataStream>
#include <QIODevice>

#include <cstdint>

const QString ItemTransfer::kMimeType = QStringLiteral("application/x-dravik-items");

namespace {

constexpr quint32 kMagic = 0x44524954; // "DRIT"
// decode refuses any other version, so a change to the layout written below needs a new one.
constexpr quint32 kVersion = 1;

// The branch taken here must match the one readItem takes for the same type, field for field and
// in the same order.
void writeItem(QDataStream& out, const ProgramItem& item) {
    out << static_cast<qint32>(item.type()) << item.name << item.check << item.effect << item.speed
        << item.stay << item.border << item.borderColor << item.borderSpeed;
    if (const TextDetail* text = item.textDetail())
        out << text->arabic << text->align << text->yOffset << text->fileName << text->unstoredRtf;
    else if (const QString* file = item.fileName())
        out << *file;
    else if (const TimeDetail* time = item.timeDetail())
        out << time->dateDelay << time->timeDelay;
}

std::optional<ProgramItem> readItem(QDataStream& in) {
    qint32 type = -1;
    in >> type;
    // The type is range-checked before the cast, so the item is only built with a kind the enum
    // knows (0 to 3).
    if (type < static_cast<qint32>(ItemType::Text) || type > static_cast<qint32>(ItemType::Time))
        return std::nullopt;
    ProgramItem item(static_cast<ItemType>(type));
    in >> item.name >> item.check >> item.effect >> item.speed >> item.stay >> item.border >>
        item.borderColor >> item.borderSpeed;
    if (TextDetail* text = item.textDetail())
        in >> text->arabic >> text->align >> text->yOffset >> text->fileName >> text->unstoredRtf;
    else if (QString* file = item.fileName())
        in >> *file;
    else if (TimeDetail* time = item.timeDetail())
        in >> time->dateDelay >> time->timeDelay;
    // After short or corrupt input, QDataStream leaves a non-Ok status and yields defaults. One
    // check after all the fields therefore catches a truncated item.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return item;
}

} // namespace

QByteArray ItemTransfer::encode() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Both sides pin the stream version, so the bytes do not depend on the running Qt's default.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << source << folder << static_cast<qint32>(rows.size());
    for (const int row : rows)
        out << static_cast<qint32>(row);
    out << static_cast<qint32>(items.size());
    for (const ProgramItem& item : items)
        writeItem(out, item);
    return bytes;
}

std::optional<ItemTransfer> ItemTransfer::decode(QByteArrayView bytes) {
    // QDataStream reads from a QByteArray, so the view is copied.
    const QByteArray copy = bytes.toByteArray();
    QDataStream in(copy);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return std::nullopt;
    ItemTransfer transfer;
    qint32 count = -1;
    in >> transfer.source >> transfer.folder >> count;
    // A count is checked before its loop runs, so a forged count cannot make the reader run away;
    // more than 100,000 is refused.
    if (in.status() != QDataStream::Ok || count < 0 || count > kMaxItems)
        return std::nullopt;
    for (qint32 i = 0; i < count; ++i) {
        qint32 row = -1;
        in >> row;
        transfer.rows.push_back(row);
    }
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > kMaxItems)
        return std::nullopt;
    for (qint32 i = 0; i < count; ++i) {
        std::optional<ProgramItem> item = readItem(in);
        if (!item)
            return std::nullopt;
        transfer.items.push_back(std::move(*item));
    }
    // Trailing bytes reject the whole transfer rather than being ignored.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return transfer;
}

// Texts get a fresh file name in the target, so a paste never shares or overwrites the source's
// rich-text file; their text travels in unstoredRtf. Picture and animation files are resolved
// against the source folder.
std::vector<ProgramItem> ItemTransfer::itemsFor(const ProgramList& target) const {
    std::vector<ProgramItem> out = items;
    for (ProgramItem& item : out) {
        if (TextDetail* text = item.textDetail())
            text->fileName = target.unusedTextFileName();
        else if (QString* file = item.fileName())
            *file = resolveItemPath(folder, *file);
    }
    return out;
}
