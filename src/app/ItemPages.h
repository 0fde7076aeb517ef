#pragma once

#include "app/PageSource.h"
#include "encode/RecordHeader.h"
#include "program/ItemType.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class StreamPages;

// The pages one item sends to the card, in its record's order (last first for effect 2, as the
// card gets them), with the attributes its record carries; or why it sends none.
class ItemPages {
public:
    // Why an item has no pages to show.
    enum class Problem {
        None,
        NoFile,      // no picture or animation chosen
        Missing,     // the file is not there
        NotAFile,    // a folder, a device, or a name outside the data folder
        Unreadable,  // there, but cannot be opened
        NotPicture,  // not a picture (or animation) in a format the program reads
        Undecodable, // damaged, or too large to decode
        Empty,       // a text with nothing to draw
        TooLarge,    // more pages than the card holds
        NoScreen,    // nothing can be compiled for the screen
    };

    ItemPages() = default;
    ItemPages(ItemType type, Problem problem, QString file = {})
        : type_(type), problem_(problem), file_(std::move(file)) {}
    // The item's pages from `source`, with the record header the card gets.
    ItemPages(ItemType type, RecordHeader::Bytes header, std::shared_ptr<PageSource> source)
        : type_(type), header_(header), source_(std::move(source)) {}
    // The first record of `stream`, compiled and read back as `pages`, which has one at least.
    static ItemPages fromStream(ItemType type, const StreamPages& pages, std::vector<std::uint8_t> stream);

    ItemType type() const { return type_; }
    Problem problem() const { return problem_; }
    // The file the problem concerns; empty where none does.
    const QString& file() const { return file_; }

    int pageCount() const { return source_ ? source_->pageCount() : 0; }
    // Page `index` at one pixel per LED: each colour channel the LED lights at 255, the rest 0.
    // Black for an index out of range; null without pages.
    QImage page(int index) const;
    // The screen the pages are for; empty without pages.
    QSize screen() const;

    const RecordHeader::Bytes& header() const { return header_; }
    int effect() const { return header_[RecordHeader::kEffect]; }
    int speed() const { return header_[RecordHeader::kSpeed]; }
    int stay() const { return header_[RecordHeader::kStay]; }
    int dateDelay() const { return header_[RecordHeader::kBorderColorOrDateDelay]; }
    int timeDelay() const { return header_[RecordHeader::kBorderSpeedOrTimeDelay]; }

private:
    ItemType type_ = ItemType::Text;
    Problem problem_ = Problem::None;
    QString file_;
    RecordHeader::Bytes header_{};
    std::shared_ptr<PageSource> source_;
};
