/*
 * Loads RTF into document_ through RichTextParser, either from a file or from bytes. The static
 * read and readFile return a document without touching any reader object. The two file paths
 * differ on size: loadOrKeep quietly parses only the first kMaxFileSize bytes. readFile reads one
 * byte more so that it can notice a larger file and reject it, setting why on every failure.
 */
#include "richtext/RichTextReader.h"

#include "richtext/RichTextParser.h"

#include <QFile>

bool RichTextReader::load(const QString& path) {
    clear();
    return loadOrKeep(path);
}

bool RichTextReader::loadOrKeep(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    loadBytes(file.read(kMaxFileSize));
    return true;
}

void RichTextReader::loadBytes(QByteArrayView rtf) {
    document_ = read(rtf);
}

RichText RichTextReader::read(QByteArrayView rtf) {
    return RichTextParser::parse(rtf);
}

std::optional<RichText> RichTextReader::readFile(const QString& path, QString* why) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        *why = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > kMaxFileSize) {
        *why = QStringLiteral("larger than %1 bytes").arg(kMaxFileSize);
        return std::nullopt;
    }
    return read(bytes);
}
