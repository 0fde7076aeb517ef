// Host side of an acknowledged exchange: every block frame is written only after the card
// acknowledged the previous one. The simulated card answers at once. Two ways for the reply to
// bring the next frame: through the main thread's event loop (reader, main thread, writer: three
// threads woken per block), or straight from the reader thread to the writer (two).
#include "link/CardReplyTarget.h"
#include "link/HidLink.h"

#include "EventLoopWaiter.h"
#include "SimulatedCard.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::uint8_t kAddress = 1;

class AcknowledgedExchange : public CardReplyTarget {
public:
    AcknowledgedExchange(HidLink& link, const std::vector<std::uint8_t>& stream, QEventLoop& loop,
                         bool onReaderThread)
        : link_(link), stream_(stream), loop_(loop), onReaderThread_(onReaderThread),
          count_(static_cast<std::uint16_t>(CardFrame::blockCount(stream.size()))) {}

    void start() { link_.write(CardFrame::handshake(kAddress).report()); }

    void cardReply(const CardReply& reply) override {
        if (onReaderThread_) {
            loop_.quit(); // only the last acknowledgement comes here
            return;
        }
        if (answer(reply))
            loop_.quit();
    }

    bool takeOnReaderThread(const CardReply& reply) override { return onReaderThread_ && !answer(reply); }

    std::uint16_t acknowledged() const { return acknowledged_; }

private:
    // Writes the next frame; true once every block is acknowledged.
    bool answer(const CardReply& reply) {
        if (reply.code() == 0x09)
            ++acknowledged_;
        else if (reply.code() != 0x01)
            return false;
        if (acknowledged_ == count_)
            return true;
        link_.write(CardFrame::block(kAddress, stream_, acknowledged_, count_).report());
        return false;
    }

    HidLink& link_;
    const std::vector<std::uint8_t>& stream_;
    QEventLoop& loop_;
    bool onReaderThread_;
    std::uint16_t count_;
    std::uint16_t acknowledged_ = 0;
};

void acknowledgedBlocks(benchmark::State& state) {
    SimulatedCardConfig config;
    config.para.addr = kAddress;
    SimulatedCard::instance().reset(config);
    const auto blocks = static_cast<std::size_t>(state.range(0));
    const bool onReaderThread = state.range(1) != 0;
    const std::vector<std::uint8_t> stream(blocks * CardFrame::kBlockPayload, 0xA5);
    HidLink link;
    for (auto _ : state) {
        QEventLoop loop;
        AcknowledgedExchange exchange(link, stream, loop, onReaderThread);
        CardLink::Registration as(link, exchange);
        if (!link.open(as)) {
            state.SkipWithError("the simulated card did not open");
            break;
        }
        exchange.start();
        loop.exec();
        state.PauseTiming();
        link.requestClose();
        runEventsUntil([&] { return !link.isOpen(); });
        as.end();
        if (exchange.acknowledged() != blocks)
            state.SkipWithError("not every block was acknowledged");
        SimulatedCard::instance().clearObservations();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(blocks));
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(acknowledgedBlocks)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
