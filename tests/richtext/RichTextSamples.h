/*
 * Builds the documents the rich-text round-trip tests share. Each Sample pairs a name with a list
 * of format runs, and fromRuns expands those runs into a RichText whose formats vector holds one
 * CharFormat per UTF-16 code unit. Tests compare results through runsOf, which merges neighbouring
 * equal formats, so every sample keeps adjacent runs distinct or it would come back merged and
 * fail to match. The writer test picks samples by position: samples().at(5) is the Chinese one.
 */
#pragma once

#include "RichTextTestSupport.h"

// Documents that must come back unchanged from the writer and from the editor's document.
struct Sample {
    const char* name;
    std::vector<FormatRun> runs;
};

// Keeps formats index-aligned with text by appending as many copies of each run's format as the
// run has UTF-16 code units. For example, 😀 is a surrogate pair, so it counts as two units and
// gets two format entries.
inline RichText fromRuns(const std::vector<FormatRun>& runs) {
    RichText doc;
    for (const FormatRun& run : runs) {
        doc.text += run.text;
        doc.formats.insert(doc.formats.end(), static_cast<std::size_t>(run.text.size()), run.format);
    }
    return doc;
}

// Builds a new vector on each call. Colours hold red in the low byte: 0x0000FF is the red that the
// writer test expects to see as \red255\green0\blue0.
inline std::vector<Sample> samples() {
    const CharFormat song = format(QStringLiteral("宋体"), 320, 0x0000FF, {.bold = true});
    const CharFormat arial = format(QStringLiteral("Arial"), 240, 0x000000);
    // The face name holds RTF delimiters and non-Latin characters. The round trip only matches if
    // this font table entry is written and read back whole.
    const CharFormat odd = format(QStringLiteral(" Lead;{\\} 名前 with 31 characters"), 180, 0xFFFFFF,
                                  {.italic = true, .underline = true});
    return {
        {"empty", {}},
        {"one run", {{QStringLiteral("Hello, sign!"), arial}}},
        {"every toggle and colour",
         {{QStringLiteral("a"), format(QStringLiteral("A"), 180, 0x123456, {true, false, false})},
          {QStringLiteral("b"), format(QStringLiteral("A"), 200, 0x000000, {false, true, false})},
          {QStringLiteral("c"), format(QStringLiteral("B"), 220, 0xFFFFFF, {false, false, true})},
          {QStringLiteral("d"), format(QStringLiteral("A"), 320, 0x00FF00, {true, true, true})},
          {QStringLiteral("e"), format(QStringLiteral("A"), 240, 0x0000FF, {})}}},
        {"text that looks like a parameter or a space delimiter",
         {{QStringLiteral("x"), arial}, {QStringLiteral("5 -1 "), song}, {QStringLiteral(" 7"), arial}}},
        {"braces, backslashes, semicolons", {{QStringLiteral("{\\}\\\\;{{"), arial}}},
        {"Chinese", {{QStringLiteral("你好，世界"), song}, {QStringLiteral("ok"), arial}}},
        {"Arabic", {{QStringLiteral("مرحبا بالعالم"), format(QStringLiteral("Arial"), 280, 0x00A5FF)}}},
        {"surrogate pairs", {{QStringLiteral("😀👍🏽𝄞"), arial}}},
        {"paragraphs, empty ones and a last one",
         {{QStringLiteral("\ra\r\r"), arial}, {QStringLiteral("b\r"), song}, {QStringLiteral("\r"), arial}}},
        {"tab, line break, no-break space, controls",
         {{QStringLiteral("a\tb\u2028c\u00A0d") + QChar(1) + QChar(0x1F) + QChar(0x7F) + QChar(0xFFFF),
           arial}}},
        {"a 31-character face name and an empty one",
         {{QStringLiteral("odd"), odd}, {QStringLiteral("none"), format(QString(), 240, 0)}}},
        // Black and the automatic colour are different colours: only the latter follows the setting.
        {"automatic colour beside explicit black and red",
         {{QStringLiteral("auto "), format(QStringLiteral("Arial"), 240, kAutomatic)},
          {QStringLiteral("black "), arial},
          {QStringLiteral("auto\r"), format(QStringLiteral("Arial"), 240, kAutomatic, {.bold = true})},
          {QStringLiteral("red"), format(QStringLiteral("Arial"), 240, 0x0000FF)}}},
        {"extreme sizes",
         {{QStringLiteral("s"), format(QStringLiteral("A"), 10, 0)},
          {QStringLiteral("L"), format(QStringLiteral("A"), 327670, 0)}}},
    };
}
