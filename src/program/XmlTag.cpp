/*
 * Scans raw XML tag text in place rather than building a tree. nameLength measures a name up to
 * the first delimiter, closingBracket finds where a tag ends while stepping over quoted values,
 * and find walks a start tag attribute by attribute. All three share the helpers' definitions of
 * white space and name delimiters, so they agree on where a name stops.
 */
#include "program/XmlTag.h"

namespace {

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// '=' ends a name too, so in a=b the name is a.
bool endsName(QChar c) {
    return isSpace(c) || isQuote(c) || c == u'/' || c == u'>' || c == u'<' || c == u'=';
}

qsizetype skipSpace(QStringView text, qsizetype at) {
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

} // namespace

// A name running to the text's end has length size - from; a `from` at or past the end gives 0.
qsizetype XmlTag::nameLength(QStringView text, qsizetype from) {
    qsizetype end = from;
    while (end < text.size() && !endsName(text[end]))
        ++end;
    return end - from;
}

bool XmlTag::isWritableName(QStringView name) {
    if (name.isEmpty() || name.front() == u'?' || name.front() == u'!')
        return false;
    for (QChar c : name) {
        if (endsName(c) || c == u'&' || c.isSpace())
            return false;
    }
    return true;
}

qsizetype XmlTag::closingBracket(QStringView text, qsizetype lt) {
    QChar previous; // last character outside a value that was not white space
    for (qsizetype at = lt + 1; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c == u'<')
            return -1;
        if (c == u'>')
            return at;
        // Only a quote after '=' (spaces between allowed) opens a value, so in <a b="x>y"> the
        // inner '>' is skipped and the last one returned; an unclosed quote runs to the end and
        // gives -1.
        if (isQuote(c) && previous == u'=') {
            // A quoted value; '<' cannot appear in one, so it marks a tag that was cut off.
            for (++at; at < text.size() && text[at] != c; ++at) {
                if (text[at] == u'<')
                    return -1;
            }
        }
        if (!isSpace(c))
            previous = c;
    }
    return -1;
}

std::optional<XmlTag::Attribute> XmlTag::find(QStringView tag, QStringView name) {
    // Starts past tag[0], taken to be '<', and the element name.
    qsizetype at = 1 + nameLength(tag, 1);
    while (at < tag.size()) {
        at = skipSpace(tag, at);
        const qsizetype length = nameLength(tag, at);
        if (length == 0) {
            ++at; // '/', '>', a stray quote or '='
            continue;
        }
        const QStringView attributeName = tag.sliced(at, length);
        Attribute found;
        found.valueStart = at + length;
        at = skipSpace(tag, at + length);
        if (at < tag.size() && tag[at] == u'=') {
            found.hasValue = true;
            at = skipSpace(tag, at + 1);
            if (at < tag.size() && isQuote(tag[at])) {
                const QChar quote = tag[at];
                found.quoted = true;
                // The opening quote is skipped; with no closing quote the value runs to the tag's
                // end and the final ++at ends the loop.
                found.valueStart = ++at;
                while (at < tag.size() && tag[at] != quote)
                    ++at;
                found.valueLength = at - found.valueStart;
                ++at;
            } else {
                found.valueStart = at;
                // In <br a=1/> the value is 1, while a=x/y keeps its slash.
                while (at < tag.size() && !isSpace(tag[at]) && tag[at] != u'>' &&
                       !(tag[at] == u'/' && at + 1 < tag.size() && tag[at + 1] == u'>'))
                    ++at;
                found.valueLength = at - found.valueStart;
            }
        }
        // Each attribute is parsed in full before the compare, so its value is stepped over; with
        // duplicates the first wins.
        if (attributeName == name)
            return found;
    }
    return std::nullopt;
}
