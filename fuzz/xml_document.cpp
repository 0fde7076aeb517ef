#include "program/XmlDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const std::array<QString, 5> kNames{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Program"),
                                    QStringLiteral("fileName"), QStringLiteral("ScreenPara")};

// Visits children by the names above, reading what a caller would read; bounded in steps.
void walk(XmlDocument& doc) {
    int steps = 0;
    for (const QString& name : kNames) {
        while (steps++ < 2000 && doc.findNextChild(name)) {
            (void)doc.childText();
            if (doc.enterChild()) {
                (void)doc.attribute(QStringLiteral("type"));
                (void)doc.findNextChild(QStringLiteral("b"));
                doc.leaveElement();
            }
        }
    }
}

bool parsedCleanly(const XmlDocument& doc) {
    for (const XmlLogEntry& e : doc.resultLog()) {
        if (e.kind == u"unended_start_tag" || e.kind == u"lone_end_tag" || e.kind == u"no_root_element" ||
            e.kind == u"root_has_sibling")
            return false;
    }
    return true;
}

// The last child called `name` of the main element.
bool findLast(XmlDocument& doc, const QString& name) {
    bool found = false;
    while (doc.findNextChild(name))
        found = true;
    return found;
}

} // namespace

// Any bytes load and walk; a value written into the document reads back, and after editing a
// cleanly parsed document its text still parses cleanly to the same values.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    XmlDocument doc;
    doc.loadBytes(bytes);
    walk(doc);
    (void)doc.toBytes();
    const bool clean = parsedCleanly(doc);

    XmlDocument edited;
    edited.setText(doc.text());
    const bool intoA = edited.findNextChild(QStringLiteral("a")) && edited.enterChild();
    const QString value = QString::fromUtf8(bytes.first(qMin<qsizetype>(bytes.size(), 16)));
    if (!edited.appendChild(QStringLiteral("fz"), value))
        return 0; // no root element
    if (edited.childText() != value || !edited.setChildAttribute(QStringLiteral("k"), value) ||
        !edited.setChildAttribute(QStringLiteral("k"), value + value) || !edited.enterChild() ||
        edited.attribute(QStringLiteral("k")) != value + value)
        std::abort();

    if (!clean)
        return 0;
    XmlDocument again;
    again.setText(edited.text());
    if (!parsedCleanly(again))
        std::abort();
    if (intoA && !(again.findNextChild(QStringLiteral("a")) && again.enterChild()))
        std::abort();
    if (!findLast(again, QStringLiteral("fz")) || again.childText() != value || !again.enterChild() ||
        again.attribute(QStringLiteral("k")) != value + value)
        std::abort();
    return 0;
}
