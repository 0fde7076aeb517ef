/*
 * Turns the checked items of a program into the card's byte stream, one record per item appended
 * to stream_. encodeProgram resets the run's state, builds a PageWriter for the geometry, finds
 * the last checked item so that only its header says nothing follows, then hands each checked item
 * to a render method by its type. Each render path calls recordFits before anything is drawn, so
 * the first record that would pass kMaxStreamSize or a 16-bit page count sets tooLarge_, ends the
 * loop and empties the stream. writer_ and last_ are set only during a run, so writeBitmapRecord
 * returns false outside one.
 */
#include "encode/ProgramEncoder.h"

#include "base/SourceBitmap.h"
#include "encode/AnimationBitmap.h"
#include "encode/DecodedPictures.h"
#include "encode/ImageBitmap.h"
#include "encode/PictureLoader.h"
#include "encode/RecordHeader.h"
#include "encode/RichTextItemRenderer.h"
#include "encode/TextItemRenderer.h"
#include "program/DataFileName.h"
#include "program/ProgramFile.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The page count travels in 16 bits.
constexpr std::int64_t kMaxPageCount = std::numeric_limits<std::uint16_t>::max();
// The effect whose pages the card plays last first.
constexpr std::int32_t kEffectLastPageFirst = 2;

} // namespace

// textRenderer_ can be initialised from ownTextRenderer_ because ownTextRenderer_ is declared
// before it in the class.
ProgramEncoder::ProgramEncoder(QString dataFolder)
    : dataFolder_(std::move(dataFolder)), ownTextRenderer_(std::make_unique<RichTextItemRenderer>()),
      textRenderer_(ownTextRenderer_.get()) {}

// ownTextRenderer_ stays null here: the encoder only borrows this renderer.
ProgramEncoder::ProgramEncoder(QString dataFolder, TextItemRenderer& textRenderer)
    : dataFolder_(std::move(dataFolder)), textRenderer_(&textRenderer) {}

void ProgramEncoder::setTextColor(std::uint32_t color) {
    textRenderer_->setAutoColor(color);
}

ProgramEncoder::~ProgramEncoder() = default;

EncodeResult ProgramEncoder::encodeProgram(const ProgramList& program, const SendGeometry& geometry) {
    return encodeProgram(std::span<const ProgramItem>(program.items()), geometry, program.fileFolder());
}

EncodeResult ProgramEncoder::encodeProgram(std::span<const ProgramItem> items, const SendGeometry& geometry,
                                           const QString& programFolder) {
    // The whole state is reset before the geometry check, so a bad geometry also leaves an empty
    // stream and no cut pictures from an earlier run.
    geometry_ = geometry;
    programFolder_ = programFolder;
    stream_.clear();
    // Room for all the card holds, given once: growing by copies costs as much as a large
    // picture's pages, and pages never touched take no memory.
    stream_.reserve(kMaxStreamSize);
    writer_.reset();
    tooLarge_.reset();
    last_ = nullptr;
    cutPictures_.clear();
    // Items' positions in cutPictures_ are pointer differences from this first item.
    firstItem_ = items.data();
    if (!geometry.isEncodable())
        return {EncodeStatus::BadGeometry, 0};
    writer_.emplace(geometry);

    // First pass: last_ ends on the last checked item. With A checked, B unchecked and C checked,
    // A's header says more follows and C's says none.
    for (const ProgramItem& item : items) {
        if (item.check)
            last_ = &item;
    }
    for (const ProgramItem& item : items) {
        if (!item.check)
            continue;
        // Any type other than text, image or animation is compiled as a clock record.
        switch (item.type()) {
        case ItemType::Text:
            renderText(item);
            break;
        case ItemType::Image:
            renderImage(item);
            break;
        case ItemType::Animation:
            renderAnimation(item);
            break;
        default:
            renderTime(item);
            break;
        }
        // recordFits has set tooLarge_; no later item is drawn.
        if (tooLarge_)
            break;
    }

    // Clearing writer_ makes any later writeBitmapRecord call from outside a run return false.
    writer_.reset();
    last_ = nullptr;
    if (tooLarge_) {
        stream_.clear();
        return {EncodeStatus::TooLarge, *tooLarge_};
    }
    return {EncodeStatus::Ok, stream_.size()};
}

// Pages that fit after one header, capped at 65535, times the screen width. For 64 x 16 in red
// only the page is 128 bytes: (2,088,960 - 10) / 128 = 16,319 pages, so 1,044,416 columns.
std::int64_t ProgramEncoder::maxBitmapColumns(const SendGeometry& geometry) {
    if (!geometry.isEncodable())
        return 0;
    const auto pages = static_cast<std::int64_t>((kMaxStreamSize - RecordHeader::kSize) /
                                                 static_cast<std::size_t>(geometry.pageSize()));
    return std::min(pages, kMaxPageCount) * geometry.width;
}

// Once a run is too large every later call fails, so nothing more is appended. Example: on an
// empty stream with 128-byte pages, 16,320 pages reach 10 + 2,088,960 = 2,088,970 bytes, which is
// recorded as the too-large size.
bool ProgramEncoder::recordFits(std::int64_t pageCount) {
    if (tooLarge_ || !writer_)
        return false;
    const auto reached =
        static_cast<std::int64_t>(stream_.size() + RecordHeader::kSize) + pageCount * geometry_.pageSize();
    if (pageCount <= kMaxPageCount && reached <= static_cast<std::int64_t>(kMaxStreamSize))
        return true;
    tooLarge_ = static_cast<std::size_t>(reached);
    return false;
}

// resize fills the new bytes with zero, so any page left unwritten stays dark.
std::uint8_t* ProgramEncoder::appendRecord(std::size_t bytes) {
    const std::size_t offset = stream_.size();
    stream_.resize(offset + bytes);
    return stream_.data() + offset;
}

// The fit is checked from the bitmap's width before the bitmap is read; the header goes in front
// and PageWriter fills the pages behind it in place.
bool ProgramEncoder::writeBitmapRecord(const ProgramItem& item, SourceBitmap& bitmap) {
    if (!writer_)
        return false;
    const std::int64_t pages = writer_->pageCount(bitmap.width());
    if (!recordFits(pages))
        return false;
    const auto header = RecordHeader::forBitmap(item, moreFollows(item), static_cast<std::uint16_t>(pages));
    std::uint8_t* record =
        appendRecord(RecordHeader::kSize + static_cast<std::size_t>(pages * geometry_.pageSize()));
    std::memcpy(record, header.data(), header.size());
    // Only image items get the colour filter, and effect 2 makes the rightmost page come first.
    writer_->write(bitmap, item.type() == ItemType::Image, item.effect == kEffectLastPageFirst,
                   record + RecordHeader::kSize);
    return true;
}

// A text with nothing to draw still gets a zero-page header, so it keeps its place in the
// more-follows chain.
void ProgramEncoder::writeEmptyTextRecord(const ProgramItem& item) {
    if (!recordFits(0))
        return;
    const auto header = RecordHeader::forBitmap(item, moreFollows(item), 0);
    std::memcpy(appendRecord(header.size()), header.data(), header.size());
}

void ProgramEncoder::renderText(const ProgramItem& item) {
    const TextDetail* detail = item.textDetail();
    // A name that would leave the data folder reads as a missing file.
    const auto path = detail ? dataFilePath(dataFolder_, detail->fileName) : std::nullopt;
    const int width = path ? textRenderer_->measure(item, *path, geometry_) : 0;
    // A missing or unsafe file and a failed measure both give width 0 and thus an empty record.
    if (width <= 0) {
        writeEmptyTextRecord(item);
        return;
    }
    // Alignment pads only texts that fit the screen, so the page count is known before drawing.
    if (!recordFits(writer_->pageCount(width)))
        return;
    const std::unique_ptr<SourceBitmap> bitmap = textRenderer_->render(item, width, geometry_);
    if (!bitmap) {
        writeEmptyTextRecord(item);
        return;
    }
    // Checks the fit again, now from the drawn bitmap's own width.
    writeBitmapRecord(item, *bitmap);
}

void ProgramEncoder::renderImage(const ProgramItem& item) {
    const QString* file = item.fileName();
    const QString path = file ? resolveItemPath(programFolder_, *file) : QString();
    // A picture the file check already decoded is used as it is; otherwise it is decoded here.
    std::optional<DecodedPictures::Picture> picture = pictures_ ? pictures_->picture(path) : std::nullopt;
    if (!picture) {
        PictureLoader loader(path);
        // The header tells the width, so a picture too large for the card is never decoded.
        const int announced = loader.announcedWidth();
        // A width of -1 (header does not tell) or 0 skips this early check and is checked after
        // reading instead, in writeBitmapRecord.
        if (announced > 0 && !recordFits(writer_->pageCount(announced)))
            return;
        QImage image = loader.read(geometry_.height);
        picture = DecodedPictures::Picture{std::move(image), loader.rows()};
    } else if (!recordFits(writer_->pageCount(picture->image.width()))) {
        return;
    }
    ImageBitmap bitmap(picture->image);
    // Only a record actually written counts as cut. A 40-row picture on a 16-row screen is listed
    // with 24 rows lost.
    if (writeBitmapRecord(item, bitmap) && picture->rows > geometry_.height)
        cutPictures_.push_back(
            {static_cast<std::size_t>(&item - firstItem_), picture->rows, picture->rows - geometry_.height});
}

void ProgramEncoder::renderAnimation(const ProgramItem& item) {
    const QString* file = item.fileName();
    const QString path = file ? resolveItemPath(programFolder_, *file) : QString();
    // Opening counts the frames without decoding them; the record's size is checked before
    // the first frame is drawn.
    std::optional<DecodedPictures::Animation> opened =
        pictures_ ? pictures_->takeAnimation(path) : std::nullopt;
    // Optional because the strip is built by one of two constructors, over an already opened
    // animation or from the path.
    std::optional<AnimationBitmap> strip;
    if (opened)
        strip.emplace(path, geometry_.width, geometry_.height, std::move(*opened));
    else
        strip.emplace(path, geometry_.width, geometry_.height);
    writeBitmapRecord(item, *strip);
}

void ProgramEncoder::renderTime(const ProgramItem& item) {
    if (!recordFits(1))
        return;
    const auto header = RecordHeader::forTime(item, moreFollows(item));
    // The card draws the clock itself: one blank page.
    std::uint8_t* record = appendRecord(RecordHeader::kSize + static_cast<std::size_t>(geometry_.pageSize()));
    // Only the header is copied; the page behind it stays zero from appendRecord.
    std::memcpy(record, header.data(), header.size());
}
