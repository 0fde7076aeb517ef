#include "richtext/PasteFilter.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kParagraphMark = u'\r';

enum class Unit { Kept, LineBreak, Dropped };

// Line and paragraph breaks of every kind are paragraph marks; objects (pictures), non-characters
// and controls other than a tab draw nothing.
Unit unitOf(QChar c) {
    if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r')
        return Unit::LineBreak;
    if (c == QChar::ObjectReplacementCharacter || c.isNonCharacter() ||
        (c.category() == QChar::Other_Control && c != u'\t'))
        return Unit::Dropped;
    return Unit::Kept;
}

// What stands between two pieces of pasted text once both are kept.
enum class Gap { Paragraph, Space };

// Walks a pasted document in reading order and collects what is kept. A gap is written only
// when text follows it, so frames and tables add no empty lines at the ends.
class PasteWalker {
public:
    explicit PasteWalker(const PasteFilter& filter) : filter_(filter) {}

    void walkFrame(const QTextFrame& frame, Gap first, Gap later) {
        bool atFirst = true;
        bool afterFrame = false;
        for (auto it = frame.begin(); !it.atEnd(); ++it) {
            const Gap gap = atFirst ? first : later;
            atFirst = false;
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* table = qobject_cast<const QTextTable*>(child))
                    walkTable(*table);
                else
                    walkFrame(*child, gap, later);
                afterFrame = true;
                continue;
            }
            // A frame is always followed by a block; when empty it is no line of the text.
            const QTextBlock block = it.currentBlock();
            if (!(afterFrame && block.length() <= 1))
                walkBlock(block, gap);
            afterFrame = false;
        }
    }

    RichText take() { return std::move(out_); }

private:
    void walkTable(const QTextTable& table) {
        for (int row = 0; row < table.rows(); ++row) {
            for (int column = 0; column < table.columns(); ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                // A merged cell is met once, where it starts.
                if (!cell.isValid() || cell.row() != row || cell.column() != column)
                    continue;
                bool atFirst = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const Gap gap = atFirst && column == 0 ? Gap::Paragraph : Gap::Space;
                    atFirst = false;
                    if (const QTextFrame* child = it.currentFrame()) {
                        if (const auto* inner = qobject_cast<const QTextTable*>(child))
                            walkTable(*inner);
                        else
                            walkFrame(*child, gap, Gap::Space);
                    } else {
                        walkBlock(it.currentBlock(), gap);
                    }
                }
            }
        }
    }

    void walkBlock(const QTextBlock& block, Gap gap) {
        if (!block.isValid())
            return;
        separate(gap);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Pictures and other objects are no text the sign can draw.
            if (!fragment.isValid() || fragment.charFormat().isImageFormat() ||
                fragment.charFormat().objectType() != QTextFormat::NoObject)
                continue;
            const CharFormat format = filter_.keep(fragment.charFormat());
            for (const QChar c : fragment.text()) {
                const Unit unit = unitOf(c);
                if (unit == Unit::LineBreak)
                    separate(Gap::Paragraph);
                else if (unit == Unit::Kept)
                    append(c, format);
            }
        }
    }

    void separate(Gap gap) {
        // Nothing yet: a gap before the first character is dropped.
        if (out_.text.isEmpty())
            return;
        if (gap == Gap::Paragraph)
            ++marks_;
        else
            space_ = true;
    }

    void append(QChar c, const CharFormat& format) {
        if (marks_ > 0) {
            out_.text.append(QString(marks_, kParagraphMark));
            out_.formats.insert(out_.formats.end(), static_cast<std::size_t>(marks_), format);
        } else if (space_) {
            out_.text.append(u' ');
            out_.formats.push_back(format);
        }
        marks_ = 0;
        space_ = false;
        out_.text.append(c);
        out_.formats.push_back(format);
    }

    const PasteFilter& filter_;
    RichText out_;
    int marks_ = 0;
    bool space_ = false;
};

bool isBlack(const QColor& color) {
    return color.red() == 0 && color.green() == 0 && color.blue() == 0;
}

} // namespace

PasteFilter::PasteFilter(const QStringList& faces, const CharFormat& typing) : typing_(typing) {
    for (const QString& face : faces)
        faces_.insert(face.toCaseFolded(), face);
}

RichText PasteFilter::filter(const QTextDocument& pasted) const {
    PasteWalker walker(*this);
    if (const QTextFrame* root = pasted.rootFrame())
        walker.walkFrame(*root, Gap::Paragraph, Gap::Paragraph);
    return walker.take();
}

RichText PasteFilter::filterPlain(const QString& text) const {
    RichText out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const Unit unit = unitOf(c);
        if (unit == Unit::Dropped)
            continue;
        // A line ending of two characters is one paragraph mark.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        out.text.append(unit == Unit::LineBreak ? kParagraphMark : c);
    }
    out.formats.assign(static_cast<std::size_t>(out.text.size()), typing_);
    return out;
}

CharFormat PasteFilter::keep(const QTextCharFormat& format) const {
    CharFormat out = typing_;
    out.bold = format.fontWeight() >= QFont::DemiBold;
    out.italic = format.fontItalic();
    // A link's underline and colour mark the link, which is not kept.
    const bool link = format.isAnchor();
    out.underline = format.fontUnderline() && !link;

    // The first of the asked faces that can be picked.
    QStringList asked = format.property(QTextFormat::FontFamilies).toStringList();
    if (asked.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        asked.append(format.stringProperty(QTextFormat::FontFamily));
    for (const QString& face : asked) {
        const auto found = faces_.constFind(face.trimmed().toCaseFolded());
        if (found != faces_.cend()) {
            out.faceName = *found;
            break;
        }
    }

    double points = 0;
    if (format.hasProperty(QTextFormat::FontPointSize))
        points = format.doubleProperty(QTextFormat::FontPointSize);
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        points = format.intProperty(QTextFormat::FontPixelSize) * 0.75; // 96 pixels an inch
    if (std::isfinite(points) && points > 0) {
        const double nearest = std::round(std::clamp(points, double(kLeastPoints), double(kMostPoints)));
        out.heightTwips = static_cast<std::int32_t>(nearest) * 20;
    }

    // Black is dark on the sign, and on the box's black: such text takes the typing colour.
    if (!link && format.foreground().style() != Qt::NoBrush) {
        const QColor color = format.foreground().color().toRgb();
        if (color.isValid() && !isBlack(color)) {
            out.color = static_cast<std::uint32_t>(color.red()) |
                        static_cast<std::uint32_t>(color.green()) << 8 |
                        static_cast<std::uint32_t>(color.blue()) << 16;
            out.autoColor = false;
        }
    }
    return out;
}
