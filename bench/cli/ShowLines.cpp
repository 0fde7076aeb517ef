// `dravikctl show -` with many lines on standard input, the way a script pipes a log into it:
// the real program of this build, compiled to /dev/null. The time should grow in proportion to
// the lines (items are made and compiled in linear time): 29,000 lines fill a 12 x 36 red card
// and should take about six times what 5,000 take. Past what any card holds (40,000 lines, or
// 3 MB of short lines) the program refuses at once, saying how many fit.
//
// Measured on the 2-core build machine under a load near 12, with the AddressSanitizer build
// (processor time, user + system, of the whole program): 5,000 lines 1.1 s, 10,000 1.6-1.7 s,
// 20,000 2.5-3.5 s, 29,000 3.2-4.3 s; 40,000 lines refused in 0.2 s, 3 MB (a million lines)
// in 1.1 s. Before items were made in linear time a release build took 1.9 s for 5,000 lines,
// 6.5 s for 20,000, 25.5 s for 40,000 and did not end within 11 minutes for 3 MB.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString dravikctl() {
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absoluteFilePath("dravikctl");
}

// Short lines, one page each on the 36 columns: the count decides, not the drawing.
QByteArray lines(qint64 count, qint64 bytes = 0) {
    QByteArray text;
    for (qint64 i = 0; i < count || text.size() < bytes; ++i)
        text += "ok\n";
    return text;
}

// A home whose app.ini speaks English; the screen comes from --geometry.
const QTemporaryDir& home() {
    static QTemporaryDir dir;
    static const bool written = [] {
        QFile ini(dir.filePath(QStringLiteral("app.ini")));
        return ini.open(QIODevice::WriteOnly) && ini.write("[App]\nlanguage=3\n") > 0;
    }();
    (void)written;
    return dir;
}

void run(benchmark::State& state, const QByteArray& input, int expectedExit) {
    for (auto _ : state) {
        QProcess process;
        process.start(dravikctl(),
                      {QStringLiteral("--home"), home().path(), QStringLiteral("--quiet"),
                       QStringLiteral("show"), QStringLiteral("-"), QStringLiteral("--geometry"),
                       QStringLiteral("12x36:0"), QStringLiteral("-o"), QStringLiteral("/dev/null")});
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(-1);
        if (process.exitCode() != expectedExit) {
            state.SkipWithError(process.readAllStandardError().constData());
            return;
        }
    }
    state.counters["lines"] = static_cast<double>(input.count('\n'));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(input.count('\n')),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void showLines(benchmark::State& state) {
    run(state, lines(state.range(0)), 0);
}

// Past what a card holds: refused before a single item is drawn.
void showTooManyLines(benchmark::State& state) {
    run(state, lines(state.range(0)), 1);
}

void showThreeMegabytes(benchmark::State& state) {
    run(state, lines(0, 3 << 20), 1);
}

} // namespace

BENCHMARK(showLines)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(29000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(showTooManyLines)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(showThreeMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
