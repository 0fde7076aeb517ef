/*
 * Reads and writes the screen set-up list as XML through XmlDocument, with one element per
 * ScreenParaEntry. Each of an entry's kFieldCount texts is stored under the attribute name that
 * ScreenParaEntry::name gives for that field index.
 */
#include "screen/ScreenFile.h"

#include "program/XmlDocument.h"

namespace {
const QString kEntryElement = QStringLiteral("ScreenPara");
} // namespace

void loadScreenFile(const QString& path, std::vector<ScreenParaEntry>& list) {
    XmlDocument doc;
    if (!doc.loadFile(path))
        return;
    // The root may have any name; only its ScreenPara children count.
    while (doc.findNextChild(kEntryElement)) {
        // A failed step stops the loop, but the entries already appended stay in list.
        if (!doc.enterChild())
            break;
        ScreenParaEntry entry;
        for (int i = 0; i < ScreenParaEntry::kFieldCount; ++i)
            entry.setText(i, doc.attribute(QLatin1String(ScreenParaEntry::name(i))));
        list.push_back(entry);
        if (!doc.leaveElement())
            break;
    }
}

bool saveScreenFile(const QString& path, const std::vector<ScreenParaEntry>& list, QString* reason) {
    XmlDocument doc;
    doc.setText(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    if (!doc.appendRoot(QStringLiteral("Records")))
        return false;
    for (const ScreenParaEntry& entry : list) {
        if (!doc.appendChild(kEntryElement))
            return false;
        for (int i = 0; i < ScreenParaEntry::kFieldCount; ++i)
            if (!doc.setChildAttribute(QLatin1String(ScreenParaEntry::name(i)), entry.text(i)))
                return false;
    }
    if (doc.saveFile(path))
        return true;
    // Failures before the save return false without setting reason; only a failed save reports the
    // detail of the last log entry.
    if (reason != nullptr && !doc.resultLog().empty())
        *reason = doc.resultLog().back().detail;
    return false;
}
