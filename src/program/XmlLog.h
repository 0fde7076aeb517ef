#pragma once

#include <QString>

#include <vector>

// One line of an XML document's result log: a kind such as "read", "bom" or "lone_end_tag",
// and a detail (an encoding name, a tag name and offset, a byte count).
struct XmlLogEntry {
    QString kind;
    QString detail;
};

using XmlLog = std::vector<XmlLogEntry>;
