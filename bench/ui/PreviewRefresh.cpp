// The preview while a person types: one refresh of the property panel's preview (the box's rich
// text through the rich-text writer and reader in memory, drawn by the card's text code), for texts
// of 200 and 2,000 characters that change face, size, weight, slant and colour every few
// characters, on a 16 x 384 screen. "Keystroke" adds what the box itself does for a typed
// character, as a person feels it; "keystrokeToBand" adds the main window's preview band taking
// the new page and drawing it at zoom 4 with the LED look. Targets for a keystroke: under 2 ms
// for 200 characters, under 5 ms for 2,000.
#include "app/AppSettings.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"
#include "richtext/RichText.h"
#include "ui/window/FileChooser.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/preview/PreviewArea.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

class NoFiles : public FileChooser {
public:
    QString openProgram(QWidget*) override { return {}; }
    QString saveProgram(QWidget*, const QString&) override { return {}; }
    QString openPicture(QWidget*, ItemType) override { return {}; }
};

RichText mixedText(int length) {
    const char* faces[] = {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "DejaVu Sans Mono"};
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 ");
    RichText text;
    for (int i = 0; i < length; ++i) {
        const int look = i / 3;
        CharFormat format;
        format.faceName = QString::fromLatin1(faces[look % 4]);
        format.heightTwips = 180 + 20 * (look % 8);
        format.bold = look % 3 == 1;
        format.italic = look % 7 >= 4;
        format.underline = look % 11 == 0;
        format.color = 0x0000FFu << (8 * (look % 3));
        text.text += words[i % words.size()];
        text.formats.push_back(format);
    }
    return text;
}

// A panel showing a text item of `length` characters on a 16 x 384 screen.
struct Bench {
    explicit Bench(int length) {
        settings.loadSettings(dir.path());
        settings.screenPara.yIndex = 2;  // 16 rows
        settings.screenPara.xIndex = 21; // 24 x 16 = 384 columns
        panel = std::make_unique<ItemPropertyPanel>(settings, files);
        panel->show();
        item.textDetail()->fileName = QStringLiteral("bench.rtf");
        panel->showPanel(item);
        panel->textControls()->box()->setRichText(mixedText(length));
        panel->refreshPreview(); // the font cache warm, as after the first keystroke
    }

    QTemporaryDir dir;
    AppSettings settings;
    NoFiles files;
    ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
    std::unique_ptr<ItemPropertyPanel> panel;
};

void typeOne(RichTextBox* box, int& typed) {
    // Typing and deleting keep the length; each key redraws the preview once.
    const bool type = typed++ % 2 == 0;
    QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                    type ? QStringLiteral("x") : QString());
    QApplication::sendEvent(box, &press);
}

void refresh(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bench.panel->refreshPreview();
        benchmark::DoNotOptimize(bench.panel->previewPicture().constBits());
    }
}

void keystroke(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    RichTextBox* box = bench.panel->textControls()->box();
    int typed = 0;
    for (auto _ : state) {
        typeOne(box, typed);
        benchmark::DoNotOptimize(bench.panel->previewPicture().constBits());
    }
}

void keystrokeToBand(benchmark::State& state) {
    Bench bench(static_cast<int>(state.range(0)));
    ProgramList program;
    QWidget window;
    PreviewArea area(bench.settings, program, *bench.panel, [&bench] { return std::optional(bench.item); },
                     &window);
    area.chooseZoom(4);
    area.setLedLook(true);
    area.band()->resize(4 * 384 + 20, 4 * 16 + 60);
    window.show();
    RichTextBox* box = bench.panel->textControls()->box();
    int typed = 0;
    for (auto _ : state) {
        typeOne(box, typed);
        area.band()->picture()->repaint();
    }
}

BENCHMARK(refresh)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(keystroke)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(keystrokeToBand)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
