#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// An ini file kept in its own order: sections, keys, comments and unknown entries survive a
// read-modify-write. Section and key names match without regard to case, as the sign's
// Windows tools read them. Text is UTF-8 (a UTF-8 byte-order mark is skipped).
class IniFile {
public:
    // Reads the file; false when it does not exist or cannot be read (the object is then empty).
    bool load(const QString& path);
    static IniFile fromBytes(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the value in place, or appends the key to its section (the section at the end when new).
    void setValue(const QString& section, const QString& key, const QString& value);
    bool hasSection(const QString& section) const;

    QByteArray toBytes() const;
    // Writes through a temporary file and a rename; false on failure, the old file left intact.
    bool save(const QString& path) const;

private:
    struct Line {
        QString text;    // the line as read, for lines we do not rewrite
        QString section; // the section it belongs to
        QString key;     // empty for comments, blank lines and section headers
        QString value;
        bool isSection = false;
    };
    std::vector<Line> lines_;
};
