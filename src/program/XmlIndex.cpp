/*
 * Builds the element tree of an XML text in one forward scan and keeps it in step with later
 * edits. Comments, CDATA, processing instructions and declarations are skipped. Start tags are
 * pushed on an explicit stack, and an end tag closes every element opened inside the one it names.
 * `insert` adds each element both to the tree links and to `byOffset_`, which stays sorted by
 * start. `textReplaced` relies on that order to move only the elements after an edit. Errors go to
 * the log, capped at 100 entries.
 */
#include "program/XmlIndex.h"

#include "program/XmlTag.h"

#include <QHash>

#include <algorithm>

#include <limits>

namespace {

// A broken file could report an error at every tag; the first ones say enough.
constexpr int kMaxLoggedErrors = 100;

// An unterminated construct runs to the end of the text, so the scan stops there.
qsizetype skipPast(QStringView text, qsizetype from, QStringView terminator) {
    const qsizetype at = text.indexOf(terminator, from);
    return at < 0 ? text.size() : at + terminator.size();
}

// "<!DOCTYPE ...>" and the like; an internal subset in brackets holds markup of its own.
qsizetype skipDeclaration(QStringView text, qsizetype from) {
    int depth = 0;
    QChar quote;
    for (qsizetype at = from; at < text.size(); ++at) {
        const QChar c = text[at];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            depth = qMax(0, depth - 1);
        } else if (c == u'>' && depth == 0) {
            return at + 1;
        }
    }
    return text.size();
}

} // namespace

// Leaves only entry 0, the document itself, with no children.
void XmlIndex::clear() {
    elements_.assign(1, XmlElement{});
    byOffset_.clear();
}

// A binary search over element starts. It is correct only while `byOffset_` stays sorted by
// `start`.
std::size_t XmlIndex::firstFrom(std::int32_t offset) const {
    const auto it = std::lower_bound(byOffset_.begin(), byOffset_.end(), offset,
                                     [this](std::int32_t e, std::int32_t o) { return (*this)[e].start < o; });
    return static_cast<std::size_t>(it - byOffset_.begin());
}

// Walks the sibling chain; returns 0 when `parent` has no children.
std::int32_t XmlIndex::lastChild(std::int32_t parent) const {
    std::int32_t last = 0;
    for (std::int32_t c = (*this)[parent].firstChild; c != 0; c = (*this)[c].nextSibling)
        last = c;
    return last;
}

// An element already at the top level returns itself, and 0 returns 0.
std::int32_t XmlIndex::topLevelAncestor(std::int32_t element) const {
    while (element != 0 && (*this)[element].parent != 0)
        element = (*this)[element].parent;
    return element;
}

// `link` refers into `elements_`, so it is written before `push_back`; a reallocation would
// otherwise leave it dangling. A new element is placed in `byOffset_` ahead of any existing
// element with the same start.
std::int32_t XmlIndex::insert(XmlElement element, std::int32_t parent, std::int32_t previous) {
    const auto index = static_cast<std::int32_t>(elements_.size());
    element.parent = parent;
    std::int32_t& link = previous != 0 ? (*this)[previous].nextSibling : (*this)[parent].firstChild;
    element.nextSibling = link;
    link = index;
    byOffset_.insert(byOffset_.begin() + static_cast<std::ptrdiff_t>(firstFrom(element.start)), index);
    elements_.push_back(element);
    return index;
}

// For example, replacing 3 units at 10 with 5 gives a delta of 2. Every element starting at 13 or
// later moves by 2, and the container and all its ancestors grow by 2.
void XmlIndex::textReplaced(std::int32_t pos, std::int32_t removed, std::int32_t inserted,
                            std::int32_t container) {
    const std::int32_t delta = inserted - removed;
    for (std::size_t i = firstFrom(pos + removed); i < byOffset_.size(); ++i)
        (*this)[byOffset_[i]].start += delta;
    for (std::int32_t a = container; a != 0; a = (*this)[a].parent)
        (*this)[a].length += delta;
}

void XmlIndex::parse(QStringView text, XmlLog& log) {
    clear();
    int errors = 0;
    // The count keeps rising past the cap; only the logging stops.
    const auto error = [&](const char* kind, QStringView name, qsizetype at) {
        if (errors++ < kMaxLoggedErrors)
            log.push_back(
                {QString::fromLatin1(kind), name.toString() + QStringLiteral(" at ") + QString::number(at)});
    };
    // Positions are stored as 32-bit integers, so a longer text is not indexed at all.
    if (text.size() > std::numeric_limits<std::int32_t>::max()) {
        log.push_back({QStringLiteral("no_root_element"), QStringLiteral("text too long")});
        return;
    }

    // Each open element, and its last child so far, so that the next child is linked after it.
    struct Open {
        std::int32_t element;
        std::int32_t lastChild;
    };
    std::vector<Open> open;
    // Plays the role of `lastChild` for the document level.
    std::int32_t lastTopLevel = 0;
    // Lets an end tag tell at once whether any open element carries its name. The keys are views
    // into `text`.
    QHash<QStringView, int> openNames; // how many open elements carry each name
    const auto nameOf = [&](std::int32_t e) {
        const qsizetype from = (*this)[e].start + 1;
        return text.sliced(from, XmlTag::nameLength(text, from));
    };
    // Sets the length from the start of the element to `end` and removes the element from the
    // stack. Elements closed implicitly get an end-tag length of 0.
    const auto closeTop = [&](qsizetype end, qsizetype endTagLength) {
        XmlElement& e = (*this)[open.back().element];
        e.length = static_cast<std::int32_t>(end - e.start);
        e.endTagLength = static_cast<std::int32_t>(endTagLength);
        --openNames[nameOf(open.back().element)];
        open.pop_back();
    };

    qsizetype pos = 0;
    for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', pos)) {
        const QStringView rest = text.sliced(lt);
        if (rest.startsWith(u"<!--")) {
            pos = skipPast(text, lt + 4, u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            pos = skipPast(text, lt + 9, u"]]>");
        } else if (rest.startsWith(u"<?")) {
            pos = skipPast(text, lt + 2, u"?>");
        } else if (rest.startsWith(u"<!")) {
            pos = skipDeclaration(text, lt + 2);
        } else if (rest.startsWith(u"</")) {
            const QStringView name = text.sliced(lt + 2, XmlTag::nameLength(text, lt + 2));
            const qsizetype gt = XmlTag::closingBracket(text, lt);
            pos = gt < 0 ? lt + 2 : gt + 1;
            // An end tag with no '>' or one that matches no open element is logged and ignored.
            // Without a '>', scanning resumes right after "</".
            if (gt < 0 || openNames.value(name) == 0) {
                error("lone_end_tag", name, lt);
                continue;
            }
            // Elements left open inside this one end where it ends.
            while (nameOf(open.back().element) != name) {
                error("unended_start_tag", nameOf(open.back().element), (*this)[open.back().element].start);
                closeTop(lt, 0);
            }
            closeTop(gt + 1, gt + 1 - lt);
        } else {
            const QStringView name = text.sliced(lt + 1, XmlTag::nameLength(text, lt + 1));
            // With no name after '<' there is no tag, so no '>' is sought.
            const qsizetype gt = name.isEmpty() ? -1 : XmlTag::closingBracket(text, lt);
            if (gt < 0) {
                // A '<' in text, or a start tag cut off before its '>': not an element.
                if (!name.isEmpty())
                    error("unended_start_tag", name, lt);
                pos = lt + 1;
                continue;
            }
            pos = gt + 1;
            XmlElement e;
            e.start = static_cast<std::int32_t>(lt);
            e.startTagLength = static_cast<std::int32_t>(gt + 1 - lt);
            // The empty form "<x/>" is complete in itself: its length is its start tag, and it is
            // never pushed.
            const bool emptyForm = text[gt - 1] == u'/';
            // An open element has length 0 until `closeTop` sets it.
            e.length = emptyForm ? e.startTagLength : 0;
            // A second top-level element is logged but still added to the tree.
            if (open.empty() && lastTopLevel != 0)
                error("root_has_sibling", name, lt);
            const std::int32_t parent = open.empty() ? 0 : open.back().element;
            // `previous` refers into `open` or to `lastTopLevel`. It is updated before
            // `open.push_back`, which could move the vector's storage.
            std::int32_t& previous = open.empty() ? lastTopLevel : open.back().lastChild;
            const std::int32_t added = insert(e, parent, previous);
            previous = added;
            if (!emptyForm) {
                open.push_back({added, 0});
                ++openNames[name];
            }
        }
    }
    // Elements still open at the end of the text are logged and extended to the end of the text.
    while (!open.empty()) {
        error("unended_start_tag", nameOf(open.back().element), (*this)[open.back().element].start);
        closeTop(text.size(), 0);
    }
    // Logged only when the text holds no element at all.
    if (firstTopLevel() == 0)
        log.push_back({QStringLiteral("no_root_element"), QString()});
}
