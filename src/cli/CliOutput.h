#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// Lines for the user: results on stdout, failures and reasons on stderr.
inline void printLine(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// One line of reason on stderr, after the program's name.
inline void printReason(const QString& text) {
    printLine(stderr, QStringLiteral("dravikctl: ") + text);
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
