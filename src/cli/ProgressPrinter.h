#pragma once

#include <QString>

#include <chrono>
#include <cstdio>

// Shows how far a transfer has got: on a terminal a bar redrawn in place, elsewhere (a log, a
// pipe, cron's mail) a plain line at every tenth of the way.
class ProgressPrinter {
public:
    ProgressPrinter(std::FILE* out, bool terminal, QString label);

    static bool isTerminal(std::FILE* stream);

    void setRange(int maximum);
    void setPosition(int position);
    // Ends the bar's line, so what follows starts on a line of its own.
    void finish();

private:
    void drawBar(int position);

    std::FILE* out_;
    bool terminal_;
    QString label_;
    int maximum_ = 0;
    int lastTenth_ = 0;
    int lastPercent_ = -1;
    bool barShown_ = false;
    std::chrono::steady_clock::time_point lastDrawn_{};
};
