/*
 * Compiles a single item through the compiler's own encoder and reads its pages back from the
 * encoded stream. The encoder's status settles the too-large and unusable-screen cases first. A
 * record with pages is returned as it is. A picture or text record without pages is explained from
 * its file: missing, not a file, unreadable, undecodable or simply empty.
 */
#include "app/PagesCompiler.h"

#include "encode/StreamPages.h"
#include "program/DataFileName.h"
#include "program/ProgramFile.h"
#include "program/ProgramItem.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <span>

namespace {

using Problem = ItemPages::Problem;

// What keeps a file from being read at all; None when it opens.
Problem fileProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return Problem::Missing;
    if (!info.isFile())
        return Problem::NotAFile;
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return Problem::Unreadable;
    return Problem::None;
}

// Why a picture or animation gave no pages.
ItemPages noPicturePages(const ProgramItem& item, const QString& programFolder) {
    const QString* stored = item.fileName();
    if (stored == nullptr || stored->isEmpty())
        return {item.type(), Problem::NoFile};
    const QString path = resolveItemPath(programFolder, *stored);
    Problem problem = fileProblem(path);
    if (problem == Problem::None)
        problem = QImageReader(path).canRead() ? Problem::Undecodable : Problem::NotPicture;
    return {item.type(), problem, path};
}

// Why a text gave no pages: a file that is there but cannot be read, else nothing to draw (a new
// item has no file until its text is first stored).
ItemPages noTextPages(const ProgramItem& item, const QString& dataFolder, bool edited) {
    const TextDetail* detail = item.textDetail();
    // An edited text never comes from a file, and an item without text detail has no file to look
    // at, so both count as empty.
    if (edited || detail == nullptr)
        return {item.type(), Problem::Empty};
    const auto path = dataFilePath(dataFolder, detail->fileName);
    if (!path)
        return {item.type(), Problem::NotAFile, detail->fileName};
    const Problem problem = fileProblem(*path);
    // A text file that is not there yet belongs to a new item whose text was never stored, so it
    // is not reported as a fault.
    if (problem == Problem::Missing)
        return {item.type(), Problem::Empty};
    return {item.type(), problem, problem == Problem::None ? QString() : *path};
}

} // namespace

ItemPages PagesCompiler::compile(const ProgramItem& item, const RichText* text, const Folders& folders,
                                 const SendGeometry& geometry, std::uint32_t textColor) {
    // A copy marked checked, so the encoder, given only this one item, encodes it even if the
    // program has it unchecked.
    ProgramItem only = item;
    only.check = true;
    encoder_.setDataFolder(folders.data);
    encoder_.setTextColor(textColor);
    const bool edited = text != nullptr && item.type() == ItemType::Text;
    texts_.setTextInPlaceOfFiles(edited ? text : nullptr);
    const EncodeResult result =
        encoder_.encodeProgram(std::span<const ProgramItem>(&only, 1), geometry, folders.program);
    // The edited text stands in for files only during this one encode; a later compile without
    // text reads the item's file again.
    texts_.setTextInPlaceOfFiles(nullptr);
    switch (result.status) {
    case EncodeStatus::TooLarge:
        return {item.type(), Problem::TooLarge};
    case EncodeStatus::BadGeometry:
        return {item.type(), Problem::NoScreen};
    case EncodeStatus::Ok:
        break;
    }
    auto pages = StreamPages::read(encoder_.stream(), geometry);
    // A stream that cannot be read back, or that holds no record, is treated like a screen nothing
    // can be compiled for.
    if (!pages || pages->records().empty())
        return {item.type(), Problem::NoScreen};
    if (pages->records().front().pageCount() > 0)
        return ItemPages::fromStream(item.type(), *pages, encoder_.stream());
    if (item.type() == ItemType::Image || item.type() == ItemType::Animation)
        return noPicturePages(item, folders.program);
    if (item.type() == ItemType::Text) {
        ItemPages none = noTextPages(item, folders.data, edited);
        // The text file opens and yet nothing was drawn, so the text is empty.
        if (none.problem() == Problem::None)
            return {item.type(), Problem::Empty};
        return none;
    }
    // A clock or other type is returned from its record as it is, with no problem worked out.
    return ItemPages::fromStream(item.type(), *pages, encoder_.stream());
}
