// `show` makes its items as the editor does: the same attributes, the rich text through the
// box's document, the writer and the reader. Each case builds the editor's program for the same
// items and compares the streams.
#include "CliFixture.h"

#include "GifWriter.h"

#include "app/AppSettings.h"
#include "program/ProgramList.h"
#include "richtext/RichTextDocument.h"
#include "richtext/RichTextWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace {

// The program the editor would hold: items made by the list, texts typed into the box with the
// panel's format and stored by its writer into the data folder.
class EditorProgram {
public:
    // The data folder must end with a separator, since item file names are appended to it.
    EditorProgram(QString dataFolder, CharFormat format)
        : dataFolder_(std::move(dataFolder)), format_(std::move(format)) {}

    // Mutable so a case can change the format first; each text takes the format as it stands when
    // text is called.
    CharFormat& format() { return format_; }
    ProgramList& list() { return list_; }

    // Creates a text item, types `typed` into a fresh QTextDocument in the current format, turns
    // the document back into rich text and writes it to the file the new item names in the data
    // folder. A failed save is recorded by EXPECT, and the item is still returned.
    ProgramItem& text(const QString& typed) {
        ProgramItem& item = list_.createItem(ItemType::Text);
        QTextDocument box;
        QTextCursor(&box).insertText(typed, RichTextDocument::toCharFormat(format_));
        const RichText stored = RichTextDocument::fromDocument(box);
        EXPECT_TRUE(RichTextWriter::save(stored, dataFolder_ + item.textDetail()->fileName));
        return item;
    }

private:
    QString dataFolder_;
    CharFormat format_;
    ProgramList list_;
};

// One show run, its args and stdin, and a builder that makes the equivalent program, given the
// test's folder for absolute paths.
struct ShowCase {
    const char* name;
    QStringList args; // after "show"
    QByteArray input; // standard input
    std::function<void(EditorProgram&, const QString& folder)> editor;
};

class CliShowTest : public CliFixture {
protected:
    // Appends the panel's last face, size and colour to the fixture's app.ini, so a show without
    // style options must use them.
    void SetUp() override {
        CliFixture::SetUp();
        // The face, size and colour the panel last used, as the editor keeps them.
        QFile ini(home() + QStringLiteral("/app.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\nfont=DejaVu Sans\nsize=2\ncolor=#00FF00\n");
    }
    // Reads the settings as the editor does; the height is (size + 9) * 20 twips, so the
    // configured size 2 gives 220.
    CharFormat configuredFormat() const {
        AppSettings settings;
        settings.loadSettings(home(), false);
        CharFormat f;
        f.faceName = settings.font;
        f.heightTwips = (settings.size + 9) * 20;
        f.color = settings.color;
        return f;
    }
};

// What --geometry 16x64:2 names: height 16, width 64, rgb 2.
const SendGeometry kScreen{.rgb = 2, .height = 16, .width = 64};

} // namespace

TEST_F(CliShowTest, GivesTheStreamOfTheEditorsProgramWithTheSameItems) {
    // A 20 x 12 yellow picture and a red-then-blue GIF under pics, both named relatively by the
    // last case.
    picture(QStringLiteral("pics/sun.bmp"), qRgb(255, 255, 0));
    const QString gif = path(QStringLiteral("pics/blink.gif"));
    GifWriter blink(QSize(8, 8));
    for (const QRgb colour : {qRgb(255, 0, 0), qRgb(0, 0, 255)}) {
        QImage frame(8, 8, QImage::Format_ARGB32);
        frame.fill(colour);
        blink.addFrame(frame);
    }
    ASSERT_TRUE(blink.save(gif));
    const ShowCase cases[] = {
        {"the configured look",
         {QStringLiteral("Back at 3")},
         {},
         [](EditorProgram& e, const QString&) { e.text(QStringLiteral("Back at 3")); }},
        {"effect by English name, speed, stay and border",
         {QStringLiteral("--effect"), QStringLiteral("continuous scroll-LEFT"), QStringLiteral("--speed"),
          QStringLiteral("5"), QStringLiteral("--hold"), QStringLiteral("3"), QStringLiteral("--border"),
          QStringLiteral("running"), QStringLiteral("--border-color"), QStringLiteral("4"),
          QStringLiteral("--border-speed"), QStringLiteral("6"), QStringLiteral("Queue: 12")},
         {},
         [](EditorProgram& e, const QString&) {
             // Speed 5, hold 3 and border speed 6 are stored one lower, as 4, 2 and 5; border
             // colour 4 stays 4; the effect continuous scroll-LEFT and the border running become 1
             // and 2.
             ProgramItem& i = e.text(QStringLiteral("Queue: 12"));
             i.effect = 1;
             i.speed = 4;
             i.stay = 2;
             i.border = 2;
             i.borderColor = 4;
             i.borderSpeed = 5;
         }},
        {"effect by number, face, size, colour name and styles",
         {QStringLiteral("--effect"), QStringLiteral("25"), QStringLiteral("--face"),
          QStringLiteral("liberation serif"), QStringLiteral("--size"), QStringLiteral("16"),
          QStringLiteral("--color"), QStringLiteral("cyan"), QStringLiteral("--bold"),
          QStringLiteral("--italic"), QStringLiteral("--underline"), QStringLiteral("Open")},
         {},
         [](EditorProgram& e, const QString&) {
             // The face typed in lower case is stored with the editor's capitalisation; size 16
             // becomes 16 * 20 = 320 twips.
             e.format().faceName = QStringLiteral("Liberation Serif");
             e.format().heightTwips = 320;
             // Colours are held with red in the low byte, so cyan, 00FFFF as RGB, is 0xFFFF00
             // here; effect 25 given by number is stored as it is.
             e.format().color = 0xFFFF00;
             e.format().bold = e.format().italic = e.format().underline = true;
             e.text(QStringLiteral("Open")).effect = 25;
         }},
        {"right to left, aligned right, offset, #RRGGBB",
         {QStringLiteral("--rtl"), QStringLiteral("--align"), QStringLiteral("right"),
          QStringLiteral("--y-offset"), QStringLiteral("-2"), QStringLiteral("--color"),
          QStringLiteral("#FF8000"), QString::fromUtf8("مرحبا")},
         {},
         [](EditorProgram& e, const QString&) {
             // #FF8000 with red in the low byte is 0x0080FF.
             e.format().color = 0x0080FF;
             // --rtl sets arabic to 1 and --align right sets align to 2; the offset given as -2 is
             // held as 7.
             TextDetail* d = e.text(QString::fromUtf8("مرحبا")).textDetail();
             d->arabic = 1;
             d->align = 2;
             d->yOffset = 7;
         }},
        {"lines of standard input among the texts",
         {QStringLiteral("first"), QStringLiteral("-"), QStringLiteral("last")},
         "two\r\n\n  \nthree\n",
         [](EditorProgram& e, const QString&) {
             // The input yields only two and three: the carriage return is dropped and the empty
             // and blank lines give no text; "-" puts them between first and last.
             for (const char* t : {"first", "two", "three", "last"})
                 e.text(QString::fromLatin1(t));
         }},
        {"a picture, an animation and a clock where they stand",
         {QStringLiteral("--effect"), QStringLiteral("Move up"), QStringLiteral("Hot"),
          QStringLiteral("--image"), QStringLiteral("pics/sun.bmp"), QStringLiteral("--clock"),
          QStringLiteral("--animation"), QStringLiteral("pics/blink.gif")},
         {},
         [](EditorProgram& e, const QString& folder) {
             // Move up is effect 5 and also lands on the picture after the text; the clock and the
             // animation keep the list's defaults.
             e.text(QStringLiteral("Hot")).effect = 5;
             e.list().createItem(ItemType::Image, folder + QStringLiteral("/pics/sun.bmp")).effect = 5;
             e.list().createItem(ItemType::Time);
             e.list().createItem(ItemType::Animation, folder + QStringLiteral("/pics/blink.gif"));
         }},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor program per case, so one case's changes to the format do not reach the
        // next.
        EditorProgram editor(home() + QStringLiteral("/data/"), configuredFormat());
        c.editor(editor, QDir::cleanPath(path({})));
        const QString file = saveAs(QStringLiteral("editor.xml"), editor.list());

        Dravikctl d = dravikctl();
        // show runs in the test folder, so its relative pics/ names reach the same files as the
        // builders' absolute paths.
        d.setWorkingDirectory(path({}));
        d.setInput(c.input);
        // Listed after the editor has saved its texts, so any new entry afterwards could only come
        // from show.
        const QStringList before = QDir(home() + QStringLiteral("/data")).entryList(QDir::Files);
        const auto r = d.run(QStringList{QStringLiteral("show"), QStringLiteral("-o"), QStringLiteral("-"),
                                         QStringLiteral("--geometry"), QStringLiteral("16x64:2")} +
                             c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(std::vector<std::uint8_t>(r.outBytes.begin(), r.outBytes.end()), encodeHere(file, kScreen));
        // Nothing of show's lands in the user's folder.
        EXPECT_EQ(QDir(home() + QStringLiteral("/data")).entryList(QDir::Files), before);
    }
}

// "Back at 3" on the second of two signs, in one command, and what --json says about it.
TEST_F(CliShowTest, SendsToTheChosenSignAndReportsAsJson) {
    Dravikctl d = dravikctl();
    // Two simulated cards with serials A1 and B2; --device 2 must pick the second.
    d.card(QStringLiteral("RGB"), QStringLiteral("2"));
    d.card(QStringLiteral("CARDS"), QStringLiteral("2"));
    d.card(QStringLiteral("SERIALS"), QStringLiteral("A1,B2"));
    const auto r = d.run({QStringLiteral("--device"), QStringLiteral("2"), QStringLiteral("--json"),
                          QStringLiteral("show"), QStringLiteral("Back at 3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // The same dravikctl writes the stream to stdout instead of to a card, giving the bytes the
    // second sign must hold.
    const auto expected =
        d.run({QStringLiteral("show"), QStringLiteral("-o"), QStringLiteral("-"),
               QStringLiteral("--geometry"), QStringLiteral("16x64:2"), QStringLiteral("Back at 3")});
    ASSERT_EQ(expected.exitCode, 0) << expected.err.toStdString();
    // The second card keeps its state at the state path with -2 appended, and the program it
    // received beside it with .program added.
    const std::string second = cardState().toStdString() + "-2";
    EXPECT_EQ(bytesOf(QString::fromStdString(second + ".program")),
              std::vector<std::uint8_t>(expected.outBytes.begin(), expected.outBytes.end()));
    EXPECT_FALSE(QFile::exists(cardState() + QStringLiteral(".program"))) << "the first sign got it too";

    const QJsonObject json = QJsonDocument::fromJson(r.outBytes).object();
    EXPECT_EQ(json.value("command").toString(), QStringLiteral("show"));
    EXPECT_EQ(json.value("status").toString(), QStringLiteral("ok"));
    EXPECT_EQ(json.value("message").toString(), message(4));
    EXPECT_EQ(json.value("bytes").toInteger(), expected.outBytes.size());
    // Blocks are the byte count divided by 54, rounded up: 100 bytes give (100 + 53) / 54 = 2.
    EXPECT_EQ(json.value("blocks").toInteger(), (expected.outBytes.size() + 53) / 54);
    EXPECT_EQ(json.value("screen").toObject().value("width").toInt(), 64);
    EXPECT_EQ(json.value("card").toObject().value("serial").toString(), QStringLiteral("B2"));
    EXPECT_TRUE(json.value("warnings").toArray().isEmpty());
    EXPECT_EQ(r.out.count(u'\n'), 1) << "one line of JSON and nothing else";
}

TEST_F(CliShowTest, RefusesBadOptionsAndFilesWithOneLine) {
    writeFile(QStringLiteral("notapicture.bmp"), "hello");
    struct Bad {
        QStringList args;
        const char* named; // in the one line on stderr
    };
    // Each argument list is refused with exit 2, its one stderr line naming the option value or
    // file at fault; --geometry needs its :rgb part, and -o and --render together are refused.
    const Bad cases[] = {
        {{QStringLiteral("--effect"), QStringLiteral("wipe sideways"), QStringLiteral("x")},
         "--effect wipe sideways"},
        {{QStringLiteral("--effect"), QStringLiteral("28"), QStringLiteral("x")}, "--effect 28"},
        {{QStringLiteral("--speed"), QStringLiteral("7"), QStringLiteral("x")}, "--speed 7"},
        {{QStringLiteral("--size"), QStringLiteral("8"), QStringLiteral("x")}, "--size 8"},
        {{QStringLiteral("--color"), QStringLiteral("pink"), QStringLiteral("x")}, "--color pink"},
        {{QStringLiteral("--border-color"), QStringLiteral("gold"), QStringLiteral("x")},
         "--border-color gold"},
        {{QStringLiteral("--align"), QStringLiteral("middle"), QStringLiteral("x")}, "--align middle"},
        {{QStringLiteral("--face"), QStringLiteral("No Such Face 9"), QStringLiteral("x")}, "No Such Face 9"},
        {{QStringLiteral("--image"), QStringLiteral("missing.bmp")}, "missing.bmp"},
        {{QStringLiteral("--image"), QStringLiteral("notapicture.bmp")}, "notapicture.bmp"},
        {{QStringLiteral("--animation"), QStringLiteral("notapicture.bmp")}, "notapicture.bmp"},
        {{}, "show needs a text"},
        {{QStringLiteral("-")}, "standard input holds no line"},
        {{QStringLiteral("-"), QStringLiteral("-")}, "standard input once"},
        {{QStringLiteral("--geometry"), QStringLiteral("16x64"), QStringLiteral("x")}, "--geometry"},
        {{QStringLiteral("-o"), QStringLiteral("a.bin"), QStringLiteral("--render"), QStringLiteral("a.png"),
          QStringLiteral("x")},
         "not both"},
        {{QStringLiteral("--bold=yes"), QStringLiteral("x")}, "takes no value"},
    };
    // One dravikctl for every case, run in the test folder so the relative file names resolve
    // there.
    Dravikctl d = dravikctl();
    d.setWorkingDirectory(path({}));
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const auto r = d.run(QStringList{QStringLiteral("show")} + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.named))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(cardState() + QStringLiteral(".program")))
        << "a refused show reached the card";
}

TEST_F(CliShowTest, RendersThePagesInsteadOfSending) {
    const QString png = path(QStringLiteral("show.png"));
    const auto r =
        dravikctl().run({QStringLiteral("show"), QStringLiteral("--render"), png, QStringLiteral("--scale"),
                         QStringLiteral("2"), QStringLiteral("Hello"), QStringLiteral("--clock")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("2 records"))) << r.out.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    // An empty log for command code 0x00 is taken to mean the card was never opened.
    EXPECT_TRUE(loggedFrames(0x00).isEmpty()) << "render talked to the card";
}
