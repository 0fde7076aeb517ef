/*
 * Reads, edits and writes INI text while keeping every untouched line byte for byte. parse splits
 * the input into Line records that point into text_. setValue replaces or inserts lines whose
 * bytes live in edits_, and bytesOf picks the right store for any line. findSection and findKey
 * compare names trimmed and case-insensitively and take the first match. toBytes joins all lines
 * with CRLF.
 */
#include "base/IniFile.h"

#include "base/SafeFileWriter.h"

#include <QFile>

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView v) {
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlank(v[b]))
        ++b;
    while (e > b && isBlank(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

QString decode(QByteArrayView v) {
    return QString::fromUtf8(v).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" with anything after the last bracket ignored, as Windows reads it.
std::optional<QString> sectionName(QByteArrayView line) {
    const QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t.front() != '[')
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(']');
    // A line with no ']' is not a header; "[]" passes and names the empty section.
    if (close <= 0)
        return std::nullopt;
    return decode(t.sliced(1, close - 1));
}

struct KeyLine {
    QByteArrayView name;
    QByteArrayView value;
};

// The name ends at the first '=', so a value may itself contain '='. Example: " a = b=c " gives
// name "a" and value "b=c".
std::optional<KeyLine> keyLine(QByteArrayView line) {
    const QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t.front() == ';')
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    KeyLine k{trimmed(t.first(eq)), trimmed(t.sliced(eq + 1))};
    if (k.name.isEmpty())
        return std::nullopt;
    return k;
}

// Strips one pair of matching quotes only: 'x' becomes x, while a value that opens with a double
// quote and closes with a single quote is kept as it is.
QString unquoted(QString v) {
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// A line break inside a name or value would split the line and forge other entries.
QByteArray oneLine(const QString& s) {
    QByteArray b = s.toUtf8();
    b.replace('\r', QByteArray()).replace('\n', QByteArray());
    return b;
}

} // namespace

// The reset comes first, so a failed open or read leaves an empty object.
bool IniFile::load(const QString& path) {
    *this = IniFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read one byte past the limit: size() is not trustworthy for special files.
    const QByteArray bytes = file.read(kMaxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return false;
    return parse(bytes);
}

// The result of parse is dropped, so input over kMaxSize gives an empty IniFile.
IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

bool IniFile::parse(const QByteArray& bytes) {
    *this = IniFile();
    if (bytes.size() > kMaxSize)
        return false;
    text_ = bytes;
    qsizetype pos = 0;
    if (text_.startsWith(kBom)) {
        bom_ = true;
        pos = 3;
    }
    // Splits on '\n' and drops one '\r' before it, so LF and CRLF input both parse; a final line
    // with no newline is still recorded. Example: "a\r\nb" gives the lines "a" and "b".
    while (pos < text_.size()) {
        qsizetype nl = text_.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? text_.size() : nl + 1;
        qsizetype end = nl < 0 ? text_.size() : nl;
        if (end > pos && text_[end - 1] == '\r')
            --end;
        Line line{pos, end - pos, -1, Kind::Other};
        line.kind = classify(bytesOf(line));
        lines_.push_back(line);
        pos = next;
    }
    return true;
}

// Edited or inserted lines index into edits_; all others are slices of text_.
QByteArrayView IniFile::bytesOf(const Line& line) const {
    if (line.edit >= 0)
        return edits_[static_cast<std::size_t>(line.edit)];
    return QByteArrayView(text_).sliced(line.begin, line.size);
}

qsizetype IniFile::findSection(const QString& section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && sameName(*sectionName(bytesOf(lines_[i])), section.trimmed()))
            return static_cast<qsizetype>(i);
    return -1;
}

// Returns the index of the next header, or lines_.size() for the last section.
qsizetype IniFile::sectionEnd(qsizetype header) const {
    auto i = static_cast<std::size_t>(header) + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return static_cast<qsizetype>(i);
}

// Only the first section of a name counts, as with Windows; later duplicates are kept but not read.
qsizetype IniFile::findKey(qsizetype header, const QString& key) const {
    const QString wanted = key.trimmed();
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = lines_[static_cast<std::size_t>(i)];
        if (line.kind == Kind::Key && sameName(decode(keyLine(bytesOf(line))->name), wanted))
            return i;
    }
    return -1;
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section) >= 0;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype k = findKey(header, key);
    if (k < 0)
        return std::nullopt;
    return unquoted(decode(keyLine(bytesOf(lines_[static_cast<std::size_t>(k)]))->value));
}

// Reads an optional sign, an optional lowercase "0x", "0o" or "0b" prefix, then digits up to the
// first that is invalid for the base. Example: "0x1F" gives 31, "-12abc" gives -12, "0X1" gives 0,
// and "4294967295" wraps to -1. Text with no digits, such as "abc", gives 0, not `missing`.
std::int32_t IniFile::intValue(const QString& section, const QString& key, std::int32_t missing) const {
    const std::optional<QString> text = value(section, key);
    if (!text || text->isEmpty())
        return missing;
    const QString& s = *text;
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() <= u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == u'0') {
        const char16_t p = s[i + 1].unicode();
        base = p == u'x' ? 16 : p == u'o' ? 8 : p == u'b' ? 2 : 10;
        if (base != 10)
            i += 2;
    }
    std::uint32_t result = 0; // wraps like the Windows conversion
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        unsigned digit = 99;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'z')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'Z')
            digit = c - u'A' + 10;
        if (digit >= base)
            break;
        result = result * base + digit;
    }
    if (negative)
        result = 0u - result;
    return static_cast<std::int32_t>(result);
}

// The header test comes first, so "[a]=b" counts as a section.
IniFile::Kind IniFile::classify(QByteArrayView line) {
    if (sectionName(line))
        return Kind::Section;
    return keyLine(line) ? Kind::Key : Kind::Other;
}

IniFile::Line IniFile::newLine(const QByteArray& bytes) {
    edits_.push_back(bytes);
    return Line{0, bytes.size(), static_cast<int>(edits_.size() - 1), classify(bytes)};
}

// Both names are checked by writing them and parsing them back, and a failed check writes nothing.
// Example: key "a=b" would produce "a=b=v", which reads back as key "a", so the call does nothing.
void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    // A name that would not read back as itself (empty, a comment, a section header, containing
    // "=" or a line break) cannot be written without forging or losing other entries.
    const QByteArray header = '[' + oneLine(section.trimmed()) + ']';
    const std::optional<QString> writtenSection = sectionName(header);
    if (!writtenSection || !sameName(*writtenSection, section.trimmed()))
        return;
    const QByteArray val = oneLine(value);
    const auto keyLineFor = [&](const QByteArray& name) -> std::optional<QByteArray> {
        QByteArray text = name + '=' + val;
        if (classify(text) != Kind::Key || !sameName(decode(keyLine(text)->name), key.trimmed()))
            return std::nullopt;
        return text;
    };

    qsizetype at = findSection(section);
    const qsizetype found = at < 0 ? -1 : findKey(at, key);
    if (found >= 0) {
        // Keep the name as the file spells it.
        Line& line = lines_[static_cast<std::size_t>(found)];
        // Rebuilding the line from the file's spelling means setting "key" on an existing "KEY"
        // keeps "KEY". A line from the file becomes a new edit, while an earlier edit is
        // overwritten in place.
        const std::optional<QByteArray> text = keyLineFor(keyLine(bytesOf(line))->name.toByteArray());
        if (!text)
            return;
        if (line.edit >= 0)
            edits_[static_cast<std::size_t>(line.edit)] = *text;
        else
            line = newLine(*text);
        return;
    }
    const std::optional<QByteArray> text = keyLineFor(oneLine(key.trimmed()));
    if (!text)
        return;
    // A new section goes at the end, after one blank line unless the file is empty or already ends
    // with a blank line.
    if (at < 0) {
        if (!lines_.empty() && !trimmed(bytesOf(lines_.back())).isEmpty())
            lines_.push_back(newLine(QByteArray()));
        lines_.push_back(newLine(header));
        at = static_cast<qsizetype>(lines_.size()) - 1;
    }
    // After the section's last key, so blank lines and comments before the next section stay there.
    const qsizetype end = sectionEnd(at);
    qsizetype insertAt = at + 1;
    for (qsizetype i = at + 1; i < end; ++i)
        if (lines_[static_cast<std::size_t>(i)].kind == Kind::Key)
            insertAt = i + 1;
    lines_.insert(lines_.begin() + insertAt, newLine(*text));
}

// Every line gets CRLF, the last one included, so an LF file, or one without a final newline,
// differs in those bytes after saving.
QByteArray IniFile::toBytes() const {
    QByteArray out;
    if (bom_)
        out += kBom;
    for (const Line& line : lines_) {
        out += bytesOf(line);
        out += "\r\n";
    }
    return out;
}

bool IniFile::save(const QString& path, QString* reason) const {
    return SafeFileWriter::write(path, toBytes(), reason);
}
