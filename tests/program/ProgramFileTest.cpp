/*
 * Tests reading and writing program files through saveProgram, loadProgram and readProgramFile,
 * with a ProgramList whose clock is fixed so a new text item gets a known data file name. Written
 * files are compared byte for byte: an XML declaration with no BOM, CR LF after each line, and one
 * Program element per item with its attributes in a set order and children by type. Reading is
 * tried on hand-edited, sparse and foreign files and on unknown types, and relative picture paths
 * are joined to the program file's folder by resolveItemPath. Out-of-range values and unsafe text
 * file names are kept as read, so loading and saving repeats the file exactly.
 */
#include "program/ProgramFile.h"
#include "program/DataFileName.h"
#include "program/ItemName.h"
#include "program/ProgramList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// An unreadable file gives "<unreadable>", which no expected content matches.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// An ASSERT failure in this void helper ends only the helper, not the test that calls it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Joins lines, each ended by CR LF, as the program file is laid out.
QByteArray crlfLines(std::initializer_list<QByteArray> lines) {
    QByteArray out;
    for (const QByteArray& line : lines) {
        // Every line, the last one included, ends with CR LF, as saveProgram writes the file.
        out += line + "\r\n";
    }
    return out;
}

QString fixture(const char* name) {
    return QStringLiteral(DRAVIK_FIXTURES_DIR "/program/") + QLatin1String(name);
}

class ProgramFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    const ProgramItem& at(std::size_t i) const { return list.items().at(i); }

    QTemporaryDir dir;
    // Fixed clock 2026-12-14 09:37:01.250; the expected name of the first new text file,
    // 26121409370125.rtf, lines up with it as two digits each of year, month, day, hour, minute,
    // second and hundredths.
    ProgramList list{[] { return QDateTime(QDate(2026, 12, 14), QTime(9, 37, 1, 250)); }};
};

// A new text item is expected with name Text1, speed 1, yOffset 9 and borderSpeed 2; a new image
// with Image1, borderSpeed 3 and only its file name as a child.
TEST_F(ProgramFileTest, TextAndImageProgramIsWrittenAsElevenLines) {
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Image, QStringLiteral("/home/ann/pics/logo.bmp"));
    ASSERT_TRUE(saveProgram(path("p.xml"), list));

    const QByteArray expected = crlfLines({
        kDeclaration + "<Records>",
        R"(<Program type="0" name="Text1" check="1" effect="0" speed="1" stay="0" border="0" borderColor="0" borderSpeed="2">)",
        "<fileName>26121409370125.rtf</fileName>",
        "<align>0</align>",
        "<yOffset>9</yOffset>",
        "<arabic>0</arabic>",
        "</Program>",
        R"(<Program type="1" name="Image1" check="1" effect="0" speed="1" stay="0" border="0" borderColor="0" borderSpeed="3">)",
        "<fileName>/home/ann/pics/logo.bmp</fileName>",
        "</Program>",
        "</Records>",
    });
    EXPECT_EQ(readAll(path("p.xml")), expected);
}

TEST_F(ProgramFileTest, EmptyProgramIsTheDeclarationAndAnEmptyRoot) {
    ASSERT_TRUE(saveProgram(path("empty.xml"), list));
    // A list with no items writes a self-closed root, and that file loads back as an empty list.
    EXPECT_EQ(readAll(path("empty.xml")), kDeclaration + "<Records/>\r\n");

    EXPECT_TRUE(loadProgram(path("empty.xml"), list));
    EXPECT_EQ(list.itemCount(), 0);
}

TEST_F(ProgramFileTest, MissingOrUnwritableFilesGiveNothing) {
    // A missing file fails the load and leaves the list empty.
    EXPECT_FALSE(loadProgram(path("absent.xml"), list));
    EXPECT_EQ(list.begin(), list.end());

    list.createItem(ItemType::Time);
    // A save into a folder that does not exist fails instead of creating it.
    EXPECT_FALSE(saveProgram(path("no/such/folder/p.xml"), list));
}

TEST_F(ProgramFileTest, NamesAndPathsAreEscapedAndReadBackUnchanged) {
    const QString name = QStringLiteral(R"(a<b & "c" 'd' > é€😀)");
    const QString bmp = QStringLiteral(R"(/p/R&D <"x"> 'y'/Bild ü.bmp)");
    // createItem returns the new item by reference, so the name is set on the item the list holds.
    list.createItem(ItemType::Image, bmp).name = name;
    ASSERT_TRUE(saveProgram(path("esc.xml"), list));

    const QByteArray bytes = readAll(path("esc.xml"));
    // Attribute values escape all five of < & " ' >, while non-ASCII characters go out as UTF-8,
    // not as references.
    EXPECT_TRUE(bytes.contains(
        QStringLiteral(R"(name="a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt; é€😀" check)").toUtf8()));
    // Element text escapes only & < >, leaving both kinds of quote as they are.
    EXPECT_TRUE(bytes.contains(
        QStringLiteral(R"(<fileName>/p/R&amp;D &lt;"x"&gt; 'y'/Bild ü.bmp</fileName>)").toUtf8()));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));

    ProgramList loaded;
    loadProgram(path("esc.xml"), loaded);
    ASSERT_EQ(loaded.itemCount(), 1);
    EXPECT_EQ(loaded.items().at(0).name, name);
    EXPECT_EQ(*loaded.items().at(0).fileName(), bmp);
}

TEST_F(ProgramFileTest, ARenamedItemIsWrittenUnderItsNewName) {
    list.createItem(ItemType::Text);
    list.createItem(ItemType::Time);
    ProgramItem renamed = at(1);
    // tidy is expected to trim the outer spaces and turn the line break into one space, giving
    // Café & "Bar" open.
    renamed.name = ItemName::tidy(QStringLiteral(" Café & \"Bar\"\nopen "));
    list.replaceItem(1, renamed);
    ASSERT_TRUE(saveProgram(path("renamed.xml"), list));

    EXPECT_TRUE(
        readAll(path("renamed.xml"))
            .contains(QStringLiteral(R"(<Program type="3" name="Café &amp; &quot;Bar&quot; open" check="1")")
                          .toUtf8()));
    ProgramList loaded;
    loadProgram(path("renamed.xml"), loaded);
    ASSERT_EQ(loaded.itemCount(), 2);
    EXPECT_EQ(loaded.items().at(0).name, at(0).name);
    EXPECT_EQ(loaded.items().at(1).name, QStringLiteral(R"(Café & "Bar" open)"));
}

// A hand-edited file is not always well-formed: a bare ampersand, or one that looks like a
// reference, is read as the text it is, never turned into other text.
TEST_F(ProgramFileTest, HandEditedNamesAreReadAsWritten) {
    struct Case {
        const char* attribute;
        const char* name;
    };
    // A bare ampersand, an "&D;" shaped like a reference to an undefined entity, a single-quoted
    // value with double quotes inside, and a proper &amp;; only the last is turned into other
    // text.
    for (const Case& c : {Case{R"(name="Sale & more")", "Sale & more"}, Case{R"(name="R&D; x")", "R&D; x"},
                          Case{R"(name='Sale & "more"')", R"(Sale & "more")"},
                          Case{R"(name="Sale &amp; more")", "Sale & more"}}) {
        writeAll(path("hand.xml"), kDeclaration + "<Records>\r\n<Program type=\"3\" " + c.attribute +
                                       " check=\"1\"><dateDelay>2</dateDelay></Program>\r\n</Records>\r\n");
        // readProgramFile returns the items with a refusal code instead of filling a list.
        const ProgramFileRead read = readProgramFile(path("hand.xml"));
        ASSERT_EQ(read.refusal, ProgramFileRead::Refusal::None) << c.attribute;
        ASSERT_EQ(read.items.size(), 1u) << c.attribute;
        EXPECT_EQ(read.items.front().name, QString::fromUtf8(c.name)) << c.attribute;
        EXPECT_EQ(read.items.front().check, true) << c.attribute;
    }
}

// A file in the program's own form comes back byte for byte, whatever its values: out-of-range
// numbers, an animation's stay of 6, unchecked items and a rich-text name that is no plain file name.
TEST_F(ProgramFileTest, OwnFormatSurvivesLoadAndSaveUnchanged) {
    const QByteArray original = crlfLines({
        kDeclaration + "<Records>",
        R"(<Program type="0" name="T" check="0" effect="27" speed="5" stay="5" border="3" borderColor="6" borderSpeed="5">)",
        "<fileName>../../app.ini</fileName>",
        "<align>2</align>",
        "<yOffset>18</yOffset>",
        "<arabic>1</arabic>",
        "</Program>",
        R"(<Program type="2" name="A" check="1" effect="0" speed="0" stay="6" border="0" borderColor="0" borderSpeed="0">)",
        "<fileName>/g/a.gif</fileName>",
        "</Program>",
        R"(<Program type="3" name="C" check="1" effect="-4" speed="40" stay="0" border="0" borderColor="9" borderSpeed="0">)",
        "<dateDelay>9</dateDelay>",
        "<timeDelay>7</timeDelay>",
        "</Program>",
        "</Records>",
    });
    writeAll(path("in.xml"), original);
    ASSERT_TRUE(loadProgram(path("in.xml"), list));

    ASSERT_EQ(list.itemCount(), 3);
    const QString unsafe = at(0).textDetail()->fileName;
    EXPECT_EQ(unsafe, QStringLiteral("../../app.ini"));
    // The name is kept as text, yet dataFilePath gives no path for it inside the folder.
    EXPECT_EQ(dataFilePath(dir.path(), unsafe), std::nullopt);
    EXPECT_FALSE(at(0).check);
    EXPECT_EQ(at(1).stay, 6);
    EXPECT_EQ(at(2).effect, -4);
    EXPECT_EQ(at(2).timeDetail()->dateDelay, 9);
    EXPECT_EQ(at(2).timeDetail()->timeDelay, 7);

    ASSERT_TRUE(saveProgram(path("out.xml"), list));
    // Byte-for-byte equality also shows that attribute order, number formatting and line endings
    // are reproduced.
    EXPECT_EQ(readAll(path("out.xml")), original);
}

TEST_F(ProgramFileTest, MissingAttributesAndChildrenReadAsZeroOrEmpty) {
    loadProgram(fixture("sparse.xml"), list);
    ASSERT_EQ(list.itemCount(), 3);

    const ProgramItem& text = at(0);
    EXPECT_EQ(text.name, QString());
    EXPECT_FALSE(text.check);
    EXPECT_EQ(text.effect, 12);
    EXPECT_EQ(text.speed, -3);
    EXPECT_EQ(text.stay, 0);
    EXPECT_EQ(text.textDetail()->fileName, QString());
    EXPECT_EQ(text.textDetail()->align, 0);
    EXPECT_EQ(text.textDetail()->yOffset, 4) << "later children are still found after a missing one";
    EXPECT_EQ(text.textDetail()->arabic, 1);

    EXPECT_EQ(at(1).type(), ItemType::Image);
    EXPECT_TRUE(at(1).check) << "any number but 0 checks the item";
    EXPECT_EQ(*at(1).fileName(), QString());

    EXPECT_EQ(at(2).type(), ItemType::Text) << "a missing type reads as 0";
    EXPECT_EQ(at(2).textDetail()->yOffset, 0);
    // The counts follow the types read: items 0 and 2 are texts, item 1 an image.
    EXPECT_EQ(list.textCount(), 2);
    EXPECT_EQ(list.imageCount(), 1);
}

TEST_F(ProgramFileTest, FileFromAnotherToolLoadsWhateverTheRootAndLayout) {
    loadProgram(fixture("other_tool.xml"), list);
    ASSERT_EQ(list.itemCount(), 2);

    EXPECT_EQ(at(0).type(), ItemType::Time);
    EXPECT_EQ(at(0).name, QStringLiteral("Hora & fecha"));
    EXPECT_EQ(at(0).borderSpeed, 4);
    // Children are searched in the file's order, each after the one found before it.
    EXPECT_EQ(at(0).timeDetail()->dateDelay, 9);
    EXPECT_EQ(at(0).timeDetail()->timeDelay, 0);

    EXPECT_EQ(at(1).type(), ItemType::Animation);
    EXPECT_EQ(at(1).name, QStringLiteral("Intro ‑ días"));
    EXPECT_EQ(at(1).stay, 6);
    EXPECT_EQ(*at(1).fileName(), QStringLiteral("/media/intro & more.gif"));
}

TEST_F(ProgramFileTest, ProgramsOfUnknownTypeAreSkipped) {
    // Unknown types are dropped without leaving a gap: the kept items keep their order, and the
    // per-type counts add up to the number kept.
    loadProgram(fixture("bad_types.xml"), list);
    QStringList names;
    for (const ProgramItem& item : list) {
        names << item.name;
    }
    EXPECT_EQ(names, QStringList({"first", "clock", "anim"}));
    EXPECT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.textCount() + list.imageCount() + list.animationCount() + list.timeCount(), 3);
    EXPECT_EQ(at(1).timeDetail()->dateDelay, 2);
    EXPECT_EQ(at(1).timeDetail()->timeDelay, 5);
    EXPECT_EQ(at(2).type(), ItemType::Animation);
}

} // namespace

// Picture and animation paths written relative mean the program file's folder, wherever the
// program is run from (cron starts in the home folder); saving writes them back as they were.
TEST_F(ProgramFileTest, RelativePicturePathsAreTakenFromTheProgramsFolder) {
    // The program lies in a subfolder, so its own folder differs from the temporary folder that
    // holds it.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("signs")));
    const QByteArray original = crlfLines({
        kDeclaration + "<Records>",
        R"(<Program type="1" name="logo" check="1" effect="0" speed="1" stay="0" border="0" borderColor="0" borderSpeed="3">)",
        "<fileName>pics/logo.bmp</fileName>",
        "</Program>",
        "</Records>",
    });
    writeAll(path("signs/menu.xml"), original);
    ASSERT_TRUE(loadProgram(path("signs/menu.xml"), list));
    // fileFolder is the folder of the loaded file, while the stored path stays relative.
    EXPECT_EQ(list.fileFolder(), path("signs"));
    EXPECT_EQ(*at(0).fileName(), QStringLiteral("pics/logo.bmp"));
    // Saved under another name in the same folder, the relative path is written back unchanged.
    ASSERT_TRUE(saveProgram(path("signs/again.xml"), list));
    EXPECT_EQ(readAll(path("signs/again.xml")), original);
    list.clear();
    EXPECT_EQ(list.fileFolder(), QString()) << "a cleared list belongs to no file";

    struct Case {
        const char* folder;
        const char* stored;
        const char* resolved;
    };
    // resolveItemPath joins a relative path to the folder without folding "..", keeps an absolute
    // path as it is, leaves an empty path empty, and with no folder returns the path unchanged.
    const Case cases[] = {
        {"/srv/signs", "pics/logo.bmp", "/srv/signs/pics/logo.bmp"},
        {"/srv/signs", "../logo.bmp", "/srv/signs/../logo.bmp"},
        {"/srv/signs", "/opt/pics/logo.bmp", "/opt/pics/logo.bmp"},
        {"/srv/signs", "", ""},
        {"", "pics/logo.bmp", "pics/logo.bmp"}, // a program without a file: as the editor always did
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(resolveItemPath(QLatin1String(c.folder), QLatin1String(c.stored)),
                  QLatin1String(c.resolved));
    }
}
