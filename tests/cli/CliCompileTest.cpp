// encode and render through the real dravikctl.
#include "CliFixture.h"

#include "SimulatedCardConfig.h"

#include "app/AppSettings.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QFile>
#include <QImage>

#include <algorithm>

namespace {

using CliCompileTest = CliFixture;

// Narrows rows, columns and colour mode to the field widths SendGeometry uses (8, 8 and 16 bits),
// so values above 255 rows or 65535 columns would wrap; no case here comes near that.
SendGeometry geometry(int rows, int columns, int rgb) {
    return SendGeometry{.rgb = static_cast<std::uint8_t>(rgb),
                        .height = static_cast<std::uint8_t>(rows),
                        .width = static_cast<std::uint16_t>(columns)};
}

} // namespace

// The file holds the very bytes the editor's encoder makes, for the configured screen (12 x 60,
// red-green) or the one given, with the configured colour mode when the option leaves it out.
TEST_F(CliCompileTest, EncodeWritesTheEncodersStream) {
    // Each case pairs the extra command-line options with the geometry the program should end up
    // using, so its file can be matched against an encoding made in this process.
    struct Case {
        QStringList options;
        int rows, columns, rgb;
    };
    // The cases in order: no option falls back to the configured screen, "16x96:0" sets mode 0,
    // "=14x70" omits the mode and keeps the configured mode 1, and "16X64:2" shows an upper-case X
    // is accepted.
    const Case cases[] = {
        {{}, 12, 60, 1},
        {{QStringLiteral("--geometry"), QStringLiteral("16x96:0")}, 16, 96, 0},
        {{QStringLiteral("--geometry=14x70")}, 14, 70, 1},
        {{QStringLiteral("--geometry"), QStringLiteral("16X64:2")}, 16, 64, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString out = path(QStringLiteral("out.bin"));
        // The options come after the program and -o, so each case also checks that --geometry is
        // accepted in that position.
        const auto r = dravikctl().run(
            QStringList{QStringLiteral("encode"), program(), QStringLiteral("-o"), out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The expected stream uses the fixture home's data folder, so a match shows the program
        // read the same data and applied the same geometry.
        const auto expected = encodeHere(program(), geometry(c.rows, c.columns, c.rgb));
        // A stream of 30 bytes or fewer would mean the text produced no pages, and matching two
        // such streams would prove little.
        EXPECT_GT(expected.size(), 10u + 10u + 10u) << "the text has pages";
        EXPECT_EQ(bytesOf(out), expected);
        // The summary gives the stream length and the block count that CardFrame derives from that
        // length.
        EXPECT_EQ(r.out.trimmed(), QStringLiteral("%1 bytes, %2 blocks")
                                       .arg(expected.size())
                                       .arg(CardFrame::blockCount(expected.size())));
    }
}

TEST_F(CliCompileTest, AProgramTooLargeForTheCardFailsWithTheTooLargeMessage) {
    // 16 x 64 RGB clocks take 394 bytes each: 5,302 of them pass 2,088,960 bytes.
    ProgramList program;
    // Worked from the figure below: 5,302 × 394 = 2,088,988 bytes, 28 over the limit, while 5,301
    // clocks make 2,088,594 and would still fit.
    for (int i = 0; i < 5302; ++i)
        program.createItem(ItemType::Time);
    const QString file = path(QStringLiteral("big.xml"));
    ASSERT_TRUE(saveProgram(file, program));
    const QString out = path(QStringLiteral("big.bin"));
    const auto r = dravikctl().run({QStringLiteral("encode"), file, QStringLiteral("-o"), out,
                                    QStringLiteral("--geometry"), QStringLiteral("16x64:2")});
    EXPECT_EQ(r.exitCode, 1);
    // message(22) is English UI text 22 with its first character dropped, as CliFixture::message
    // returns it.
    EXPECT_TRUE(r.err.contains(message(22))) << r.err.toStdString();
    // The refusal happens before anything reaches the -o path, so no file may exist there.
    EXPECT_FALSE(QFile::exists(out));
}

// A disk that fills up while the file is written must fail the command and leave the file that
// was there before, also for the picture.
TEST_F(CliCompileTest, AFileTheDiskCutShortFailsAndKeepsThePreviousFile) {
    for (const char* command : {"encode", "render"}) {
        SCOPED_TRACE(command);
        const QString out = path(QStringLiteral("out.%1").arg(command));
        {
            // The inner scope closes the QFile, so the eight bytes are on disk before dravikctl
            // runs.
            QFile previous(out);
            ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
            previous.write("previous");
        }
        Dravikctl full = dravikctl();
        // Both outputs are larger than 20 bytes, so the write fails partway through, as a full
        // disk would make it.
        full.limitFileSize(20);
        const auto r = full.run({QString::fromLatin1(command), program(), QStringLiteral("-o"), out});
        // A write failure exits with 2, unlike the exit status 1 of the too-large program above.
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write it"))) << r.err.toStdString();
        // The old eight bytes, unchanged, show that the failed write left the existing file as it
        // was.
        EXPECT_EQ(bytesOf(out), std::vector<std::uint8_t>({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
    }
}

// Every LED the stream lights shows as one pixel of its colour at scale 1: the picture's red
// block on every screen, its green block only where the screen has green.
TEST_F(CliCompileTest, RenderDrawsTheLedsTheStreamLights) {
    // The picture is 40 columns wide, more than any screen tried, which is why the summary below
    // must report 2 pages.
    QImage picture(40, 16, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0)); // 40 red LEDs on the first page
    for (int x = 30; x < 40; ++x)
        picture.setPixel(x, 8, qRgb(0, 255, 0)); // 10 green LEDs on the second
    const QString bmp = path(QStringLiteral("block.bmp"));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    ProgramList program;
    program.createItem(ItemType::Image, bmp);
    const QString file = path(QStringLiteral("picture.xml"));
    ASSERT_TRUE(saveProgram(file, program));

    struct Case {
        const char* geometry;
        int red, green;
    };
    // Mode 0 has no green, so the green row stays dark. Modes 1 and 2 show it, and 12x36 also
    // checks a different screen size. The 40 red LEDs appear in every case.
    for (const Case c : {Case{"16x32:0", 40, 0}, Case{"16x32:1", 40, 10}, Case{"12x36:2", 40, 10}}) {
        SCOPED_TRACE(c.geometry);
        // One PNG path is reused and overwritten by each case.
        const QString png = path(QStringLiteral("picture.png"));
        const auto r = dravikctl().run({QStringLiteral("render"), file, QStringLiteral("-o"), png,
                                        QStringLiteral("--geometry"), QLatin1String(c.geometry),
                                        QStringLiteral("--scale"), QStringLiteral("1")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        // The image's actual size is put into the expected summary, which ties the reported
        // dimensions to the file written.
        EXPECT_TRUE(r.out.contains(
            QStringLiteral("1 record, 2 pages, %1 x %2 pixels").arg(image.width()).arg(image.height())))
            << r.out.toStdString();
        // Only exact pure red and pure green pixels are counted, so dark LEDs, captions and any
        // other colour count toward neither. At scale 1 each lit LED is one pixel.
        int red = 0, green = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                red += image.pixel(x, y) == qRgb(255, 0, 0);
                green += image.pixel(x, y) == qRgb(0, 255, 0);
            }
        }
        EXPECT_EQ(red, c.red);
        EXPECT_EQ(green, c.green);
    }
}

TEST_F(CliCompileTest, SummaryCountsInWords) {
    ProgramList program;
    program.createItem(ItemType::Time);
    const QString file = saveAs(QStringLiteral("clock.xml"), program);
    struct Case {
        const char* geometry;
        const char* summary;
    };
    // A 1x8 mode-0 clock makes 11 bytes, which is reported as the singular "1 block". The 16x64
    // mode-2 clock makes 394 bytes and 8 blocks.
    for (const Case c : {Case{"1x8:0", "11 bytes, 1 block"}, Case{"16x64:2", "394 bytes, 8 blocks"}}) {
        SCOPED_TRACE(c.geometry);
        const auto r = dravikctl().run({QStringLiteral("encode"), file, QStringLiteral("-o"),
                                        path(QStringLiteral("clock.bin")), QStringLiteral("--geometry"),
                                        QLatin1String(c.geometry)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The whole of stdout is compared, trailing newline included, so any extra line fails.
        EXPECT_EQ(r.out, QLatin1String(c.summary) + u'\n');
    }
}

// A picture whose colours the screen lacks lights nothing: encode, render and send say so on
// stderr and still do their work, the stream unchanged.
TEST_F(CliCompileTest, ItemsThatLightNothingAreWarnedAbout) {
    // Item 1 is the white picture and item 2 the red one; the warning numbers items from 1 and
    // names the item and its type.
    ProgramList program;
    program.createItem(ItemType::Image, picture(QStringLiteral("white.bmp"), qRgb(255, 255, 255))).name =
        QStringLiteral("white");
    program.createItem(ItemType::Image, picture(QStringLiteral("red.bmp"), qRgb(255, 0, 0))).name =
        QStringLiteral("red");
    const QString file = saveAs(QStringLiteral("mixed.xml"), program);
    const QString warning = QStringLiteral(
        "dravikctl: warning: item 1 \"white\" (image) lights no LED on a 16 x 64 red screen: a picture "
        "lights "
        "only pixels with red of 224 or more and no green or blue at all (white and grey stay dark)\n");

    struct Case {
        const char* command;
        int rgb;
        bool warned;
    };
    // With mode 2 the same white picture draws no warning, so the check depends on the colours the
    // screen has.
    for (const Case c : {Case{"encode", 0, true}, Case{"encode", 2, false}, Case{"render", 0, true}}) {
        SCOPED_TRACE(::testing::Message() << c.command << " " << c.rgb);
        const QString out = path(QStringLiteral("out"));
        const auto r = dravikctl().run({QLatin1String(c.command), file, QStringLiteral("-o"), out,
                                        QStringLiteral("--geometry"), QStringLiteral("16x64:%1").arg(c.rgb)});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // stderr must be exactly the warning or empty; nothing else may be printed there.
        EXPECT_EQ(r.err, c.warned ? warning : QString());
        if (QLatin1String(c.command) == QLatin1String("encode")) {
            // The warning leaves the stream alone: the bytes still equal the in-process encoding,
            // white item included.
            EXPECT_EQ(bytesOf(out), encodeHere(file, geometry(16, 64, c.rgb)));
        }
    }
    // send is given no --geometry; the simulated card reports 16 x 64 in mode 0, so the same
    // warning is due.
    Dravikctl d = dravikctl();
    d.card(QStringLiteral("HEIGHT"), QStringLiteral("16"));
    d.card(QStringLiteral("WIDTH"), QStringLiteral("64"));
    d.card(QStringLiteral("RGB"), QStringLiteral("0"));
    const auto sent = d.run({QStringLiteral("send"), file});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.out, message(4) + u'\n');
    // endsWith rather than equality, because send may print other lines to stderr before the
    // warning.
    EXPECT_TRUE(sent.err.endsWith(warning)) << sent.err.toStdString();
    // The card's stored program matches the local encoding, which shows the warned item was still
    // sent.
    EXPECT_EQ(bytesOf(QString::fromStdString(simulatedProgramPath(cardState().toStdString()))),
              encodeHere(file, geometry(16, 64, 0)));
}

// The captions name each item's effect as the editor's list does, in the configured language.
TEST_F(CliCompileTest, RenderCaptionsNameTheEffectInTheConfiguredLanguage) {
    ProgramList program;
    program.createItem(ItemType::Image, picture(QStringLiteral("red.bmp"), qRgb(255, 0, 0))).effect = 3;
    program.createItem(ItemType::Time);
    const QString file = saveAs(QStringLiteral("effects.xml"), program);
    // Each call rewrites the home's settings with a language number and renders to its own PNG, so
    // the two images can be compared afterwards.
    const auto render = [&](int language) {
        AppSettings s;
        s.loadSettings(home());
        s.language = language;
        EXPECT_TRUE(s.saveSettings());
        const QString png = path(QStringLiteral("effects%1.png").arg(language));
        const auto r = dravikctl().run({QStringLiteral("render"), file, QStringLiteral("-o"), png});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QImage(png);
    };
    const QImage english = render(3);
    const QImage german = render(5);
    ASSERT_FALSE(english.isNull());
    // Only a difference is required, so any change between the two renders passes.
    EXPECT_NE(english, german) << "the same caption in English and German";
}

// A picture too large to draw even at one pixel per LED cannot be helped by a smaller --scale.
TEST_F(CliCompileTest, RenderSuggestsASmallerScaleOnlyWhenThereIsOne) {
    ProgramList program;
    for (int i = 0; i < 800; ++i)
        program.createItem(ItemType::Time);
    const QString file = saveAs(QStringLiteral("clocks.xml"), program);
    struct Case {
        const char* scale;
        const char* remedy;
    };
    // At scale 1 the only remedy offered is fewer items; at scale 2 the message also suggests a
    // smaller --scale.
    for (const Case c : {Case{"1", ": check fewer items\n"}, Case{"2", ": choose a smaller --scale or fewer "
                                                                       "checked items\n"}}) {
        SCOPED_TRACE(c.scale);
        const auto r =
            dravikctl().run({QStringLiteral("render"), file, QStringLiteral("-o"),
                             path(QStringLiteral("clocks.png")), QStringLiteral("--geometry"),
                             QStringLiteral("1x2040:0"), QStringLiteral("--scale"), QLatin1String(c.scale)});
        // Both fail with exit status 2; only the wording of the remedy differs.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.endsWith(QLatin1String(c.remedy))) << r.err.toStdString();
    }
}

// Text in the automatic colour compiles in the home's configured colour, not in black.
TEST_F(CliCompileTest, AutomaticColourTextTakesTheConfiguredColour) {
    // The RTF has a font table but no colour table, so its text carries no explicit colour.
    writeFile(QStringLiteral("home/data/hello.rtf"), R"({\rtf1{\fonttbl{\f0 DejaVu Sans;}}\f0 Hello sign})");
    QFile ini(home() + QStringLiteral("/app.ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // Appending adds a color key after whatever the fixture's app.ini already holds.
    ini.write("color=#00FF00\r\n");
    ini.close();

    const QString out = path(QStringLiteral("out.bin"));
    const auto r = dravikctl().run({QStringLiteral("encode"), program(), QStringLiteral("-o"), out,
                                    QStringLiteral("--geometry=16x64:1")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const std::vector<std::uint8_t> stream = bytesOf(out);
    // The text's first page follows its 10-byte header: a red plane, then a green one.
    const SendGeometry g = geometry(16, 64, 1);
    // The stream must hold the header and one full page before its planes are read.
    ASSERT_GE(stream.size(), 10u + std::size_t(g.pageSize()));
    const auto page = stream.begin() + 10;
    const auto planeSize = static_cast<std::ptrdiff_t>(g.planeSize());
    // The red plane stays empty while the green plane has set bits. Black text would leave both
    // planes empty, so this shows the configured green was used.
    EXPECT_TRUE(std::all_of(page, page + planeSize, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::any_of(page + planeSize, page + 2 * planeSize, [](std::uint8_t b) { return b != 0; }));
}
