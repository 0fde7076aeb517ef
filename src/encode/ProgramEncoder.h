#pragma once

#include "encode/EncodeResult.h"
#include "encode/PageWriter.h"
#include "encode/SendGeometry.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class DecodedPictures;
class ProgramItem;
class ProgramList;
class SourceBitmap;
class TextItemRenderer;

// Compiles the checked items of a program into the byte stream the card stores and plays: one
// record per item, a 10-byte header and the item's pages, back to back, nothing around them.
class ProgramEncoder {
public:
    // All the card stores: 510 x 4096 bytes.
    static constexpr std::size_t kMaxStreamSize = 2'088'960;

    // Columns of the widest bitmap whose record an otherwise empty stream can hold on this screen;
    // anything wider is too large whatever else the program holds. 0 for a geometry that cannot
    // be encoded.
    static std::int64_t maxBitmapColumns(const SendGeometry& geometry);

    // dataFolder holds the text items' rich-text files; texts are drawn with the card's fonts.
    explicit ProgramEncoder(QString dataFolder = {});
    // Texts drawn by another engine, which must outlive the encoder.
    ProgramEncoder(QString dataFolder, TextItemRenderer& textRenderer);
    ~ProgramEncoder();
    ProgramEncoder(const ProgramEncoder&) = delete;
    ProgramEncoder& operator=(const ProgramEncoder&) = delete;

    void setDataFolder(const QString& dataFolder) { dataFolder_ = dataFolder; }
    const QString& dataFolder() const { return dataFolder_; }
    // The configured text colour (red in the low byte): text in the automatic colour is drawn in
    // it, since black would leave the sign dark. Red until set.
    void setTextColor(std::uint32_t color);

    // What the file check decoded of the programs compiled next, so nothing is decoded twice;
    // not owned, must outlive those runs. Null (the default): every file is decoded here.
    void usePictures(DecodedPictures* pictures) { pictures_ = pictures; }
    DecodedPictures* pictures() const { return pictures_; }

    // A picture of the last run with more rows than the screen: the screen shows its top rows.
    struct CutPicture {
        std::size_t item = 0; // position among the items compiled
        int rows = 0;         // the picture's
        int rowsLost = 0;     // below the screen's last row
    };
    const std::vector<CutPicture>& cutPictures() const { return cutPictures_; }

    // Rebuilds the stream from the checked items, in order. Stops as soon as the stream would
    // pass kMaxStreamSize, before the record that does not fit is drawn. Anything but Ok leaves
    // the stream empty. Relative picture and animation paths are taken from the program's file
    // folder (`programFolder` for bare items).
    EncodeResult encodeProgram(const ProgramList& program, const SendGeometry& geometry);
    EncodeResult encodeProgram(std::span<const ProgramItem> items, const SendGeometry& geometry,
                               const QString& programFolder = {});

    // The last run's stream; unchanged until the next run.
    const std::vector<std::uint8_t>& stream() const { return stream_; }
    // The size the last run's stream would have reached, when it ended too large.
    std::optional<std::size_t> tooLargeSize() const { return tooLarge_; }
    // The geometry of the current (or last) run; renderers read bytesPerRow and the rest here.
    const SendGeometry& geometry() const { return geometry_; }

    // During a run: appends the record of a text, image or animation item whose picture is
    // `bitmap`, which is read page by page from the left. False, and the run ends too large,
    // when the record does not fit; the bitmap is then not read.
    bool writeBitmapRecord(const ProgramItem& item, SourceBitmap& bitmap);

private:
    void renderText(const ProgramItem& item);
    void renderImage(const ProgramItem& item);
    void renderAnimation(const ProgramItem& item);
    void renderTime(const ProgramItem& item);
    void writeEmptyTextRecord(const ProgramItem& item);
    // Whether a record of that many pages still fits; if not the run ends too large.
    bool recordFits(std::int64_t pageCount);
    std::uint8_t* appendRecord(std::size_t bytes);
    bool moreFollows(const ProgramItem& item) const { return &item != last_; }

    QString dataFolder_;
    QString programFolder_; // of the current run
    std::unique_ptr<TextItemRenderer> ownTextRenderer_;
    TextItemRenderer* textRenderer_;
    SendGeometry geometry_;
    std::optional<PageWriter> writer_; // set during a run with an encodable geometry
    std::vector<std::uint8_t> stream_;
    const ProgramItem* last_ = nullptr;   // the last checked item of the run
    std::optional<std::size_t> tooLarge_; // the size the stream would have reached
    DecodedPictures* pictures_ = nullptr;
    const ProgramItem* firstItem_ = nullptr; // of the current run, for items' positions
    std::vector<CutPicture> cutPictures_;
};
