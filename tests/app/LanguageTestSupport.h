#pragma once

#include <QString>

#include <ostream>

// Readable failure output: the text in quotes, with tabs shown as \t.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << QString(s).replace(u'\t', QStringLiteral("\\t")).toStdString() << '"';
}

// The source tree, whose "language/" folder holds the shipped files. The fixtures folder lies two
// levels below it, which serves when the test runner does not pass DRAVIK_SOURCE_DIR.
inline QString sourceDir() {
    const QString fromEnvironment = qEnvironmentVariable("DRAVIK_SOURCE_DIR");
    return fromEnvironment.isEmpty() ? QStringLiteral(DRAVIK_FIXTURES_DIR "/../..") : fromEnvironment;
}
