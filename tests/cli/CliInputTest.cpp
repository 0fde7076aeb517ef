// What encode, render and send refuse before anything is compiled or the card is opened, and
// where they find the files a program names.
#include "CliFixture.h"

#include "GifWriter.h"
#include "SimulatedCardConfig.h"

#include "program/ProgramFile.h"
#include "program/ProgramList.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// A BMP header claiming a picture of any size, with a few bytes of pixels.
QByteArray bmpClaiming(qint32 width, qint32 height) {
    // Fifty-four zero bytes: the 14-byte BMP file header followed by the 40-byte info header, each
    // field set below as needed.
    QByteArray b(54, '\0');
    // Stores `v` little-endian at byte `at`, the order BMP fields use; a negative width or height
    // arrives as its two's-complement bits.
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    // The file size claims the header plus the 64 filler bytes appended at the end, 54 + 64 = 118,
    // so the file agrees with its own length and only the pixel size is out of reach.
    put32(2, 54 + 64);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<quint32>(width));
    put32(22, static_cast<quint32>(height));
    // One plane of 24 bits per pixel.
    b[26] = 1;
    b[28] = 24;
    // The 64 filler bytes stand for the pixels. A real 24-bit 5000 x 5000 picture needs 5000 * 3 =
    // 15000 bytes a row, 75,000,000 in all, so a refusal can only come from the size the header
    // claims.
    return b + QByteArray(64, '\x7F');
}

class CliInputTest : public CliFixture {
protected:
    // A program of one checked item drawn from `file`, and an unchecked clock.
    QString programOf(ItemType type, const QString& file) const {
        // Built fresh and saved over the same one.xml on each call, so each case sees only its own
        // item; it is item 1 because it is created first, and its name fixes the prefix the test
        // checks.
        ProgramList list;
        ProgramItem& item = list.createItem(type, file);
        item.name = QStringLiteral("shown");
        // A text item also carries its file in the text detail, where the name is taken inside the
        // data folder rather than the test's folder.
        if (type == ItemType::Text)
            item.textDetail()->fileName = file;
        // The clock is unchecked, so the single line on stderr must come from the checked item
        // alone.
        list.createItem(ItemType::Time).check = false;
        return saveAs(QStringLiteral("one.xml"), list);
    }
    // The command line of `command` on `programFile`; encode and render write into the test's folder.
    QStringList line(const char* command, const QString& programFile) const {
        // send takes only the program; encode and render get -o so the test can check that they
        // wrote nothing.
        QStringList args{QLatin1String(command), programFile};
        if (QLatin1String(command) != QLatin1String("send"))
            args << QStringLiteral("-o") << output();
        return args;
    }
    QString output() const { return path(QStringLiteral("out")); }
};

} // namespace

// One line naming the item and its file, exit status 2, nothing written and the card not opened.
TEST_F(CliInputTest, ACheckedItemWhoseFileCannotBeDrawnIsRefused) {
    // A small frame on a large logical screen, on which the codec composes it.
    GifWriter huge(QSize(5000, 5000));
    // A 2 x 2 frame on a 5000 x 5000 logical screen: the GIF itself is tiny, but composing it
    // needs the whole screen, and that is what the size check must catch.
    QImage dot(2, 2, QImage::Format_RGB32);
    dot.fill(qRgb(255, 0, 0));
    huge.addFrame(dot);
    // Text files are named inside the home's data folder; the trailing slash lets a name be
    // appended directly.
    const QString data = home() + QStringLiteral("/data/");

    struct Case {
        const char* name;
        ItemType type;
        QString file;     // as the program names it
        QString shown;    // the file as the message names it; empty: none
        QByteArray bytes; // written to `shown` unless null
        const char* reason;
    };
    // A directory named like a picture, so the refusal must come from what it is, not from its
    // extension.
    const QString folder = path(QStringLiteral("folder.bmp"));
    QDir().mkpath(folder);
    // Each case gives the file as the program stores it and as the message must show it. For the
    // last case the message names no path, so only its reason is checked.
    const Case cases[] = {
        {"missing picture", ItemType::Image, path("absent.bmp"), path("absent.bmp"), {}, "no such file"},
        {"picture is a folder", ItemType::Image, folder, folder, {}, "is a directory"},
        {"picture of no known format", ItemType::Image, path("notes.bmp"), path("notes.bmp"),
         "shopping list\n", "not a picture in a format this program reads"},
        {"picture too large", ItemType::Image, path("huge.bmp"), path("huge.bmp"), bmpClaiming(5000, 5000),
         "too large to decode (5000 x 5000 pixels"},
        {"picture of a large GIF screen", ItemType::Image, path("huge-screen.gif"), path("huge-screen.gif"),
         huge.data(), "too large to decode (5000 x 5000 pixels"},
        {"no picture named", ItemType::Image, QString(), QString(), {}, "no picture file named"},
        {"animation of no known format", ItemType::Animation, path("notes.gif"), path("notes.gif"),
         "shopping list\n", "not an animation in a format this program reads"},
        {"animation too large", ItemType::Animation, path("huge.gif"), path("huge.gif"), huge.data(),
         "too large to decode (frames of 5000 x 5000 pixels"},
        {"missing rich text",
         ItemType::Text,
         QStringLiteral("absent.rtf"),
         data + "absent.rtf",
         {},
         "no such file"},
        {"rich text that is plain text", ItemType::Text, QStringLiteral("plain.rtf"), data + "plain.rtf",
         "Hello\n", "not a rich-text (RTF) file"},
        {"rich text outside the data folder",
         ItemType::Text,
         QStringLiteral("../app.ini"),
         QString(),
         {},
         "is not a file name inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(output());
        // A default-constructed QByteArray is null and nothing is written; the literal contents
        // are non-null and go to the path the message names, which for text cases lies in the data
        // folder.
        if (!c.bytes.isNull()) {
            QFile f(c.shown);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const QString file = programOf(c.type, c.file);
        const auto r = dravikctl().run(line("encode", file));
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        // Exactly one newline: the refusal is a single line and nothing else reaches stderr.
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        // The prefix gives the item's index, its quoted name and its type in words, e.g.
        // dravikctl: item 1 "shown" (image): for the picture cases.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("dravikctl: item 1 \"shown\" (%1): ")
                                         .arg(c.type == ItemType::Text    ? "text"
                                              : c.type == ItemType::Image ? "image"
                                                                          : "animation")))
            << r.err.toStdString();
        if (!c.shown.isEmpty()) {
            EXPECT_TRUE(r.err.contains(c.shown + QStringLiteral(": "))) << r.err.toStdString();
        }
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << r.err.toStdString();
        // encode must stop before creating its output, not leave a partial file.
        EXPECT_FALSE(QFile::exists(output()));
    }

    // render and send go through the same check; send refuses before it opens the card.
    const QString file = programOf(ItemType::Image, path(QStringLiteral("absent.bmp")));
    for (const char* command : {"render", "send"}) {
        SCOPED_TRACE(command);
        const auto r = dravikctl().run(line(command, file));
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("absent.bmp: no such file"))) << r.err.toStdString();
    }
    // No line of the simulated card's log carries command code 0x00, which the test takes to mean
    // send refused before the card was opened.
    EXPECT_TRUE(loggedFrames(0x00).isEmpty()) << "the card was opened";

    // An unchecked item may name anything: it is not sent.
    ProgramList list;
    // A file named by an unchecked item is never read; the checked red picture beside it is valid,
    // so the whole encode ends with exit 0.
    list.createItem(ItemType::Image, path(QStringLiteral("absent.bmp"))).check = false;
    list.createItem(ItemType::Image, picture(QStringLiteral("red.bmp"), qRgb(255, 0, 0)));
    const auto r = dravikctl().run(line("encode", saveAs(QStringLiteral("two.xml"), list)));
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(CliInputTest, AFileThatIsNoProgramIsRefusedWithWhatIsWrong) {
    QDir().mkpath(path(QStringLiteral("folder.xml")));
    {
        // Sparse: the size is what counts.
        QFile big(path(QStringLiteral("big.xml")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte over the limit: 16 * 1024 * 1024 + 1 = 16,777,217, the count the expected
        // message prints against its 16,777,216.
        ASSERT_TRUE(big.resize(16 * 1024 * 1024 + 1));
    }
    struct Case {
        const char* name;
        QByteArray content; // written unless null
        int exitCode;
        const char* expected;
    };
    const Case cases[] = {
        {"folder.xml", {}, 2, "is a directory, not a program file"},
        {"big.xml", {}, 2, "too large for a program file (16777217 bytes; at most 16777216 bytes are read)"},
        {"empty.xml", "", 2, "is empty, not a program file"},
        {"notes.xml", "shopping list: milk, bread\n", 2, "not a program file: not XML (it holds no element)"},
        {"cut.xml", "<?xml version=\"1.0\"?>\r\n<Records>\r\n<Program type=\"3\" check=\"1\">\r\n", 2,
         "not a program file: not well-formed XML: <Program> on line 3 is never closed"},
        {"stray.xml", "<Records>\n</Program>\n</Records>\n", 2,
         "not a program file: not well-formed XML: </Program> on line 2 closes no element"},
        {"page.xml", "<html><body>Opening hours</body></html>", 2,
         "not a program file: no program in it (its root element is <html>, not <Records>)"},
        // Other tools name the root differently: holding programs makes it one.
        {"other.xml", "<Programs><Program type=\"3\" check=\"1\"/></Programs>", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QLatin1String(c.name));
        if (!c.content.isNull())
            writeFile(QLatin1String(c.name), c.content);
        const auto r = dravikctl().run(
            {QStringLiteral("encode"), file, QStringLiteral("-o"), path(QStringLiteral("out.bin"))});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // On failure the whole of stderr must be exactly dravikctl:, the program path and the
        // reason on one line; other.xml checks only its exit code.
        if (c.exitCode != 0) {
            EXPECT_EQ(
                r.err.toStdString(),
                QStringLiteral("dravikctl: %1: %2\n").arg(file, QLatin1String(c.expected)).toStdString());
        }
    }
}

// An empty stream is a valid file that empties the sign: all three commands refuse it as Send does.
TEST_F(CliInputTest, NothingCheckedIsNothingToSend) {
    ProgramList list;
    list.createItem(ItemType::Time).check = false;
    const QString file = saveAs(QStringLiteral("unchecked.xml"), list);
    for (const char* command : {"encode", "render", "send"}) {
        SCOPED_TRACE(command);
        const auto r = dravikctl().run(line(command, file));
        EXPECT_EQ(r.exitCode, 1);
        // The end status message 0 comes first on a line of its own, then one line naming the file
        // and why nothing was sent.
        EXPECT_EQ(r.err, message(0) + QStringLiteral("\ndravikctl: %1: no item is checked, so there is "
                                                     "nothing to send\n")
                                          .arg(file));
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(output()));
    }
    EXPECT_TRUE(loggedFrames(0x00).isEmpty()) << "the card was opened";
}

// cron starts programs in the home folder: relative picture and animation paths must mean the
// program file's folder, for encode and for send, whatever the working directory.
TEST_F(CliInputTest, RelativePathsAreTakenFromTheProgramsFolder) {
    // The picture lies in signs/pics and the animation in signs, so the relative names stored in
    // menu.xml resolve only against signs, the program's folder.
    picture(QStringLiteral("signs/pics/red.bmp"), qRgb(255, 0, 0), QSize(100, 16));
    GifWriter gif(QSize(8, 8));
    QImage frame(8, 8, QImage::Format_RGB32);
    frame.fill(qRgb(0, 255, 0));
    gif.addFrame(frame);
    gif.addFrame(frame);
    writeFile(QStringLiteral("signs/anim.gif"), gif.data());
    ProgramList list;
    list.createItem(ItemType::Image, QStringLiteral("pics/red.bmp"));
    list.createItem(ItemType::Animation, QStringLiteral("anim.gif"));
    const QString file = saveAs(QStringLiteral("signs/menu.xml"), list);
    // An empty folder to run from, where neither relative name resolves.
    QDir().mkpath(path(QStringLiteral("elsewhere")));

    // The reference: the same items by absolute path, encoded in-process by the editor's encoder
    // with the geometry that --geometry 16x64:1 names (height 16, width 64, rgb 1).
    ProgramList absolute;
    absolute.createItem(ItemType::Image, path(QStringLiteral("signs/pics/red.bmp")));
    absolute.createItem(ItemType::Animation, path(QStringLiteral("signs/anim.gif")));
    const SendGeometry g{.rgb = 1, .height = 16, .width = 64};
    const auto expected = encodeHere(saveAs(QStringLiteral("absolute.xml"), absolute), g);
    // The reference must have exactly this length before anything is compared with it; otherwise
    // the comparisons below would prove nothing, so ASSERT stops the test.
    ASSERT_EQ(expected.size(), 10u + 2 * 256 + 10 + 2 * 256);

    struct Case {
        const char* from;
        QString program;
    };
    // Run once from elsewhere with the program's absolute path and once from signs with just
    // menu.xml; both must give the reference bytes.
    for (const Case& c : {Case{"elsewhere", file}, Case{"signs", QStringLiteral("menu.xml")}}) {
        SCOPED_TRACE(c.from);
        Dravikctl d = dravikctl();
        d.setWorkingDirectory(path(QLatin1String(c.from)));
        const auto r = d.run({QStringLiteral("encode"), c.program, QStringLiteral("-o"), output(),
                              QStringLiteral("--geometry"), QStringLiteral("16x64:1")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(bytesOf(output()), expected);
    }

    Dravikctl d = dravikctl();
    d.setWorkingDirectory(path(QStringLiteral("elsewhere")));
    // The simulated card describes the same screen as the reference geometry, and send is given no
    // --geometry.
    d.card(QStringLiteral("HEIGHT"), QStringLiteral("16"));
    d.card(QStringLiteral("WIDTH"), QStringLiteral("64"));
    d.card(QStringLiteral("RGB"), QStringLiteral("1"));
    const auto sent = d.run({QStringLiteral("send"), file});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    // The stream the simulated card stored, found from its state path, must equal the reference
    // byte for byte.
    EXPECT_EQ(bytesOf(QString::fromStdString(simulatedProgramPath(cardState().toStdString()))), expected);
}
