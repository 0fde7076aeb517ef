/*
 * Reads and writes the program file as XML. On writing, programDocument turns each list item into
 * a "Program" element through writeItem, and saveProgram and programBytes store or return that
 * document. On reading, readProgramFile first checks that the file exists, is not too large and
 * can be read, then hands its bytes to readProgramBytes. That function sorts parse faults with
 * faultLine, uses an XmlIndex to check the root and count the children it will not read, then
 * walks the "Program" elements with readItem. loadProgram is a looser reader that appends to a
 * list and refuses nothing, and every number is parsed leniently by toInt32.
 */
#include "program/ProgramFile.h"

#include "program/ProgramList.h"
#include "program/XmlDocument.h"
#include "program/XmlIndex.h"
#include "program/XmlTag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

const QString kDeclaration = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)");
const QString kRoot = QStringLiteral("Records");
const QString kProgram = QStringLiteral("Program");

// Leading white space, an optional sign, then digits up to the first other character; no digits
// give 0. Values beyond 32 bits are held at the nearest limit.
std::int32_t toInt32(const QString& text) {
    // Example: "  -12ab" skips the spaces, takes the sign, reads 12 and stops at 'a', giving -12;
    // "99999999999" gives 2147483647.
    qsizetype i = 0;
    const qsizetype n = text.size();
    // White space here is the space plus the control characters from tab through carriage return.
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::int64_t value = 0;
    // One above the 32-bit maximum, so that "-2147483648" negates to exactly the 32-bit minimum.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capping after every digit keeps value at most limit, so value * 10 + 9 can never
        // overflow 64 bits, however many digits follow.
        value = std::min(value * 10 + (text[i].unicode() - u'0'), limit);
    }
    if (negative) {
        value = -value;
    }
    // A capped positive value comes back as the maximum, and a negated cap is already the minimum.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void writeItem(XmlDocument& doc, const ProgramItem& item) {
    // The attributes below go on the "Program" element appended here; the detail elements are
    // appended inside it between enterChild and leaveElement.
    doc.appendChild(kProgram, QString());
    doc.setChildAttribute(QStringLiteral("type"), QString::number(static_cast<std::int32_t>(item.type())));
    doc.setChildAttribute(QStringLiteral("name"), item.name);
    doc.setChildAttribute(QStringLiteral("check"), item.check ? QStringLiteral("1") : QStringLiteral("0"));
    doc.setChildAttribute(QStringLiteral("effect"), QString::number(item.effect));
    doc.setChildAttribute(QStringLiteral("speed"), QString::number(item.speed));
    doc.setChildAttribute(QStringLiteral("stay"), QString::number(item.stay));
    doc.setChildAttribute(QStringLiteral("border"), QString::number(item.border));
    doc.setChildAttribute(QStringLiteral("borderColor"), QString::number(item.borderColor));
    doc.setChildAttribute(QStringLiteral("borderSpeed"), QString::number(item.borderSpeed));
    doc.enterChild();
    // Only one branch writes. A text item's file name travels with its layout values in
    // TextDetail, and an item with none of these details writes an element with no children.
    if (const TextDetail* text = item.textDetail()) {
        doc.appendChild(QStringLiteral("fileName"), text->fileName);
        doc.appendChild(QStringLiteral("align"), QString::number(text->align));
        doc.appendChild(QStringLiteral("yOffset"), QString::number(text->yOffset));
        doc.appendChild(QStringLiteral("arabic"), QString::number(text->arabic));
    } else if (const QString* file = item.fileName()) {
        doc.appendChild(QStringLiteral("fileName"), *file);
    } else if (const TimeDetail* time = item.timeDetail()) {
        doc.appendChild(QStringLiteral("dateDelay"), QString::number(time->dateDelay));
        doc.appendChild(QStringLiteral("timeDelay"), QString::number(time->timeDelay));
    }
    doc.leaveElement();
}

// The next child of that name after the last one found; empty when there is none.
QString childValue(XmlDocument& doc, const QString& name) {
    return doc.findNextChild(name) ? doc.childText() : QString();
}

// Reads the entered "Program" element; false for a type the program has no detail for.
bool readItem(XmlDocument& doc, ProgramItem& out) {
    // A missing or non-numeric attribute parses as 0. Any type outside Text..Time is rejected, and
    // the caller counts it as unread.
    const std::int32_t type = toInt32(doc.attribute(QStringLiteral("type")));
    if (type < static_cast<std::int32_t>(ItemType::Text) ||
        type > static_cast<std::int32_t>(ItemType::Time)) {
        return false;
    }
    ProgramItem item(static_cast<ItemType>(type));
    item.name = doc.attribute(QStringLiteral("name"));
    // Any nonzero value reads as checked, so "2" counts, while a missing attribute reads as
    // unchecked.
    item.check = toInt32(doc.attribute(QStringLiteral("check"))) != 0;
    item.effect = toInt32(doc.attribute(QStringLiteral("effect")));
    item.speed = toInt32(doc.attribute(QStringLiteral("speed")));
    item.stay = toInt32(doc.attribute(QStringLiteral("stay")));
    item.border = toInt32(doc.attribute(QStringLiteral("border")));
    item.borderColor = toInt32(doc.attribute(QStringLiteral("borderColor")));
    item.borderSpeed = toInt32(doc.attribute(QStringLiteral("borderSpeed")));
    if (TextDetail* text = item.textDetail()) {
        // Kept as read even when it is no plain file name: it is checked where it is joined to a folder.
        text->fileName = childValue(doc, QStringLiteral("fileName"));
        text->align = toInt32(childValue(doc, QStringLiteral("align")));
        text->yOffset = toInt32(childValue(doc, QStringLiteral("yOffset")));
        text->arabic = toInt32(childValue(doc, QStringLiteral("arabic")));
    } else if (QString* file = item.fileName()) {
        *file = childValue(doc, QStringLiteral("fileName"));
    } else if (TimeDetail* time = item.timeDetail()) {
        time->dateDelay = toInt32(childValue(doc, QStringLiteral("dateDelay")));
        time->timeDelay = toInt32(childValue(doc, QStringLiteral("timeDelay")));
    }
    // `out` is assigned only on success, so a rejected element leaves it untouched.
    out = std::move(item);
    return true;
}

XmlDocument programDocument(const ProgramList& list) {
    XmlDocument doc;
    // The XML declaration is the document's opening text, and the root and items are appended
    // after it.
    doc.setText(kDeclaration);
    doc.appendRoot(kRoot);
    for (const ProgramItem& item : list) {
        writeItem(doc, item);
    }
    return doc;
}

// The line of the first parse error, or 0 for a well-formed text; -1 when it holds no element.
int faultLine(const XmlDocument& doc) {
    // The first entry of a relevant kind decides the result, and entries of other kinds are passed
    // over.
    for (const XmlLogEntry& entry : doc.resultLog()) {
        if (entry.kind == u"no_root_element")
            return -1;
        if (entry.kind != u"unended_start_tag" && entry.kind != u"lone_end_tag" &&
            entry.kind != u"root_has_sibling")
            continue;
        const qsizetype at = entry.detail.lastIndexOf(QStringLiteral(" at "));
        const qsizetype offset = at < 0 ? 0 : entry.detail.mid(at + 4).toLongLong();
        return static_cast<int>(QStringView(doc.text()).left(offset).count(u'\n')) + 1;
    }
    return 0;
}

QStringView elementName(const QString& text, const XmlElement& element) {
    // The name starts just after the '<' found at element.start.
    return QStringView(text).sliced(element.start + 1, XmlTag::nameLength(text, element.start + 1));
}

} // namespace

bool saveProgram(const QString& path, const ProgramList& list, QString* reason) {
    XmlDocument doc = programDocument(list);
    if (doc.saveFile(path))
        return true;
    // The reason is the detail of the last log entry, or empty when nothing was logged.
    if (reason != nullptr)
        *reason = doc.resultLog().empty() ? QString() : doc.resultLog().back().detail;
    return false;
}

QByteArray programBytes(const ProgramList& list) {
    return programDocument(list).toBytes();
}

ProgramFileRead readProgramFile(const QString& path) {
    ProgramFileRead result;
    // Returns a copy of `result` with the refusal set, so a refused read never carries items.
    const auto refuse = [&result](ProgramFileRead::Refusal why, const QString& detail = {}) {
        result.refusal = why;
        result.detail = detail;
        return result;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(ProgramFileRead::Refusal::Missing);
    // Only regular files are checked by size here; the rest depend on the capped read below.
    if (info.isFile() && info.size() > XmlDocument::kMaxFileSize)
        return refuse(ProgramFileRead::Refusal::TooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(ProgramFileRead::Refusal::Unreadable, file.errorString());
    // Asking for one byte more than the limit shows an oversized file even when its size was not
    // known beforehand, or when it grew after the check.
    const QByteArray bytes = file.read(XmlDocument::kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(ProgramFileRead::Refusal::Unreadable, file.errorString());
    if (bytes.size() > XmlDocument::kMaxFileSize)
        return refuse(ProgramFileRead::Refusal::TooLarge);
    return readProgramBytes(bytes);
}

ProgramFileRead readProgramBytes(QByteArrayView bytes) {
    ProgramFileRead result;
    const auto refuse = [&result](ProgramFileRead::Refusal why, const QString& detail = {}) {
        result.refusal = why;
        result.detail = detail;
        return result;
    };
    XmlDocument doc;
    doc.loadBytes(bytes);
    // A negative line means the text holds no element at all, which is reported without detail; a
    // positive line means malformed XML, and that line becomes the detail.
    const int line = faultLine(doc);
    if (line < 0)
        return refuse(ProgramFileRead::Refusal::NotProgram);
    if (line > 0)
        return refuse(ProgramFileRead::Refusal::NotXml, QString::number(line));

    XmlIndex index;
    XmlLog ignored;
    // The log is dropped, as the text was already found well-formed above.
    index.parse(doc.text(), ignored);
    const std::int32_t root = index.firstTopLevel();
    bool holdsProgram = false;
    // Children are linked through nextSibling, and index 0 ends the chain. Every child that is not
    // "Program" adds one to unread.
    for (std::int32_t c = index[root].firstChild; c != 0; c = index[c].nextSibling) {
        if (elementName(doc.text(), index[c]) == kProgram)
            holdsProgram = true;
        else
            ++result.unread;
    }
    // Other tools name the root differently; holding programs makes it one.
    const QStringView rootName = elementName(doc.text(), index[root]);
    // A root with another name is accepted only when it holds at least one "Program" child;
    // otherwise its name becomes the refusal detail.
    if (rootName != kRoot && !holdsProgram)
        return refuse(ProgramFileRead::Refusal::NotProgram, rootName.toString());

    // Items of an unknown type also add to unread, so the count covers both those items and the
    // foreign elements.
    while (doc.findNextChild(kProgram)) {
        doc.enterChild();
        ProgramItem item;
        if (readItem(doc, item))
            result.items.push_back(std::move(item));
        else
            ++result.unread;
        doc.leaveElement();
    }
    return result;
}

bool loadProgram(const QString& path, ProgramList& list) {
    XmlDocument doc;
    // Items are taken even when the read failed, and the failure shows only in the return value.
    const bool read = doc.loadFile(path);
    // The root's name is not checked: files from other tools name it differently.
    while (doc.findNextChild(kProgram)) {
        doc.enterChild();
        ProgramItem item;
        if (readItem(doc, item)) {
            list.appendLoaded(std::move(item));
        }
        doc.leaveElement();
    }
    // The folder is set even when the file could not be read.
    list.setFileFolder(QFileInfo(path).absolutePath());
    return read;
}

QString resolveItemPath(const QString& programFolder, const QString& storedPath) {
    // Example: the folder "/data/show" with "img/a.png" gives "/data/show/img/a.png", while
    // "/srv/a.png" is returned unchanged.
    if (programFolder.isEmpty() || storedPath.isEmpty() || QDir::isAbsolutePath(storedPath))
        return storedPath;
    return QDir(programFolder).filePath(storedPath);
}
