// The program encoder at the card's limit on a 16 x 384 full-colour screen: cutting decoded
// bitmaps into pages, and compiling a program from its picture and animation files. The peak
// memory of hostile inputs is measured in child processes, each running one case from a fresh
// start, so one case's heap does not hide another's.
#include "GifWriter.h"
#include "PeakMemory.h"
#include "encode/DecodedPictures.h"
#include "encode/ImageBitmap.h"
#include "encode/ItemFileCheck.h"
#include "encode/PageWriter.h"
#include "encode/ProgramEncoder.h"
#include "encode/RecordHeader.h"
#include "link/CardFrame.h"
#include "program/ProgramFile.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr SendGeometry kScreen{2, 16, 384};
QString gFiles; // folder of the generated input files

QImage noise(int width, int height, std::uint32_t seed) {
    std::mt19937 random(seed);
    static const QRgb kColours[] = {qRgb(0, 0, 0),     qRgb(255, 0, 0),    qRgb(0, 255, 0),
                                    qRgb(0, 0, 255),   qRgb(255, 255, 0),  qRgb(255, 0, 255),
                                    qRgb(0, 255, 255), qRgb(230, 200, 100)};
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = kColours[random() % 8];
    }
    return image;
}

QString file(const char* name) {
    return gFiles + QLatin1Char('/') + QLatin1String(name);
}

void writeGif(const char* name, QSize screen, int frames, QSize frameSize) {
    GifWriter gif(screen);
    for (int k = 0; k < frames; ++k)
        gif.addFrame(noise(frameSize.width(), frameSize.height(), std::uint32_t(k)));
    gif.save(file(name));
}

void writeBytes(const char* name, const QByteArray& bytes) {
    QFile out(file(name));
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
}

QByteArray bmpHeader(qint32 width, qint32 height) {
    QByteArray b(54, '\0');
    auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, quint32(width));
    put32(22, quint32(height));
    b[26] = 1;
    b[28] = 24;
    return b + QByteArray(4096, '\x40');
}

// A rich-text file of `count` characters of running text, 12-point red.
void writeText(const char* name, int count) {
    const QByteArray words = "Dravik shows running text on the sign. ";
    QByteArray text;
    while (text.size() < count)
        text += words;
    text.truncate(count);
    writeBytes(name, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red255\\green0\\blue0;}"
                     "\\f0\\fs24\\cf1 " +
                         text + "}");
}

// \\fs32767 (21,844 pixels) and `count` distinct characters from `first` on.
void writeLargestSizeText(const char* name, char32_t first, int count) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs32767 ";
    char32_t c = first;
    for (int i = 0; i < count; ++i, ++c) {
        if (c >= 0xD800 && c < 0xE000)
            c = 0xE000;
        for (const QChar unit : QString::fromUcs4(&c, 1))
            rtf += "\\u" + QByteArray::number(static_cast<qint16>(unit.unicode())) + '?';
    }
    writeBytes(name, rtf + '}');
}

void writeInputs() {
    // Near the limit: 150 + 150 + 100 picture pages, 380 + 100 frames, 5 clocks and a text of
    // about 20 screens: some 905 pages.
    noise(384 * 150, 16, 1).save(file("wide1.bmp"), "BMP");
    noise(384 * 150, 16, 2).save(file("wide2.bmp"), "BMP");
    noise(384 * 100, 32, 3).save(file("tall.bmp"), "BMP");
    writeGif("frames.gif", {384, 16}, 380, {384, 16});
    writeText("text.rtf", 850);
    writeGif("big.gif", {768, 32}, 100, {768, 32});

    // Hostile and large inputs for the memory cases.
    writeBytes("claims60000.bmp", bmpHeader(60000, 60000));
    noise(4096, 2048, 4).save(file("budget.bmp"), "BMP"); // 32 MB decoded
    noise(65535, 16, 5).save(file("widest.bmp"), "BMP");
    writeGif("many.gif", {32, 16}, 20000, {32, 16});
    writeText("long.rtf", 100000);
    writeLargestSizeText("largest.rtf", U'\u4E00', 120000);
    writeLargestSizeText("largest_rtl.rtf", U'\u0600', 120000);
    // A logical screen of 8000 x 8000 with a 1 x 1 frame: the header scan says 1 x 1, decoding
    // would take 256 MB.
    GifWriter liar({8000, 8000});
    liar.addFrame(noise(1, 1, 6));
    writeBytes("liar.gif", liar.data());
}

ProgramItem item(ItemType type, const char* name = nullptr, int effect = 0) {
    ProgramItem it = ProgramItem::withDefaults(type);
    if (type == ItemType::Text)
        it.textDetail()->fileName = QLatin1String(name);
    else if (name)
        *it.fileName() = file(name);
    it.effect = effect;
    return it;
}

std::vector<ProgramItem> nearMaximumProgram() {
    std::vector<ProgramItem> items = {
        item(ItemType::Image, "wide1.bmp"),      item(ItemType::Time),
        item(ItemType::Image, "wide2.bmp", 2),   item(ItemType::Time),
        item(ItemType::Image, "tall.bmp"),       item(ItemType::Time),
        item(ItemType::Animation, "frames.gif"), item(ItemType::Time),
        item(ItemType::Animation, "big.gif", 2), item(ItemType::Time),
        item(ItemType::Text, "text.rtf", 1),
    };
    return items;
}

void pagesFromDecodedBitmaps(benchmark::State& state) {
    const bool lastFirst = state.range(0) != 0;
    const int pages =
        int((ProgramEncoder::kMaxStreamSize - RecordHeader::kSize) / std::size_t(kScreen.pageSize()));
    ImageBitmap bitmap(noise(pages * kScreen.width, kScreen.height, 7));
    std::vector<std::uint8_t> out(std::size_t(pages) * std::size_t(kScreen.pageSize()));
    for (auto _ : state) {
        PageWriter writer(kScreen);
        writer.write(bitmap, false, lastFirst, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = double(out.size() + RecordHeader::kSize);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}
BENCHMARK(pagesFromDecodedBitmaps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void compileFromFiles(benchmark::State& state) {
    const std::vector<ProgramItem> items = nearMaximumProgram();
    ProgramEncoder encoder(gFiles);
    EncodeResult result;
    for (auto _ : state) {
        result = encoder.encodeProgram(items, kScreen);
        benchmark::DoNotOptimize(encoder.stream().data());
    }
    if (!result.ok())
        state.SkipWithError("the program did not encode");
    state.counters["bytes"] = double(result.size);
}
BENCHMARK(compileFromFiles)->Unit(benchmark::kMillisecond);

// Bytes this process has read from files so far (the kernel's count, cached reads included).
double bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toDouble();
    }
    return 0;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// What `dravikctl encode` and a send do with the same program: check every checked item's file,
// then compile, the encoder taking what the check decoded. "read_MB" is what the two read from
// the files; "wire_permille" the processor time they take as a share of the acknowledged
// transfer they come before (2 ms a block here), measured on processor time so that other work
// on the machine does not count.
//
// Measured on the 2-core build machine (release build, its load near 9): when the check and the
// encoder each decoded every picture, 78 ms and 38.5 MB read, 1.02 per mille; with one decode
// shared, 66 ms and 24.5 MB, 0.86 per mille. The whole `dravikctl --home DIR encode` of the same
// program (files from --inputs=DIR) went from 101 ms of processor time and 38.7 MB read to 93 ms
// and 24.7 MB; the rest is Qt's GIF decoder (about 40 ms), starting the program and writing the
// stream.
void checkAndCompile(benchmark::State& state) {
    ProgramList program;
    for (const ProgramItem& it : nearMaximumProgram())
        program.insertItem(program.items().size(), it);
    ProgramEncoder encoder(gFiles);
    EncodeResult result;
    double read = 0;
    double seconds = 0;
    for (auto _ : state) {
        const double before = bytesRead();
        const double start = cpuSeconds();
        DecodedPictures decoded;
        if (!ItemFileCheck::firstProblem(program, gFiles, &decoded).isEmpty()) {
            state.SkipWithError("a file of the program cannot be drawn");
            return;
        }
        encoder.usePictures(&decoded);
        result = encoder.encodeProgram(program, kScreen);
        encoder.usePictures(nullptr);
        seconds += cpuSeconds() - start;
        read = bytesRead() - before;
        benchmark::DoNotOptimize(encoder.stream().data());
    }
    if (!result.ok())
        state.SkipWithError("the program did not encode");
    state.counters["bytes"] = double(result.size);
    state.counters["read_MB"] = read / (1 << 20);
    const double wireSeconds = double(CardFrame::blockCount(result.size)) * 0.002;
    state.counters["wire_permille"] = 1000.0 * seconds / double(state.iterations()) / wireSeconds;
}
BENCHMARK(checkAndCompile)->Unit(benchmark::kMillisecond);

// The same program's items one at a time: where the time goes.
void compileOneItem(benchmark::State& state) {
    const std::vector<ProgramItem> items = nearMaximumProgram();
    const std::vector<ProgramItem> one = {items.at(std::size_t(state.range(0)))};
    ProgramEncoder encoder(gFiles);
    for (auto _ : state)
        benchmark::DoNotOptimize(encoder.encodeProgram(one, kScreen));
    state.counters["bytes"] = double(encoder.stream().size());
}
BENCHMARK(compileOneItem)->DenseRange(0, 10, 2)->Unit(benchmark::kMillisecond);

ProgramItem rightToLeft(ProgramItem it) {
    it.textDetail()->arabic = 1;
    return it;
}

// The memory cases, each a program and a screen.
struct PeakCase {
    std::vector<ProgramItem> items;
    SendGeometry screen;
};

std::map<std::string, PeakCase> peakCases() {
    return {
        {"baseline", {{item(ItemType::Time)}, kScreen}},
        {"near_maximum", {nearMaximumProgram(), kScreen}},
        {"bmp_claims_60000x60000", {{item(ItemType::Image, "claims60000.bmp")}, kScreen}},
        {"bmp_4096x2048", {{item(ItemType::Image, "budget.bmp")}, kScreen}},
        {"bmp_65535x16_red_only", {{item(ItemType::Image, "widest.bmp")}, {0, 16, 384}}},
        {"gif_20000_frames_too_large", {{item(ItemType::Animation, "many.gif", 2)}, kScreen}},
        {"gif_20000_frames_effect2", {{item(ItemType::Animation, "many.gif", 2)}, {0, 2, 32}}},
        {"gif_screen_8000x8000", {{item(ItemType::Animation, "liar.gif")}, kScreen}},
        {"text_100000_chars_too_large", {{item(ItemType::Text, "long.rtf")}, kScreen}},
        {"text_100000_chars_red_only", {{item(ItemType::Text, "long.rtf", 1)}, {0, 16, 384}}},
        {"text_fs32767_120000_distinct", {{item(ItemType::Text, "largest.rtf")}, kScreen}},
        {"text_fs32767_120000_distinct_rtl",
         {{rightToLeft(item(ItemType::Text, "largest_rtl.rtf"))}, kScreen}},
    };
}

int runPeakCase(const std::string& name) {
    const auto cases = peakCases();
    const auto found = cases.find(name);
    if (found == cases.end())
        return 2;
    ProgramEncoder encoder(gFiles);
    const EncodeResult result = encoder.encodeProgram(found->second.items, found->second.screen);
    const long peakKb = peakResidentKb();
    std::printf("%d %zu %ld\n", int(result.status), result.size, peakKb);
    return 0;
}

void peakMemory(benchmark::State& state, const std::string& name) {
    double megabytes = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--peak-case=") + QString::fromStdString(name), gFiles});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            state.SkipWithError("the case failed");
            return;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().simplified().split(' ');
        if (words.size() != 3) {
            state.SkipWithError("the case printed no result");
            return;
        }
        state.counters["status"] = words[0].toDouble();
        state.counters["stream"] = words[1].toDouble();
        megabytes = words[2].toDouble() / 1024.0;
    }
    state.counters["peak_MB"] = megabytes;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strncmp(argv[1], "--peak-case=", 12) == 0) {
        gFiles = QString::fromLocal8Bit(argv[2]);
        return runPeakCase(argv[1] + 12);
    }
    // The near-maximum program as files, to time `dravikctl --home DIR encode` with.
    if (argc == 2 && std::strncmp(argv[1], "--inputs=", 9) == 0) {
        gFiles = QString::fromLocal8Bit(argv[1] + 9);
        writeInputs();
        ProgramList program;
        for (const ProgramItem& it : nearMaximumProgram())
            program.insertItem(program.items().size(), it);
        return saveProgram(file("near_maximum.xml"), program) ? 0 : 1;
    }
    QTemporaryDir dir;
    gFiles = dir.path();
    writeInputs();
    for (const auto& entry : peakCases())
        benchmark::RegisterBenchmark(("peakMemory/" + entry.first).c_str(), peakMemory, entry.first)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
