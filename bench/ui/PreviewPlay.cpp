// The preview band on a 16 x 384 RGB screen at zoom 4 with the LED look.
// "play": Play runs for 10 s on the real clock, two wide colour pictures scrolling through without
// a pause, so every tick while they move draws a new frame; reported as the process's CPU time over
// the wall time (target: at most 10 % of one core), the pictures painted a second, and the frames
// a second while the pictures move, held pages left out (about 60).
// "pictureFirstPage": a picture item selected until its first page is on the screen: the item
// compiled as a send compiles it, its first page cut and drawn large (target: under 2 ms).
#include "app/AppSettings.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewDriver.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/preview/PreviewPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <optional>

namespace {

constexpr int kPlaySeconds = 10;

// Every column of a different colour pattern, so no two frames of a scroll are alike.
QString writePicture(const QTemporaryDir& dir, const QString& name, int columns) {
    QImage image(columns, 16, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < columns; ++x) {
            const int c = (x * 7 + y * 3 + x / 16) % 8;
            image.setPixel(x, y, qRgb(c & 1 ? 255 : 0, c & 2 ? 255 : 0, c & 4 ? 255 : 0));
        }
    }
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Counts the paintings of a widget.
class PaintCount : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Band {
    Band() {
        settings.dataFolder = dir.path() + u'/';
        settings.screenPara.yIndex = 2;  // 16 rows
        settings.screenPara.xIndex = 21; // 24 x 16 = 384 columns
        settings.screenPara.rgb = 2;     // RGB
        driver = std::make_unique<PreviewDriver>(
            band, [this] { return shown; }, [] { return nullptr; }, program, settings);
        band.picture()->setZoomChoice(4);
        band.picture()->setLedLook(true);
        band.resize(4 * 384 + 20, 4 * 16 + 60);
        band.show();
    }

    ProgramItem& addPicture(const QString& name, int columns, int effect) {
        ProgramItem item = ProgramItem::withDefaults(ItemType::Image);
        *item.fileName() = writePicture(dir, name + QStringLiteral(".bmp"), columns);
        item.name = name;
        item.effect = effect;
        item.speed = 0; // fastest: the most frames a second
        item.stay = 0;
        return program.appendLoaded(item);
    }

    QTemporaryDir dir;
    AppSettings settings;
    ProgramList program;
    PreviewBand band;
    std::optional<ProgramItem> shown;
    std::unique_ptr<PreviewDriver> driver;
};

void play(benchmark::State& state) {
    Band b;
    // Continuous scroll left, then right: the strip is always moving.
    b.addPicture(QStringLiteral("Left"), 384 * 4, 1);
    b.addPicture(QStringLiteral("Right"), 384 * 3, 2);
    int frames = 0;
    QObject::connect(&b.driver->player(), &PreviewPlayer::frameShown, [&frames] { ++frames; });
    PaintCount painted;
    b.band.picture()->installEventFilter(&painted);
    for (auto _ : state) {
        frames = 0;
        painted.paints = 0;
        QEventLoop loop;
        QTimer::singleShot(kPlaySeconds * 1000, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        QElapsedTimer wall;
        const double cpuBefore = cpuSeconds();
        wall.start();
        b.driver->play();
        long long moving = 0;
        long long round = 0;
        for (const PlayTimeline::Step& step : b.driver->player().timeline()->steps()) {
            moving += step.enterMs;
            round = step.end();
        }
        loop.exec();
        b.driver->stop();
        const double cpu = cpuSeconds() - cpuBefore;
        const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["cpu_percent"] = 100.0 * cpu / seconds;
        state.counters["paints_per_s"] = painted.paints / seconds;
        // Each held page is one frame.
        const double movingShare = round > 0 ? static_cast<double>(moving) / static_cast<double>(round) : 1.0;
        state.counters["moving_frames_per_s"] = frames / (seconds * movingShare);
    }
}

void pictureFirstPage(benchmark::State& state) {
    Band b;
    b.addPicture(QStringLiteral("Wide"), 384 * 3, 0);
    b.shown = b.program.items().front();
    for (auto _ : state) {
        b.driver->updateNow();
        b.band.picture()->repaint();
    }
    if (b.band.pages().pageCount() != 3)
        state.SkipWithError("the picture did not compile into its three pages");
}

BENCHMARK(play)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(pictureFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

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
