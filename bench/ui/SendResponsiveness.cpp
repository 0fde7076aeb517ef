// The editor during the largest Send the card takes (38,685 blocks): how long the window's event
// loop ever waits while blocks go out, whether the progress bar moves and whether a menu opens.
// The card is the simulated one, acknowledging every block at once, so the host's work is all
// there is; the slowest gap between two 5 ms ticks is what a person would feel as a stall.
// Argument 1 keeps the window busy meanwhile: a person types into the text of an unchecked item
// every 10 ms with the all-pages window open, so each key redraws the preview and every page. The
// blocks go out from the link's reader thread, so the rate should not drop with the window's load.
#include "commands/CommandStatus.h"
#include "commands/EditorCommandMachine.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/MainMenu.h"
#include "ui/window/MainWindow.h"
#include "ui/window/StatusLine.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr std::uint8_t kAddress = 1;
// On a 14 x 70 red screen a clock record takes 10 + 9 x 14 bytes; 15,360 of them fill the
// card's 2,088,960 bytes exactly: 38,685 blocks.
constexpr int kClocks = 15360;
constexpr int kBlocks = 38685;

void sendWhileWatchingTheWindow(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    SimulatedCardConfig config;
    config.para = ParaBlock{.addr = kAddress, .height = 14, .width = 70, .rgb = 0};
    SimulatedCard::instance().reset(config);

    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    {
        QFile ini(folder + QStringLiteral("app.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write app.ini");
        ini.write("[App]\nlanguage=3\nport=21\nhostAddr=1\nyIndex=1\nxIndex=2\nrgb=0\n"
                  "xmlFileName=" +
                  (folder + QStringLiteral("clocks.xml")).toUtf8() + "\n");
    }
    ProgramList clocks;
    // Typed into while the clocks go out; unchecked, so the stream stays the card's largest.
    clocks.createItem(ItemType::Text).check = false;
    for (int i = 0; i < kClocks; ++i)
        clocks.createItem(ItemType::Time);
    saveProgram(folder + QStringLiteral("clocks.xml"), clocks);

    MainWindow window(folder);
    window.show();
    runEventsFor(200ms);
    if (busy) {
        window.tree()->setCurrentIndex(
            window.tree()->model()->index(0, 0, window.tree()->model()->index(0, 0)));
        window.openPagesWindow();
        runEventsFor(200ms);
    }
    QWidget* box = window.itemPanel()->textControls()->box();
    int keys = 0;

    double slowestGapMs = 0;
    double p99GapMs = 0;
    int progressSteps = 0;
    bool menuOpened = false;
    for (auto _ : state) {
        std::vector<double> gaps;
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        int lastProgress = -1;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            gaps.push_back(static_cast<double>(now - last) / 1e6);
            last = now;
            const int p = window.statusLine()->progressBar()->value();
            if (p != lastProgress) {
                ++progressSteps;
                lastProgress = p;
            }
            window.update();
        });
        tick.start(5);
        // Typing and deleting keep the text short, so each key costs the same.
        QTimer typing;
        QObject::connect(&typing, &QTimer::timeout, [&] {
            const bool type = keys++ % 2 == 0;
            QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_X : Qt::Key_Backspace, Qt::NoModifier,
                            type ? QStringLiteral("x") : QString());
            QApplication::sendEvent(box, &press);
        });
        if (busy)
            typing.start(10);
        // Early in the transfer, a person opens the Tool menu.
        QTimer::singleShot(100, [&] {
            window.mainMenu()->toolMenu()->popup(window.mapToGlobal(QPoint(100, 30)));
            QTimer::singleShot(50, [&] {
                menuOpened = window.mainMenu()->toolMenu()->isVisible() && window.commands().isRunning();
                window.mainMenu()->toolMenu()->hide();
            });
        });
        window.action(Command::Send)->trigger();
        runEventsUntil([&] { return !window.commands().isRunning(); }, 120s);
        tick.stop();
        typing.stop();
        state.PauseTiming();
        if (window.commands().state().status != CommandStatus::ProgramSent ||
            window.commands().state().blockIndex != kBlocks)
            state.SkipWithError("the program was not sent whole");
        std::sort(gaps.begin(), gaps.end());
        if (!gaps.empty()) {
            slowestGapMs = std::max(slowestGapMs, gaps.back());
            p99GapMs = gaps[gaps.size() * 99 / 100];
        }
        runEventsUntil([] { return !SimulatedCard::instance().isOpen(); });
        SimulatedCard::instance().clearObservations();
        state.ResumeTiming();
    }
    state.counters["blocks_per_s"] =
        benchmark::Counter(static_cast<double>(kBlocks), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["slowest_gap_ms"] = slowestGapMs;
    state.counters["p99_gap_ms"] = p99GapMs;
    state.counters["progress_steps_seen"] = progressSteps;
    state.counters["menu_opened"] = menuOpened ? 1 : 0;
    state.counters["keys_typed"] = keys;
}

BENCHMARK(sendWhileWatchingTheWindow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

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
