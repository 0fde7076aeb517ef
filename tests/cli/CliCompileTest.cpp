// encode and render through the real dravikctl.
#include "CliFixture.h"

#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QFile>
#include <QImage>

namespace {

class CliCompileTest : public CliFixture {
protected:
    // The stream of the program as the editor compiles it, with the home's data folder.
    std::vector<std::uint8_t> encodeHere(const QString& programFile, int rows, int columns, int rgb) const {
        ProgramList program;
        EXPECT_TRUE(loadProgram(programFile, program));
        ProgramEncoder encoder(home() + QStringLiteral("/data/"));
        SendGeometry g;
        g.height = static_cast<std::uint8_t>(rows);
        g.width = static_cast<std::uint16_t>(columns);
        g.rgb = static_cast<std::uint8_t>(rgb);
        EXPECT_TRUE(encoder.encodeProgram(program, g).ok());
        return encoder.stream();
    }
    static std::vector<std::uint8_t> bytesOf(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray b = f.readAll();
        return {b.begin(), b.end()};
    }
};

} // namespace

// The file holds the very bytes the editor's encoder makes, for the configured screen (12 x 60,
// red-green) or the one given, with the configured colour mode when the option leaves it out.
TEST_F(CliCompileTest, EncodeWritesTheEncodersStream) {
    struct Case {
        QStringList options;
        int rows, columns, rgb;
    };
    const Case cases[] = {
        {{}, 12, 60, 1},
        {{QStringLiteral("--geometry"), QStringLiteral("16x96:0")}, 16, 96, 0},
        {{QStringLiteral("--geometry=14x70")}, 14, 70, 1},
        {{QStringLiteral("--geometry"), QStringLiteral("16X64:2")}, 16, 64, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString out = path(QStringLiteral("out.bin"));
        const auto r = dravikctl().run(
            QStringList{QStringLiteral("encode"), program(), QStringLiteral("-o"), out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const auto expected = encodeHere(program(), c.rows, c.columns, c.rgb);
        EXPECT_GT(expected.size(), 10u + 10u + 10u) << "the text has pages";
        EXPECT_EQ(bytesOf(out), expected);
        EXPECT_EQ(r.out.trimmed(), QStringLiteral("%1 bytes, %2 blocks")
                                       .arg(expected.size())
                                       .arg(CardFrame::blockCount(expected.size())));
    }
}

TEST_F(CliCompileTest, AProgramTooLargeForTheCardFailsWithTheTooLargeMessage) {
    // 16 x 64 RGB clocks take 394 bytes each: 5,302 of them pass 2,088,960 bytes.
    ProgramList program;
    for (int i = 0; i < 5302; ++i)
        program.createItem(ItemType::Time);
    const QString file = path(QStringLiteral("big.xml"));
    ASSERT_TRUE(saveProgram(file, program));
    const QString out = path(QStringLiteral("big.bin"));
    const auto r = dravikctl().run({QStringLiteral("encode"), file, QStringLiteral("-o"), out,
                                    QStringLiteral("--geometry"), QStringLiteral("16x64:2")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(message(22))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// A disk that fills up while the file is written must fail the command and leave the file that
// was there before, also for the picture.
TEST_F(CliCompileTest, AFileTheDiskCutShortFailsAndKeepsThePreviousFile) {
    for (const char* command : {"encode", "render"}) {
        SCOPED_TRACE(command);
        const QString out = path(QStringLiteral("out.%1").arg(command));
        {
            QFile previous(out);
            ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
            previous.write("previous");
        }
        Dravikctl full = dravikctl();
        full.limitFileSize(20);
        const auto r = full.run({QString::fromLatin1(command), program(), QStringLiteral("-o"), out});
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("cannot write it"))) << r.err.toStdString();
        EXPECT_EQ(bytesOf(out), std::vector<std::uint8_t>({'p', 'r', 'e', 'v', 'i', 'o', 'u', 's'}));
    }
}

// Every LED the stream lights shows as one pixel of its colour at scale 1: the picture's red
// block on every screen, its green block only where the screen has green.
TEST_F(CliCompileTest, RenderDrawsTheLedsTheStreamLights) {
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
    for (const Case c : {Case{"16x32:0", 40, 0}, Case{"16x32:1", 40, 10}, Case{"12x36:2", 40, 10}}) {
        SCOPED_TRACE(c.geometry);
        const QString png = path(QStringLiteral("picture.png"));
        const auto r = dravikctl().run({QStringLiteral("render"), file, QStringLiteral("-o"), png,
                                        QStringLiteral("--geometry"), QLatin1String(c.geometry),
                                        QStringLiteral("--scale"), QStringLiteral("1")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(r.out.contains(
            QStringLiteral("1 record, 2 pages, %1 x %2 pixels").arg(image.width()).arg(image.height())))
            << r.out.toStdString();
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
