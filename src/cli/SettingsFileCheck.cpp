/*
 * Decides whether a settings file can be used, returning one line that names what is wrong, or an
 * empty string. problem() deals with the file system: a missing file passes, while a directory or
 * an unreadable file is refused. It then hands the bytes it read to problemIn(). problemIn()
 * refuses input that is too large or is not UTF-8, then walks the lines while tracking whether the
 * current section is App. Only inside App are the number keys checked, after the same trimming and
 * unquoting the programs apply.
 */
#include "cli/SettingsFileCheck.h"

#include "base/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace {

// The keys of the section "App" the programs read as numbers.
const QStringList kNumberKeys{
    QStringLiteral("language"),
    QStringLiteral("size"),
    QStringLiteral("max_buffer_size"),
    QStringLiteral("hostAddr"),
    QStringLiteral("port"),
    QStringLiteral("addr"),
    QStringLiteral("yIndex"),
    QStringLiteral("xIndex"),
    QStringLiteral("rgb"),
    QStringLiteral("oe"),
    QStringLiteral("polarity"),
    QStringLiteral("bright"),
    QStringLiteral("bat"),
    QStringLiteral("previewZoom"),
    QStringLiteral("ledLook"),
    QStringLiteral("previewHeight"),
};

// As the programs read it: trimmed, one pair of matching quotes removed.
QString unquoted(QString value) {
    // For example " '0x1F' " becomes "0x1F", while a lone or mismatched quote such as '5" stays as
    // it is.
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2).trimmed();
    return value;
}

bool isNumber(const QString& value) {
    // An optional sign, then decimal digits or a lowercase 0x, 0o or 0b prefix with its digits:
    // "+12" and "0b101" pass, "1.5" does not.
    static const QRegularExpression form(QStringLiteral("^[+-]?(?:[0-9]+|0x[0-9a-fA-F]+|0o[0-7]+|0b[01]+)$"));
    return form.match(value).hasMatch();
}

} // namespace

QString SettingsFileCheck::problem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    const auto refuse = [&path](const QString& why) { return QStringLiteral("%1: %2").arg(path, why); };
    if (info.isDir())
        return refuse(QStringLiteral("is a directory, not a settings file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read it (%1)").arg(file.errorString()));
    // Reading one byte past the limit is enough for problemIn to tell an oversized file from one
    // exactly at the limit, without reading all of it.
    const QByteArray bytes = file.read(IniFile::kMaxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("cannot read it (%1)").arg(file.errorString()));
    return problemIn(path, bytes);
}

QString SettingsFileCheck::problemIn(const QString& path, const QByteArray& bytes) {
    if (bytes.size() > IniFile::kMaxSize)
        return QStringLiteral("%1: not a settings file (larger than %2 bytes)")
            .arg(path)
            .arg(IniFile::kMaxSize);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // A NUL decodes without error, so it is looked for separately.
    if (utf8.hasError() || text.contains(QChar(0)))
        return QStringLiteral("%1: not a settings file (it is not text)").arg(path);
    // Windows editors start the file with a byte-order mark, which the programs skip.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    bool inApp = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // Trimming also removes the carriage return that CRLF line ends leave behind.
        const QString line = lines[n].trimmed();
        const auto refuse = [&path, n](const QString& why) {
            return QStringLiteral("%1:%2: %3").arg(path).arg(n + 1).arg(why);
        };
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return refuse(QStringLiteral("not a settings file: '%1' is no [section]").arg(line.left(40)));
            // A section counts as App regardless of case and inner spaces, so "[ app ]" counts;
            // every later key belongs to it until the next header.
            inApp = line.mid(1, line.size() - 2).trimmed().compare(u"App", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // -1 means there is no '=' and 0 means the key is empty; both are refused.
        if (eq <= 0)
            return refuse(QStringLiteral("not a settings file: '%1' is neither [section] nor key=value")
                              .arg(line.left(40)));
        const QString key = line.left(eq).trimmed();
        const QString value = unquoted(line.mid(eq + 1));
        // An empty value passes even for a number key.
        if (!inApp || value.isEmpty())
            continue;
        for (const QString& numberKey : kNumberKeys) {
            if (key.compare(numberKey, Qt::CaseInsensitive) == 0 && !isNumber(value))
                return refuse(QStringLiteral("%1=%2: not a number").arg(key, value.left(40)));
        }
    }
    return {};
}
