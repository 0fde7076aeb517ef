// The whole Send of a program as large as the card holds (38,685 blocks), end to end: the
// command state machine, HidLink's writer and reader threads, Qt's timers and event loop, and
// the simulated card acknowledging every block at once. The reader counts each acknowledgement
// and hands the next block to the writer; the main thread only hears of progress and the end.
// A full-speed USB bus needs about 77 s for the same frames; the host's share should stay a
// small fraction of that (at least 60,000 blocks per second here).
#include "commands/CardOutcome.h"
#include "commands/CardSession.h"
#include "commands/CardSessionListener.h"
#include "commands/QtTimerService.h"
#include "encode/ProgramEncoder.h"
#include "link/HidLink.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

namespace {

constexpr std::uint8_t kAddress = 1;
// On a 14 x 70 red screen a clock record takes 10 + 9 x 14 bytes; 15,360 of them fill the
// card's 2,088,960 bytes exactly: 38,685 blocks.
constexpr int kClocks = 15360;
constexpr std::uint32_t kBlocks = 38685;

struct QuitOnEnd : CardSessionListener {
    QEventLoop* loop = nullptr;
    void jobStarted(CardJob) override {}
    void jobRefused(CardJob, CardRefusal, const QString&) override { loop->quit(); }
    void jobEnded(const CardOutcome&) override { loop->quit(); }
};

void acknowledgedSend(benchmark::State& state) {
    SimulatedCardConfig config;
    config.para = ParaBlock{.addr = kAddress, .height = 14, .width = 70, .rgb = 0};
    SimulatedCard::instance().reset(config);

    ProgramList program;
    for (int i = 0; i < kClocks; ++i)
        program.createItem(ItemType::Time);
    ScreenPara screen;
    screen.port = 21;
    screen.hostAddr = kAddress;
    ProgramEncoder encoder;
    HidLink link;
    QtTimerService timers;
    QtTimerService idle;
    QuitOnEnd host;
    CardSession session(host, screen, {&link, &timers, &idle});

    for (auto _ : state) {
        QEventLoop loop;
        host.loop = &loop;
        session.send(program, encoder, EditorCommandMachine::SendFrom::Toolbar);
        loop.exec();
        state.PauseTiming();
        const CommandState& end = session.editorMachine().state();
        if (end.status != CommandStatus::ProgramSent || end.blockIndex != kBlocks)
            state.SkipWithError("the program was not sent whole");
        runEventsUntil([&] { return !link.isOpen(); });
        SimulatedCard::instance().clearObservations();
        state.ResumeTiming();
    }
    state.counters["blocks_per_s"] =
        benchmark::Counter(static_cast<double>(kBlocks), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(acknowledgedSend)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
