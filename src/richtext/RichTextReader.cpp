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
