// The whole Send of a program as large as the card holds (38,685 blocks), end to end: the
// command state machine, HidLink's writer and reader threads, Qt's timers and event loop, and
// the simulated card acknowledging every block at once. The reader counts each acknowledgement
// and hands the next block to the writer; the main thread only hears of progress and the end.
// A full-speed USB bus needs about 77 s for the same frames; the host's share should stay a
// small fraction of that (at least 60,000 blocks per second here).
#include "app/UiText.h"
#include "commands/CardCommandHost.h"
#include "commands/CardCommands.h"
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

struct QuitOnEnd : CardCommandHost {
    QEventLoop* loop = nullptr;
    void showStatus(const QString&, bool timed) override {
        if (timed)
            loop->quit();
    }
    void setToolbarEnabled(bool) override {}
    void setProgressRange(int) override {}
    void setProgressPosition(int) override {}
    void commitSelected() override {}
    void takeOverSearchReply(const ParameterReply&) override {}
};

struct Relay : TimerClient {
    TimerClient* to = nullptr;
    void timerFired(CommandTimer timer) override { to->timerFired(timer); }
};

void acknowledgedSend(benchmark::State& state) {
    SimulatedCardConfig config;
    config.para = ParaBlock{.addr = kAddress, .height = 14, .width = 70, .rgb = 0};
    SimulatedCard::instance().reset(config);

    ProgramList program;
    for (int i = 0; i < kClocks; ++i)
        program.createItem(ItemType::Time);
    ScreenPara screen;
    screen.hostAddr = kAddress;
    UiText texts{QString()};
    ProgramEncoder encoder;
    HidLink link;
    Relay relay;
    QtTimerService timers(relay);
    QuitOnEnd host;
    CardCommands commands(host, link, timers, screen, texts, program, encoder);
    relay.to = &commands;

    for (auto _ : state) {
        QEventLoop loop;
        host.loop = &loop;
        commands.sendFromToolbar();
        loop.exec();
        state.PauseTiming();
        if (commands.state().status != CommandStatus::ProgramSent || commands.state().blockIndex != kBlocks)
            state.SkipWithError("the program was not sent whole");
        runEventsUntil([&] { return !link.isOpen(); });
        SimulatedCard::instance().clearObservations();
        state.ResumeTiming();
    }
    link.forget(&commands);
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
