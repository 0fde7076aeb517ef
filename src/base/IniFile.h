#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// An ini file kept in its own order: sections, keys, comments and unknown entries survive a
// read-modify-write. Section and key names match without regard to case, as the sign's
// Windows tools read them. Text is UTF-8 (a UTF-8 byte-order mark is skipped).
class IniFile {
public:
    // A settings or language file is a few kilobytes; anything larger is refused as unreadable,
    // so a stray binary or endless file cannot exhaust memory.
    static constexpr qsizetype kMaxSize = 1 << 20;

    // Reads the file; false when it does not exist or cannot be read (the object is then empty).
    bool load(const QString& path);
    static IniFile fromBytes(const QByteArray& bytes);

    // The value of the first such key in the first such section: trimmed, one pair of matching
    // surrounding quotes removed. Nothing when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The value read as a signed 32-bit integer the Windows way: a missing or empty value gives
    // `missing`; otherwise leading digits count (0x, 0o, 0b prefixes allowed), overflow wraps, and
    // text without digits is 0.
    std::int32_t intValue(const QString& section, const QString& key, std::int32_t missing) const;
    // Replaces the value in place, or appends the key to its section (the section at the end when new).
    // Line breaks in the value are dropped; a name that could not be read back is ignored.
    void setValue(const QString& section, const QString& key, const QString& value);
    bool hasSection(const QString& section) const;

    // Every line ended by CR LF.
    QByteArray toBytes() const;
    // Writes through a temporary file and a rename; false on failure, the old file left intact.
    bool save(const QString& path, QString* reason = nullptr) const;

private:
    enum class Kind : std::uint8_t { Other, Section, Key };
    struct Line {
        qsizetype begin = 0; // slice of text_, without the line end
        qsizetype size = 0;
        int edit = -1; // index in edits_ when the line was written by us
        Kind kind = Kind::Other;
    };

    bool parse(const QByteArray& bytes);
    QByteArrayView bytesOf(const Line& line) const;
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    static Kind classify(QByteArrayView line);
    Line newLine(const QByteArray& bytes);

    QByteArray text_; // the file as read; lines point into it so a big file costs little per line
    std::vector<QByteArray> edits_;
    std::vector<Line> lines_;
    bool bom_ = false;
};
