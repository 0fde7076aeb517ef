/*
 * Edits XML text in place while an XmlIndex records each element's offsets, tag lengths and tree
 * links. Every change goes through edit, which replaces the text and tells the index the span and
 * the element it lies in; the caller then corrects the tag lengths of the elements it touched.
 * main_, child_ and parent_ are element numbers in the index, with 0 for none: loading or setText
 * clears them, and the build and walk methods move them. Reading decodes through XmlEncoding, and
 * writing encodes with the byte-order mark kept from the load.
 */
#include "program/XmlDocument.h"

#include "base/SafeFileWriter.h"

#include "program/XmlEntities.h"
#include "program/XmlTag.h"

#include <QFile>

#include <limits>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString elementText(const QString& name, const QString& value) {
    if (value.isEmpty())
        return QStringLiteral("<") + name + QStringLiteral("/>");
    return QStringLiteral("<") + name + u'>' + XmlEntities::escapeText(value) + QStringLiteral("</") + name +
           u'>';
}

} // namespace

void XmlDocument::clearPositions() {
    parent_ = 0;
    main_ = 0;
    child_ = 0;
}

void XmlDocument::setText(const QString& text) {
    text_ = text;
    bom_ = XmlEncoding::Bom::None;
    log_.clear();
    index_.parse(text_, log_);
    clearPositions();
}

QStringView XmlDocument::nameOf(std::int32_t element) const {
    // The name starts one unit past the '<'.
    const qsizetype from = index_[element].start + 1;
    return QStringView(text_).sliced(from, XmlTag::nameLength(text_, from));
}

bool XmlDocument::isEmptyForm(std::int32_t element) const {
    const XmlElement& e = index_[element];
    // The whole element is its start tag, with no end tag, and '/' sits just before the closing
    // '>'; the length of at least 3 keeps that index inside the tag.
    return e.endTagLength == 0 && e.length == e.startTagLength && e.startTagLength >= 3 &&
           text_[e.start + e.startTagLength - 2] == u'/';
}

bool XmlDocument::edit(qsizetype pos, qsizetype removed, const QString& inserted, std::int32_t container) {
    // The index stores offsets as 32-bit values; on false neither the text nor the index changes.
    if (text_.size() - removed + inserted.size() > std::numeric_limits<std::int32_t>::max())
        return false;
    text_.replace(pos, removed, inserted);
    index_.textReplaced(static_cast<std::int32_t>(pos), static_cast<std::int32_t>(removed),
                        static_cast<std::int32_t>(inserted.size()), container);
    return true;
}

qsizetype XmlDocument::positionAfter(std::int32_t element) const {
    qsizetype at = index_[element].end();
    // CR LF or a bare LF is skipped, so the next element starts on the following line.
    if (at < text_.size() && text_[at] == u'\r')
        ++at;
    if (at < text_.size() && text_[at] == u'\n')
        ++at;
    return at;
}

bool XmlDocument::insertChildAt(qsizetype pos, std::int32_t parent, std::int32_t previous,
                                const QString& name, const QString& value) {
    // Every child starts a line of its own, also in text written by other tools.
    const QString prefix = pos > 0 && text_[pos - 1] != u'\n' ? kLineEnd : QString();
    const QString element = elementText(name, value);
    if (!edit(pos, 0, prefix + element + kLineEnd, parent))
        return false;
    XmlElement e;
    // The element begins after any line end added before it; its own trailing CR LF is not part of
    // it.
    e.start = static_cast<std::int32_t>(pos + prefix.size());
    e.length = static_cast<std::int32_t>(element.size());
    // For name "ab" with value "x", the start tag "<ab>" is 4 units (2 + 2) and the end tag
    // "</ab>" is 5 (2 + 3); with no value the whole "<ab/>" is the start tag.
    e.startTagLength = value.isEmpty() ? e.length : static_cast<std::int32_t>(name.size() + 2);
    e.endTagLength = value.isEmpty() ? 0 : static_cast<std::int32_t>(name.size() + 3);
    // The index returns the new element's number, which becomes the child position.
    child_ = index_.insert(e, parent, previous);
    return true;
}

bool XmlDocument::appendRoot(const QString& name) {
    if (!XmlTag::isWritableName(name))
        return false;
    const std::int32_t top = index_.topLevelAncestor(main_);
    // After the declaration the root stays on the declaration's line.
    const qsizetype pos = top != 0 ? positionAfter(top) : text_.size();
    const QString element = elementText(name, QString());
    if (!edit(pos, 0, element + kLineEnd, 0))
        return false;
    XmlElement e;
    e.start = static_cast<std::int32_t>(pos);
    e.length = e.startTagLength = static_cast<std::int32_t>(element.size());
    // The new root follows the main element's top-level element, or the last top-level element
    // when there is no main element.
    main_ = index_.insert(e, 0, top != 0 ? top : index_.lastChild(0));
    // The new root becomes the main element, with no parent and no child.
    parent_ = 0;
    child_ = 0;
    return true;
}

bool XmlDocument::appendChild(const QString& name, const QString& value) {
    if (main_ == 0 || !XmlTag::isWritableName(name))
        return false;
    // The order of preference is: after the current child, then after the main element's last
    // child, then inside the main element.
    if (child_ != 0)
        return insertChildAt(positionAfter(child_), main_, child_, name, value);
    if (const std::int32_t last = index_.lastChild(main_); last != 0)
        return insertChildAt(positionAfter(last), main_, last, name, value);

    const XmlElement m = index_[main_];
    if (!isEmptyForm(main_))
        return insertChildAt(m.end() - m.endTagLength, main_, 0, name, value);

    // "<main/>" opens up: "<main>", line end, the child, line end, "</main>".
    const QString endTag = QStringLiteral("</") + nameOf(main_).toString() + u'>';
    const QString element = elementText(name, value);
    // All slashes before the '>' go, or a tag like "<a//>" would stay in the empty form.
    const qsizetype bracket = m.start + m.startTagLength - 1;
    qsizetype pos = bracket - 1;
    while (pos - 1 > m.start && text_[pos - 1] == u'/')
        --pos;
    if (!edit(pos, bracket + 1 - pos, QStringLiteral(">\r\n") + element + kLineEnd + endTag, main_))
        return false;
    // In that example the start tag shrinks by 2, from 8 units to the 6 of "<main>".
    index_[main_].startTagLength -= static_cast<std::int32_t>(bracket - pos);
    index_[main_].endTagLength = static_cast<std::int32_t>(endTag.size());
    XmlElement e;
    // The child starts past the '>' and its CR LF.
    e.start = static_cast<std::int32_t>(pos + 1 + kLineEnd.size());
    e.length = static_cast<std::int32_t>(element.size());
    e.startTagLength = value.isEmpty() ? e.length : static_cast<std::int32_t>(name.size() + 2);
    e.endTagLength = value.isEmpty() ? 0 : static_cast<std::int32_t>(name.size() + 3);
    child_ = index_.insert(e, main_, 0);
    return true;
}

bool XmlDocument::setChildAttribute(const QString& name, const QString& value) {
    if (child_ == 0 || !XmlTag::isWritableName(name))
        return false;
    const XmlElement c = index_[child_];
    const QStringView tag = QStringView(text_).sliced(c.start, c.startTagLength);
    const QString escaped = XmlEntities::escapeAttribute(value);
    qsizetype pos = 0;
    qsizetype removed = 0;
    QString replacement;
    if (const auto found = XmlTag::find(tag, name)) {
        // Only the value span is replaced; an unquoted value gains quotes, and a name written
        // without a value also gains '='.
        pos = c.start + found->valueStart;
        removed = found->valueLength;
        replacement = found->quoted ? escaped : u'"' + escaped + u'"';
        if (!found->hasValue)
            replacement.prepend(u'=');
    } else {
        const bool slash = tag.size() >= 2 && tag[tag.size() - 2] == u'/';
        // A new attribute goes before "/>" or ">", so "<a/>" with b = 1 becomes "<a b="1"/>".
        pos = c.start + c.startTagLength - (slash ? 2 : 1);
        replacement = QStringLiteral(" ") + name + QStringLiteral("=\"") + escaped + u'"';
    }
    if (!edit(pos, removed, replacement, child_))
        return false;
    // The start tag grows by the net change, for example 6 units for " b="1"".
    index_[child_].startTagLength += static_cast<std::int32_t>(replacement.size() - removed);
    return true;
}

bool XmlDocument::enterChild() {
    if (main_ == 0 || child_ == 0)
        return false;
    // Only positions move; the text is untouched.
    parent_ = main_;
    main_ = child_;
    child_ = 0;
    return true;
}

bool XmlDocument::leaveElement() {
    if (parent_ == 0)
        return false;
    child_ = main_;
    main_ = parent_;
    // The new parent is the index parent of the new main element, 0 at the top level.
    parent_ = index_[main_].parent;
    return true;
}

bool XmlDocument::findNextChild(const QString& name) {
    if (main_ == 0) {
        // The first top-level element becomes main even when no child matches below.
        main_ = index_.firstTopLevel();
        parent_ = 0;
        child_ = 0;
        if (main_ == 0)
            return false;
    }
    // The search resumes after the child position, or at the main element's first child when there
    // is none; without a match child_ stays as it was.
    for (std::int32_t c = child_ != 0 ? index_[child_].nextSibling : index_[main_].firstChild; c != 0;
         c = index_[c].nextSibling) {
        if (nameOf(c) == name) {
            child_ = c;
            return true;
        }
    }
    return false;
}

QString XmlDocument::attribute(const QString& name) const {
    if (main_ == 0)
        return QString();
    const XmlElement& m = index_[main_];
    const QStringView tag = QStringView(text_).sliced(m.start, m.startTagLength);
    const auto found = XmlTag::find(tag, name);
    // Only the main element's start tag is searched.
    return found ? XmlEntities::decode(tag.sliced(found->valueStart, found->valueLength)) : QString();
}

QString XmlDocument::childText() const {
    if (child_ == 0 || isEmptyForm(child_))
        return QString();
    const XmlElement& c = index_[child_];
    const QStringView text(text_);
    const qsizetype to = c.end() - c.endTagLength;
    QString out;
    // Character data of the element and its descendants; markup is skipped.
    for (qsizetype at = c.start + c.startTagLength; at < to;) {
        const QStringView content = text.sliced(at, to - at);
        const qsizetype lt = content.indexOf(u'<');
        out += XmlEntities::decode(lt < 0 ? content : content.first(lt));
        if (lt < 0)
            break;
        const QStringView rest = content.sliced(lt);
        const auto skipTo = [&](QStringView terminator, qsizetype from) {
            const qsizetype end = rest.indexOf(terminator, from);
            // Returns the offset past the terminator, or `to` when the terminator is missing, so
            // an unclosed section ends the scan.
            return end < 0 ? to : at + lt + end + terminator.size();
        };
        if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype end = rest.indexOf(u"]]>", 9);
            // Section content is added as written, without decoding references.
            out += rest.sliced(9, (end < 0 ? rest.size() : end) - 9);
            at = skipTo(u"]]>", 9);
        } else if (rest.startsWith(u"<!--")) {
            at = skipTo(u"-->", 4);
        } else if (rest.startsWith(u"<?")) {
            at = skipTo(u"?>", 2);
        } else if (rest.size() == 1 || rest.startsWith(u"</") || XmlTag::nameLength(rest, 1) > 0) {
            // A tag; one cut off before its '>' is skipped up to the next markup.
            const qsizetype gt = XmlTag::closingBracket(text, at + lt);
            const qsizetype next = rest.indexOf(u'<', 1);
            at = gt >= 0 && gt < to ? gt + 1 : (next < 0 ? to : at + lt + next);
        } else {
            out += u'<'; // a '<' in text
            at += lt + 1;
        }
    }
    return out;
}

bool XmlDocument::loadFile(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        // Reading one byte past the limit shows that a file is too large without reading all of
        // it.
        bytes = file.read(kMaxFileSize + 1);
        read = file.error() == QFileDevice::NoError && bytes.size() <= kMaxFileSize;
    }
    if (!read) {
        // After a failure the document is empty and the log holds only the file error.
        text_.clear();
        index_.clear();
        clearPositions();
        bom_ = XmlEncoding::Bom::None;
        log_.clear();
        log_.push_back({QStringLiteral("file_error"), path});
        return false;
    }
    loadBytes(bytes);
    // loadBytes has already cleared the log, so this entry follows the decode and parse entries.
    log_.push_back(
        {QStringLiteral("read"), QString::number(bytes.size()) + QStringLiteral(" bytes from ") + path});
    return true;
}

void XmlDocument::loadBytes(QByteArrayView bytes) {
    log_.clear();
    XmlEncoding::Decoded decoded = XmlEncoding::decode(bytes, log_);
    text_ = std::move(decoded.text);
    bom_ = decoded.bom;
    index_.parse(text_, log_);
    clearPositions();
}

QByteArray XmlDocument::toBytes() const {
    XmlLog ignored;
    // Encoding notes go to a discarded log, so resultLog stays as it was.
    return XmlEncoding::encode(text_, bom_, ignored);
}

bool XmlDocument::saveFile(const QString& path) {
    log_.clear();
    const QByteArray bytes = XmlEncoding::encode(text_, bom_, log_);
    QString reason;
    // SafeFileWriter fills in the reason when it fails, and that reason is logged.
    if (!SafeFileWriter::write(path, bytes, &reason)) {
        log_.push_back({QStringLiteral("file_error"), reason});
        return false;
    }
    log_.push_back(
        {QStringLiteral("write"), QString::number(bytes.size()) + QStringLiteral(" bytes to ") + path});
    return true;
}
