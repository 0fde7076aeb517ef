#include "encode/AnimationBitmap.h"
#include "encode/DecodedPictures.h"
#include "encode/ItemFileCheck.h"
#include "encode/PictureLoader.h"
#include "encode/ProgramEncoder.h"
#include "encode/RecordHeader.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

QString inputPath() {
    static const QString path =
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/dravik_fuzz_image_%1").arg(::getpid());
    return path;
}

ProgramItem item(ItemType type, int effect) {
    ProgramItem it = ProgramItem::withDefaults(type);
    *it.fileName() = inputPath();
    it.effect = effect;
    return it;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The GIF reader is a plugin, found through the application's library paths.
    static QCoreApplication app(*argc, *argv);
    // The codec warns about every malformed file; printing would be most of the work.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The path is made before the handler is registered, so it is destroyed after it runs.
    static const QString path = inputPath();
    std::atexit([] { QFile::remove(path); });
    return 0;
}

// Any file, as a picture or as an animation: loading never reads or allocates past its budget,
// and the records it gives have the pages their headers announce.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(inputPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    PictureLoader picture(inputPath());
    (void)picture.announcedWidth();
    const QImage image = picture.read(16);
    check(image.isNull() || (image.height() <= 16 && image.format() == QImage::Format_RGB32));

    // Slots read out of order make the reader start again from the first frame.
    AnimationBitmap strip(inputPath(), 8, 4);
    std::vector<QRgb> row(24);
    if (strip.frameCount() > 0) {
        const int last = strip.frameCount() - 1;
        for (const int frame : {std::min(last, 2), 0, last}) {
            for (int y = 0; y < strip.height(); ++y)
                strip.readRow(y, frame * 8, 8, row.data());
        }
    }

    // Both kinds of item in one program, the second played last page first.
    const SendGeometry screen{2, 16, 32};
    ProgramEncoder encoder;
    const std::vector<ProgramItem> items = {item(ItemType::Image, 0), item(ItemType::Animation, 2)};
    const EncodeResult result = encoder.encodeProgram(items, screen);
    const std::vector<std::uint8_t>& stream = encoder.stream();
    if (!result.ok()) {
        check(result.status == EncodeStatus::TooLarge && stream.empty() &&
              result.size > ProgramEncoder::kMaxStreamSize);
        return 0;
    }
    check(stream.size() == result.size && stream.size() <= ProgramEncoder::kMaxStreamSize);

    // What the file check decodes, handed to the encoder, compiles to a stream of the same
    // records. (Their pixels may differ: the codec leaves the rows a truncated file lacks as it
    // found the memory.)
    ProgramList program;
    for (const ProgramItem& it : items)
        program.insertItem(program.items().size(), it);
    DecodedPictures decoded;
    if (ItemFileCheck::firstPictureProblem(program, &decoded).isEmpty()) {
        ProgramEncoder shared;
        shared.usePictures(&decoded);
        check(shared.encodeProgram(items, screen) == result);
    }

    std::size_t at = 0;
    for (int record = 0; record < 2; ++record) {
        check(at + RecordHeader::kSize <= stream.size());
        check(stream[at + RecordHeader::kMoreFollows] == (record == 0 ? 1 : 0));
        const std::size_t pages = stream[at + RecordHeader::kPageCountLow] |
                                  std::size_t{stream[at + RecordHeader::kPageCountHigh]} << 8;
        at += RecordHeader::kSize + pages * std::size_t(screen.pageSize());
    }
    check(at == stream.size());
    return 0;
}
