/*
 * Checks and loads a program file for a command. load() checks the file on disk: it must exist, be
 * a regular file, be non-empty, be within the size limit and be readable. It then parses the file
 * as XML and refuses it when the XML log reports a structural error or the root is not a program.
 * Only then does it read the items into the list through loadProgram(). Each refusal is one line
 * of text beginning with the path.
 */
#include "cli/ProgramInput.h"

#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "program/XmlDocument.h"
#include "program/XmlIndex.h"
#include "program/XmlTag.h"

#include <QFile>
#include <QFileInfo>

namespace {

// "name at offset", as the XML layer logs a parse error.
struct LoggedPlace {
    // Tag name as the log gives it.
    QString name;
    // 1-based line of the logged offset.
    int line = 0;
};

LoggedPlace placeOf(const XmlLogEntry& entry, const QString& text) {
    // The last " at " splits the detail, so "Item at 120" gives name "Item" and offset 120; the
    // line is the count of newlines in the first 120 characters, plus 1.
    const qsizetype at = entry.detail.lastIndexOf(QStringLiteral(" at "));
    LoggedPlace place;
    place.name = at < 0 ? entry.detail : entry.detail.left(at);
    const qsizetype offset = at < 0 ? 0 : entry.detail.mid(at + 4).toLongLong();
    place.line = static_cast<int>(QStringView(text).left(offset).count(u'\n')) + 1;
    return place;
}

// What makes the loaded document no program; empty when it is one.
QString notAProgram(XmlDocument& doc) {
    // The first entry of a known kind decides the message; entries of other kinds are passed over.
    for (const XmlLogEntry& entry : doc.resultLog()) {
        if (entry.kind == u"no_root_element")
            return QStringLiteral("not XML (it holds no element)");
        const LoggedPlace p = placeOf(entry, doc.text());
        if (entry.kind == u"unended_start_tag")
            return QStringLiteral("not well-formed XML: <%1> on line %2 is never closed")
                .arg(p.name)
                .arg(p.line);
        if (entry.kind == u"lone_end_tag")
            return QStringLiteral("not well-formed XML: </%1> on line %2 closes no element")
                .arg(p.name)
                .arg(p.line);
        if (entry.kind == u"root_has_sibling")
            return QStringLiteral("not well-formed XML: <%1> on line %2 stands beside the root element")
                .arg(p.name)
                .arg(p.line);
    }
    // Other tools name the root differently; holding programs makes it one.
    if (doc.findNextChild(QStringLiteral("Program")))
        return {};
    // The document is parsed again into an index only to find where the root's start tag begins.
    XmlIndex index;
    XmlLog ignored;
    index.parse(doc.text(), ignored);
    // One past the '<' of the first top-level element is where its name starts.
    const qsizetype from = index[index.firstTopLevel()].start + 1;
    const QString root = doc.text().mid(from, XmlTag::nameLength(doc.text(), from));
    if (root == u"Records")
        return {};
    return QStringLiteral("no program in it (its root element is <%1>, not <Records>)").arg(root);
}

} // namespace

bool ProgramInput::load(const QString& path, ProgramList& list, QString* error) {
    const QFileInfo info(path);
    const auto refuse = [&](const QString& why) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    };
    // The editor reads a missing file as an empty program; a command given one wants to hear it.
    if (!info.exists())
        return refuse(QStringLiteral("no such program file"));
    if (info.isDir())
        return refuse(QStringLiteral("is a directory, not a program file"));
    if (!info.isFile())
        return refuse(QStringLiteral("is not a regular file, so not a program file"));
    if (info.size() == 0)
        return refuse(QStringLiteral("is empty, not a program file"));
    if (info.size() > XmlDocument::kMaxFileSize)
        return refuse(QStringLiteral("too large for a program file (%1 bytes; at most %2 bytes are read)")
                          .arg(info.size())
                          .arg(XmlDocument::kMaxFileSize));
    // The file is opened first only to get the system's reason when it cannot be read.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read it (%1)").arg(file.errorString()));
    XmlDocument doc;
    if (!doc.loadFile(path))
        return refuse(QStringLiteral("cannot read it"));
    if (const QString why = notAProgram(doc); !why.isEmpty())
        return refuse(QStringLiteral("not a program file: ") + why);
    // The list is filled only after every check has passed, so a refused file adds no items.
    if (!loadProgram(path, list))
        return refuse(QStringLiteral("cannot read it"));
    return true;
}
