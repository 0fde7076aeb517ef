// A 2,000-character text item that changes face, size, weight and slant every few characters,
// measured, drawn and read page by page as the page writer does, on a 16 × 384 screen. The Latin
// faces lack its Chinese characters, which come from a fallback face. "Cold" starts each run with
// an empty font cache; "Warm" keeps the cache as the encoder does. "Right-to-left words" is the
// same with Arabic and Hebrew words among the Latin ones, without the right-to-left flag: the line
// is ordered by the bidirectional algorithm and each run shaped whole.
//
// A hostile file: 120,000 distinct characters at the largest size rich text states, measured up
// to what a full-colour 16 x 384 card holds, its first pages read and its preview drawn. Its peak
// memory is measured in child processes, each running one case from a fresh start.
#include "PeakMemory.h"
#include "encode/ProgramEncoder.h"
#include "richtext/RichTextReader.h"
#include "text/FontCache.h"
#include "text/PreviewRenderer.h"
#include "text/TextRenderer.h"

#include <QCoreApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr QSize kScreen(384, 16);

const QString kLatinWords =
    QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 \u4E2D\u6587 ");
const QString kRightToLeftWords =
    QStringLiteral("The quick \u0645\u0631\u062D\u0628\u0627 fox \u05E9\u05DC\u05D5\u05DD 2024 "
                   "\u0628\u0627\u0644\u0639\u0631\u0628\u064A\u0629 dog \u4E2D\u6587 ");

RichText mixedText(int length, const QString& words = kLatinWords) {
    const char* faces[] = {"DejaVu Sans", "DejaVu Serif", "Arial", "WenQuanYi Micro Hei", "DejaVu Sans Mono"};
    const int twips[] = {180, 200, 240, 270};
    RichText text;
    for (int i = 0; i < length; ++i) {
        const int look = i / 3;
        CharFormat format;
        format.faceName = QString::fromLatin1(faces[look % 5]);
        format.heightTwips = twips[look % 4];
        format.bold = look % 3 == 1;
        format.italic = look % 7 >= 4;
        format.underline = look % 11 == 0;
        format.color = 0x00FF00u + static_cast<unsigned>(look % 3);
        text.text += words[i % words.size()];
        text.formats.push_back(format);
    }
    return text;
}

// Measures, draws and reads every row of every page; returns the number of pages.
int renderItem(FontCache& fonts, const RichText& text, int effect) {
    TextRenderer renderer(fonts);
    TextAttributes attributes;
    attributes.effect = effect;
    const int width = renderer.measureText(text, attributes, kScreen.width());
    const auto bitmap = renderer.renderText(text, attributes, kScreen, width);
    std::vector<QRgb> row(static_cast<std::size_t>(kScreen.width()));
    int pages = 0;
    for (int origin = 0; origin < bitmap->width(); origin += kScreen.width(), ++pages) {
        const int count = std::min(kScreen.width(), bitmap->width() - origin);
        for (int y = 0; y < bitmap->height(); ++y)
            bitmap->readRow(y, origin, count, row.data());
        benchmark::DoNotOptimize(row.data());
    }
    return pages;
}

void coldCache(benchmark::State& state) {
    const RichText text = mixedText(2000);
    for (auto _ : state) {
        FontCache fonts;
        state.counters["pages"] = renderItem(fonts, text, static_cast<int>(state.range(0)));
    }
}

void warmCache(benchmark::State& state) {
    const RichText text = mixedText(2000);
    FontCache fonts;
    renderItem(fonts, text, static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.counters["pages"] = renderItem(fonts, text, static_cast<int>(state.range(0)));
}

void rightToLeftWords(benchmark::State& state) {
    const RichText text = mixedText(2000, kRightToLeftWords);
    FontCache fonts;
    renderItem(fonts, text, static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.counters["pages"] = renderItem(fonts, text, static_cast<int>(state.range(0)));
}

// Effect 0 lays out whole-character pages, effect 1 one continuous strip.
BENCHMARK(coldCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(warmCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(rightToLeftWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// \fs32767 (21,844 pixels) and `count` distinct characters from `first` on, in a face that lacks
// most of them.
RichText hostileText(char32_t first, int count) {
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs32767 ";
    char32_t c = first;
    for (int i = 0; i < count; ++i, ++c) {
        if (c >= 0xD800 && c < 0xE000)
            c = 0xE000;
        for (const QChar unit : QString::fromUcs4(&c, 1))
            rtf += "\\u" + QByteArray::number(static_cast<qint16>(unit.unicode())) + '?';
    }
    return RichTextReader::read(rtf + '}');
}

struct HostileCase {
    char32_t first;
    TextAttributes attributes;
};

std::map<std::string, HostileCase> hostileCases() {
    TextAttributes pages, strip, rightToLeft;
    strip.effect = 1;
    rightToLeft.arabic = 1;
    return {{"pages", {U'\u4E00', pages}},
            {"strip", {U'\u4E00', strip}},
            {"right_to_left", {U'\u0600', rightToLeft}},
            {"right_to_left_runs", {U'\u0600', pages}}};
}

// What a send and the preview do with the text: measure up to the card's limit, draw a few
// pages, draw the preview. Returns the measured width.
std::int64_t renderHostile(FontCache& fonts, const RichText& text, const TextAttributes& attributes) {
    constexpr SendGeometry kCard{2, 16, 384};
    TextRenderer renderer(fonts);
    const std::int64_t width =
        renderer.measureText(text, attributes, kScreen.width(), ProgramEncoder::maxBitmapColumns(kCard));
    const auto bitmap = renderer.renderText(text, attributes, kScreen, static_cast<int>(width));
    std::vector<QRgb> row(static_cast<std::size_t>(kScreen.width()));
    for (int page = 0; page < 4; ++page) {
        for (int y = 0; y < kScreen.height(); ++y)
            bitmap->readRow(y, page * kScreen.width(), kScreen.width(), row.data());
    }
    const QImage preview = PreviewRenderer(fonts).renderPreview(text, attributes, kScreen);
    benchmark::DoNotOptimize(preview.constBits());
    return width;
}

void hostileFile(benchmark::State& state, const std::string& name) {
    const HostileCase c = hostileCases().at(name);
    const RichText text = hostileText(c.first, 120'000);
    for (auto _ : state) {
        FontCache fonts;
        state.counters["width"] = static_cast<double>(renderHostile(fonts, text, c.attributes));
        state.counters["glyph_MB"] = static_cast<double>(fonts.glyphs().bytes()) / (1 << 20);
    }
}

// Runs one case in this process, fresh, and prints its peak resident memory in kB.
int runPeakCase(const std::string& name) {
    const auto cases = hostileCases();
    const auto found = cases.find(name);
    if (found == cases.end() && name != "baseline")
        return 2;
    if (found != cases.end()) {
        const RichText text = hostileText(found->second.first, 120'000);
        FontCache fonts;
        renderHostile(fonts, text, found->second.attributes);
    }
    const long peakKb = peakResidentKb();
    std::printf("%ld\n", peakKb);
    return 0;
}

void peakMemory(benchmark::State& state, const std::string& name) {
    double megabytes = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--peak-case=") + QString::fromStdString(name)});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            state.SkipWithError("the case failed");
            return;
        }
        megabytes = child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
    }
    state.counters["peak_MB"] = megabytes;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strncmp(argv[1], "--peak-case=", 12) == 0)
        return runPeakCase(argv[1] + 12);
    for (const auto& entry : hostileCases()) {
        benchmark::RegisterBenchmark(("hostileFile/" + entry.first).c_str(), hostileFile, entry.first)
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string name : {"baseline", "pages", "strip", "right_to_left", "right_to_left_runs"}) {
        benchmark::RegisterBenchmark(("peakMemory/" + name).c_str(), peakMemory, name)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
