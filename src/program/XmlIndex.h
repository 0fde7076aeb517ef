#pragma once

#include "program/XmlLog.h"

#include <QStringView>

#include <cstdint>
#include <vector>

// One element of the text: where it lies and where it sits in the tree. Positions are UTF-16
// offsets into the document text; tree links are indexes into XmlIndex, 0 meaning none.
struct XmlElement {
    std::int32_t start = 0;
    std::int32_t length = 0;         // from '<' of the start tag to the end of the end tag
    std::int32_t startTagLength = 0; // "<name ...>" or "<name .../>"
    std::int32_t endTagLength = 0;   // "</name>"; 0 for the empty form and for unended elements
    std::int32_t parent = 0;
    std::int32_t firstChild = 0;
    std::int32_t nextSibling = 0;

    std::int32_t end() const { return start + length; }
};

// The element tree of an XML text. Entry 0 stands for the document itself: its first child is
// the first top-level element. Parsing keeps its own stack, so nesting depth is bounded only by
// the text's length, never by the call stack.
class XmlIndex {
public:
    XmlIndex() { clear(); }

    // Rebuilds the index from `text`; parse errors go to `log`.
    void parse(QStringView text, XmlLog& log);
    void clear();

    const XmlElement& operator[](std::int32_t i) const { return elements_[static_cast<std::size_t>(i)]; }
    XmlElement& operator[](std::int32_t i) { return elements_[static_cast<std::size_t>(i)]; }
    std::int32_t firstTopLevel() const { return elements_[0].firstChild; }
    std::int32_t lastChild(std::int32_t parent) const;
    std::int32_t topLevelAncestor(std::int32_t element) const;

    // Adds `element` to the tree under `parent`, directly after `previous` (0: as first child).
    std::int32_t insert(XmlElement element, std::int32_t parent, std::int32_t previous);
    // Follows a change of the text: `removed` units at `pos` were replaced by `inserted` units
    // inside `container` (0: at the top level). Later elements move; the container and its
    // ancestors grow or shrink.
    void textReplaced(std::int32_t pos, std::int32_t removed, std::int32_t inserted, std::int32_t container);

private:
    // First position in byOffset_ whose element starts at or after `offset`.
    std::size_t firstFrom(std::int32_t offset) const;

    std::vector<XmlElement> elements_;
    // Element numbers in text order: an edit moves only the elements after it, and building a
    // document edits near its end, so this keeps building linear.
    std::vector<std::int32_t> byOffset_;
};
