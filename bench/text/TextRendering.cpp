// A 2,000-character text item that changes face, size, weight and slant every few characters,
// measured, drawn and read page by page as the page writer does, on a 16 × 384 screen. The Latin
// faces lack its Chinese characters, which come from a fallback face. "Cold" starts each run with
// an empty font cache; "Warm" keeps the cache as the encoder does.
#include "text/FontCache.h"
#include "text/TextRenderer.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr QSize kScreen(384, 16);

RichText mixedText(int length) {
    const char* faces[] = {"DejaVu Sans", "DejaVu Serif", "Arial", "WenQuanYi Micro Hei", "DejaVu Sans Mono"};
    const int twips[] = {180, 200, 240, 270};
    const QString words =
        QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 \u4E2D\u6587 ");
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

// Effect 0 lays out whole-character pages, effect 1 one continuous strip.
BENCHMARK(coldCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(warmCache)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
