/*
 * Shared helpers for the rich-text tests. The PrintTo overloads let GoogleTest print QString,
 * CharFormat and FormatRun values in failure messages. runsOf reduces a RichText to runs of equal
 * format, which is the form the tests compare. format builds a CharFormat and maps kAutomatic onto
 * the automatic flag. fixture reads a named file from the fixtures directory.
 */
#pragma once

#include "richtext/RichText.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const CharFormat& f, std::ostream* os) {
    *os << '{' << f.faceName.toStdString() << ' ' << f.heightTwips << " #" << std::hex << f.color << std::dec
        << (f.autoColor ? " auto" : "") << (f.bold ? " b" : "") << (f.italic ? " i" : "")
        << (f.underline ? " u" : "") << '}';
}

// Characters of one format in a row: the way a document is compared in these tests.
struct FormatRun {
    QString text;
    CharFormat format;
    bool operator==(const FormatRun&) const = default;
};

inline void PrintTo(const FormatRun& r, std::ostream* os) {
    PrintTo(r.text, os);
    PrintTo(r.format, os);
}

// Starts a new run whenever a code unit's format differs from the previous one. Text "ab" with
// formats {X, X} gives one run "ab", and an empty document gives no runs.
inline std::vector<FormatRun> runsOf(const RichText& doc) {
    std::vector<FormatRun> runs;
    for (qsizetype i = 0; i < doc.text.size(); ++i) {
        const CharFormat& f = doc.formats.at(static_cast<std::size_t>(i));
        if (runs.empty() || !(runs.back().format == f))
            runs.push_back(FormatRun{QString(), f});
        runs.back().text.append(doc.text.at(i));
    }
    return runs;
}

struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A colour for format(): the automatic colour rather than an RGB value.
inline constexpr std::uint32_t kAutomatic = 0xFF000000;

inline CharFormat format(const QString& face, std::int32_t twips, std::uint32_t color, Style style = {}) {
    const bool automatic = color == kAutomatic;
    // An automatic format carries colour 0 with autoColor set, never the kAutomatic value itself.
    return CharFormat{face,     twips, style.bold, style.italic, style.underline, automatic ? 0 : color,
                      automatic};
}

inline QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(DRAVIK_FIXTURES_DIR "/richtext/") + QLatin1StringView(name));
    // A missing fixture fails the test but still returns the empty bytes that readAll gives for an
    // unopened file.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}
