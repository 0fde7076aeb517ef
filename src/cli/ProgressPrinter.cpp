/*
 * Prints transfer progress to a stream. On a terminal, setPosition() redraws one bar in place with
 * a carriage return, at most every 100 ms unless the percentage changes or the end is reached.
 * Elsewhere it prints a full line each time another tenth is passed. setRange() must come first,
 * since positions are ignored while the maximum is zero or less. finish() ends the bar's line.
 */
#include "cli/ProgressPrinter.h"

#include <unistd.h>

namespace {
constexpr int kBarWidth = 30;
// A bar redrawn for every block would cost more than the transfer.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
} // namespace

ProgressPrinter::ProgressPrinter(std::FILE* out, bool terminal, QString label)
    : out_(out), terminal_(terminal), label_(std::move(label)) {}

bool ProgressPrinter::isTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

void ProgressPrinter::setRange(int maximum) {
    maximum_ = maximum;
    // Resetting lastTenth_ to 0 means the 0% line is never printed; -1 makes the first bar draw
    // happen whatever the percentage.
    lastTenth_ = 0;
    lastPercent_ = -1;
}

void ProgressPrinter::setPosition(int position) {
    if (maximum_ <= 0)
        return;
    if (terminal_) {
        drawBar(position);
        return;
    }
    // The arithmetic is in long long so position * 10 cannot overflow; 37 of 120 gives tenth 3 and
    // prints "30%".
    const int tenth = static_cast<int>(static_cast<long long>(position) * 10 / maximum_);
    if (tenth <= lastTenth_)
        return;
    lastTenth_ = tenth;
    std::fprintf(out_, "%s %d%% (%d/%d block%s)\n", label_.toUtf8().constData(), tenth * 10, position,
                 maximum_, maximum_ == 1 ? "" : "s");
    std::fflush(out_);
}

void ProgressPrinter::drawBar(int position) {
    const int percent = static_cast<int>(static_cast<long long>(position) * 100 / maximum_);
    const auto now = std::chrono::steady_clock::now();
    // A redraw is skipped only when the percentage is unchanged, the end is not reached and less
    // than 100 ms has passed, so the final position always draws.
    if (percent == lastPercent_ && position != maximum_ && now - lastDrawn_ < kRedrawEvery)
        return;
    lastPercent_ = percent;
    lastDrawn_ = now;
    // 60 of 120 fills 15 of the 30 cells.
    const int filled = static_cast<int>(static_cast<long long>(position) * kBarWidth / maximum_);
    const QString bar = QString(filled, u'#') + QString(kBarWidth - filled, u' ');
    // The carriage return draws over the previous bar; no newline is written until finish().
    std::fprintf(out_, "\r%s [%s] %3d%% %d/%d", label_.toUtf8().constData(), bar.toLatin1().constData(),
                 percent, position, maximum_);
    std::fflush(out_);
    barShown_ = true;
}

void ProgressPrinter::finish() {
    // The newline is written only if a bar was drawn, so line mode gets no blank line.
    if (barShown_)
        std::fputc('\n', out_);
    barShown_ = false;
    std::fflush(out_);
}
