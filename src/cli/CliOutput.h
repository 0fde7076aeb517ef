#pragma once

#include "cli/CliReport.h"

#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>

// The system's error of the first write to stdout that failed; 0 while none has.
inline int& stdoutError() {
    static int error = 0;
    return error;
}

// Lines for the user: results on stdout, failures and reasons on stderr.
inline void printLine(std::FILE* stream, const QString& text) {
    errno = 0;
    const bool written = std::fputs(text.toUtf8().constData(), stream) >= 0 &&
                         std::fputc('\n', stream) != EOF && std::fflush(stream) == 0;
    if (!written && stream == stdout && stdoutError() == 0)
        stdoutError() = errno != 0 ? errno : EIO;
}

// One line of reason on stderr, after the program's name; the first is the end's message.
inline void printReason(const QString& text) {
    CliReport::current().noteReason(text);
    printLine(stderr, QStringLiteral("dravikctl: ") + text);
}

// A warning on stderr (not with --quiet); --json lists it.
inline void printWarning(const QString& text) {
    CliReport::current().addWarning(text);
    if (!CliReport::current().quiet())
        printLine(stderr, QStringLiteral("dravikctl: warning: ") + text);
}

// A line that tells how it went, on `stream`; --quiet leaves it out.
inline void printNote(std::FILE* stream, const QString& text) {
    if (!CliReport::current().quiet())
        printLine(stream, text);
}

// "1 block", "2 blocks": `noun` with an "s" unless the count is one.
inline QString counted(long long count, const char* noun) {
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun)).arg(count == 1 ? "" : "s");
}

// Causes listed under a lead-in line that ends "Likely causes:".
inline QStringList listed(QStringList causes) {
    for (QString& cause : causes)
        cause.prepend(QStringLiteral("  - "));
    return causes;
}
