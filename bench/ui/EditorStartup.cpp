// The editor's start and its item commands with a 500-item program (text, image and clock items).
//
// Start: from a new process to its main window shown and painted once. Each run re-executes this
// program, which then does what dravik's main does (QApplication, MainWindow on the folder, show)
// and reports once the window's first paint is done. The clock runs in the parent, from just
// before the process is started, so loading the program and Qt, static initialisers and
// QApplication all count; this program links more than dravik (the benchmark library, the test
// support), which only adds to the figure. Target: under 0.5 s.
//
// Add and Delete: one toolbar command in the shown window, up to the repaint it causes. Target:
// under 20 ms each.
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "ui/window/CommandActions.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kItems = 500;
constexpr int kPaintLimitMs = 30000;
constexpr const char* kChildOption = "--startup-child";
const char* const kSettings = "[App]\nlanguage=3\nport=21\nhostAddr=1\naddr=1\nyIndex=2\nxIndex=1\nrgb=1\n";

QString gFolder; // the window's folder: app.ini, language/, data/, user/Default.xml

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyTree(entry.filePath(), target);
        else
            QFile::copy(entry.filePath(), target);
    }
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Three text items to one picture and one clock, each text with a small rich-text file of its own.
bool writeFolder() {
    const QDir dir(gFolder);
    for (const char* sub : {"data", "user", "pictures"})
        dir.mkpath(QString::fromLatin1(sub));
    copyTree(QCoreApplication::applicationDirPath() + QStringLiteral("/../language"),
             dir.filePath(QStringLiteral("language")));
    if (!writeFile(dir.filePath(QStringLiteral("app.ini")), kSettings))
        return false;
    ProgramList program;
    for (int i = 0; i < kItems; ++i) {
        switch (i % 5) {
        case 3: {
            QImage picture(48, 16, QImage::Format_RGB32);
            picture.fill(qRgb(i % 256, 255 - i % 256, 128));
            const QString file = dir.filePath(QStringLiteral("pictures/p%1.bmp").arg(i));
            if (!picture.save(file, "BMP"))
                return false;
            program.createItem(ItemType::Image, file);
            break;
        }
        case 4:
            program.createItem(ItemType::Time);
            break;
        default: {
            const QString name = QStringLiteral("t%1.rtf").arg(i);
            const QByteArray rtf =
                "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil DejaVu Sans;}}{\\colortbl;\\red255"
                "\\green0\\blue0;}\\f0\\fs24\\cf1 Item " +
                QByteArray::number(i) + "\\par}";
            if (!writeFile(dir.filePath(QStringLiteral("data/") + name), rtf))
                return false;
            program.createItem(ItemType::Text).textDetail()->fileName = name;
        }
        }
    }
    return saveProgram(dir.filePath(QStringLiteral("user/Default.xml")), program);
}

// Counts paints of one window's widgets; the first one can start a callback once it is done.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    int paints() const { return paints_; }
    void onFirstPaint(std::function<void()> done) { done_ = std::move(done); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            // The whole window is drawn in one pass: the zero timer fires once that pass is over.
            if (paints_++ == 0 && done_)
                QTimer::singleShot(0, done_);
        }
        return false;
    }

private:
    QWidget* window_;
    int paints_ = 0;
    std::function<void()> done_;
};

// The child's side of the start: dravik's main, then "painted <microseconds since main began>".
int startAndReport(const QElapsedTimer& sinceMain, const QString& folder) {
    MainWindow window(folder);
    if (window.program().itemCount() != kItems)
        return 3;
    PaintWatch watch(&window);
    watch.onFirstPaint([&] {
        std::printf("painted %lld\n", static_cast<long long>(sinceMain.nsecsElapsed() / 1000));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    QTimer::singleShot(kPaintLimitMs, [] { QCoreApplication::exit(2); });
    window.show();
    return QApplication::exec();
}

void editorStartup(benchmark::State& state) {
    double inMainUs = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QString::fromLatin1(kChildOption), gFolder});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = std::chrono::steady_clock::now();
        child.start();
        while (!child.canReadLine() && child.waitForReadyRead(kPaintLimitMs)) {
        }
        const auto painted = std::chrono::steady_clock::now();
        const QList<QByteArray> words = child.readLine().simplified().split(' ');
        child.waitForFinished(kPaintLimitMs);
        if (words.size() != 2 || words[0] != "painted") {
            state.SkipWithError("the window was not painted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        inMainUs += words[1].toDouble();
    }
    // The share from main() on; the rest is starting the process and loading the libraries.
    state.counters["in_main_ms"] = benchmark::Counter(inMainUs / 1000.0, benchmark::Counter::kAvgIterations);
}

// The window of the 500-item program, shown and painted, for the item commands.
struct ShownWindow {
    MainWindow window{gFolder};
    PaintWatch watch{&window};

    bool show() {
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (watch.paints() == 0 && waited.elapsed() < kPaintLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return watch.paints() > 0 && window.program().itemCount() == kItems;
    }
};

// One command and the events it leaves: the posted update requests and the repaint they make.
double timedCommand(MainWindow& window, Command id) {
    const auto start = std::chrono::steady_clock::now();
    window.action(id)->trigger();
    QCoreApplication::processEvents();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void addText(benchmark::State& state) {
    ShownWindow shown;
    if (!shown.show()) {
        state.SkipWithError("the window with the program did not show");
        return;
    }
    ProgramList& program = shown.window.program();
    int paints = 0;
    for (auto _ : state) {
        const int before = shown.watch.paints();
        state.SetIterationTime(timedCommand(shown.window, Command::AddText));
        paints += shown.watch.paints() - before;
        if (program.itemCount() != kItems + 1) {
            state.SkipWithError("Text added no item");
            return;
        }
        // Back to 500 items, outside the clock, as Delete does.
        shown.window.action(Command::DeleteSelected)->trigger();
        if (program.itemCount() != kItems)
            shown.window.controller().document().removeItems(program.itemCount() - 1);
        QCoreApplication::processEvents();
    }
    // Widgets repainted within the clock, so the repaint is part of the figure.
    state.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
}

void deleteSelected(benchmark::State& state) {
    ShownWindow shown;
    if (!shown.show()) {
        state.SkipWithError("the window with the program did not show");
        return;
    }
    ProgramList& program = shown.window.program();
    for (auto _ : state) {
        // A new item, selected as the toolbar leaves it, is the one deleted; outside the clock.
        shown.window.action(Command::AddText)->trigger();
        QCoreApplication::processEvents();
        state.SetIterationTime(timedCommand(shown.window, Command::DeleteSelected));
        if (program.itemCount() != kItems) {
            state.SkipWithError("Delete removed no item: the program tree of this build deletes nothing");
            return;
        }
    }
}

BENCHMARK(editorStartup)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);
BENCHMARK(addText)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(deleteSelected)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kChildOption) == 0)
        return startAndReport(sinceMain, QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    gFolder = dir.path();
    if (!writeFolder()) {
        std::fprintf(stderr, "cannot write the program's folder in %s\n", qPrintable(gFolder));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
