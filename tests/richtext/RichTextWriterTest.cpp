#include "richtext/RichTextWriter.h"
#include "RichTextSamples.h"
#include "richtext/RichTextReader.h"

#include <QTemporaryDir>

#include <algorithm>

TEST(RichTextWriter, ReadsBackTheSameDocument) {
    for (const Sample& sample : samples()) {
        const RichText doc = fromRuns(sample.runs);
        const QByteArray rtf = RichTextWriter::toRtf(doc);
        EXPECT_TRUE(std::all_of(rtf.begin(), rtf.end(), [](char c) { return c > 0 && c < 0x7F; }))
            << sample.name;
        const RichText back = RichTextReader::read(rtf);
        EXPECT_EQ(back.text, doc.text) << sample.name;
        EXPECT_EQ(runsOf(back), sample.runs) << sample.name << "\n" << rtf.toStdString();
    }
}

TEST(RichTextWriter, WritesWhatOtherReadersExpect) {
    RichText doc;
    doc.text = QStringLiteral("A你\uFFFF\r");
    doc.formats.assign(4, format(QStringLiteral("Arial"), 250, 0x0000FF));
    const QByteArray rtf = RichTextWriter::toRtf(doc);
    EXPECT_TRUE(rtf.startsWith(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}})"))
        << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(R"({\colortbl ;\red255\green0\blue0;})"));
    // Code units above 32767 are negative, as RTF numbers are 16-bit; each has a '?' fallback.
    EXPECT_TRUE(rtf.contains(R"(\fs25\cf1 A\u20320?\u-1?\par)")) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("\\par\r\n\\par\r\n}\r\n")) << rtf.toStdString();
}

TEST(RichTextWriter, SavesThroughATemporaryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("26121409370125.rtf"));
    const RichText doc = fromRuns(samples().at(5).runs);
    QString reason;
    ASSERT_TRUE(RichTextWriter::save(doc, path, &reason)) << reason.toStdString();
    RichTextReader reader;
    ASSERT_TRUE(reader.load(path));
    EXPECT_EQ(runsOf(reader.document()), samples().at(5).runs);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("26121409370125.rtf")});

    // A folder that does not exist: nothing is written and the reason is given.
    EXPECT_FALSE(RichTextWriter::save(doc, dir.filePath(QStringLiteral("no/such.rtf")), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// What another editor wrote reads back after a save as it was read: the automatic colour stays
// automatic (\cf0, no table entry, whether the file said \cf0, nothing or an index past its table)
// and breaks and tabs stay characters of the text.
TEST(RichTextWriter, AutomaticColourAndBreaksSurviveASave) {
    const RichText doc = RichTextReader::read(
        R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue0;}\f0 First\par Second\line\cf1 third)"
        R"(\tab\cf0 end\cf7 !\par})");
    EXPECT_EQ(doc.text, QStringLiteral("First\rSecond\u2028third\tend!"));
    const std::vector<FormatRun> expected{
        {QStringLiteral("First\rSecond\u2028"), format(QStringLiteral("Arial"), 240, kAutomatic)},
        {QStringLiteral("third\t"), format(QStringLiteral("Arial"), 240, 0x0000FF)},
        {QStringLiteral("end!"), format(QStringLiteral("Arial"), 240, kAutomatic)},
    };
    EXPECT_EQ(runsOf(doc), expected);

    const QByteArray rtf = RichTextWriter::toRtf(doc);
    EXPECT_TRUE(rtf.contains(R"({\colortbl ;\red255\green0\blue0;})")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("First\\par\r\nSecond\\line\\cf1 third\\tab\\cf0 end!\\par"))
        << rtf.toStdString();
    const RichText back = RichTextReader::read(rtf);
    EXPECT_EQ(back.text, doc.text);
    EXPECT_EQ(runsOf(back), expected);
    EXPECT_EQ(RichTextWriter::toRtf(back), rtf);
}
