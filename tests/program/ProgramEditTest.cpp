// Every edit of a program is one step of its undo history: Undo gives back the program exactly as
// it would be stored before the edit, Redo exactly as after, rich text included.
#include "program/ProgramDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The document's clock is fixed to this moment, so anything the list derives from its clock is the
// same on every run.
const QDateTime kMoment(QDate(2026, 1, 2), QTime(3, 4, 5, 60));
const QByteArray kHello = R"({\rtf1 Hello\par})";
const QByteArray kWorld = R"({\rtf1 World\par})";

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A missing or unreadable file reads as "<missing>", which no expected content equals, so the
// comparison fails instead of the test stopping.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A program on disk: a text whose rich text is in data/, an image, a clock.
class ProgramEditTest : public ::testing::Test {
protected:
    // Fatal ASSERTs cannot be used in a constructor, so setup failures are reported with EXPECT
    // and the test goes on.
    ProgramEditTest() {
        QDir(dir.path()).mkdir(QStringLiteral("data"));
        data = dir.filePath(QStringLiteral("data"));
        path = dir.filePath(QStringLiteral("p.xml"));
        EXPECT_TRUE(write(data + QStringLiteral("/hello.rtf"), kHello));
        EXPECT_TRUE(write(path, R"(<?xml version="1.0" encoding="UTF-8"?><Records>
<Program type="0" name="greeting" check="1" effect="0" speed="1" stay="0" border="0" borderColor="0" borderSpeed="2">
<fileName>hello.rtf</fileName>
<align>0</align>
<yOffset>9</yOffset>
<arabic>0</arabic>
</Program>
<Program type="1" name="logo" check="1" effect="3" speed="1" stay="0" border="0" borderColor="0" borderSpeed="3">
<fileName>/pictures/logo.bmp</fileName>
</Program>
<Program type="3" name="clock" check="0" effect="0" speed="0" stay="0" border="0" borderColor="0" borderSpeed="0">
<dateDelay>1</dateDelay>
<timeDelay>2</timeDelay>
</Program>
</Records>
)"));
        document.items().setDataFolder(data);
        document.items().setClock([] { return kMoment; });
        EXPECT_EQ(document.open(path).refusal, ProgramFileRead::Refusal::None);
    }

    // The program file's bytes, then each text item's file name and the bytes its file would hold.
    QByteArray storedForm() const {
        // The program bytes hold only each text's file name, so the name and the text it would be
        // stored with are appended per text item, with "<unreadable>" where no text can be had.
        QByteArray form = programBytes(document.items());
        for (int row = 0; row < document.rowCount(); ++row) {
            if (const TextDetail* text = document.item(row).textDetail())
                form += "\n" + text->fileName.toUtf8() + ": " + document.textOf(row).value_or("<unreadable>");
        }
        return form;
    }

    // Returns a copy of the item at row with the change applied, ready for changeItem; the
    // document itself is not touched.
    ProgramItem changed(int row, const std::function<void(ProgramItem&)>& change) const {
        ProgramItem item = document.item(row);
        change(item);
        return item;
    }

    QTemporaryDir dir;
    QString data;
    QString path;
    ProgramDocument document;
};

TEST_F(ProgramEditTest, EveryEditIsOneStepThatUndoAndRedoGiveBackByteForByte) {
    // A new text item whose rich text, kWorld, exists only in memory until a save.
    const auto newText = [this] {
        ProgramItem item = document.items().newItem(ItemType::Text);
        item.textDetail()->unstoredRtf = kWorld;
        return item;
    };
    struct Case {
        const char* name;
        std::function<void(ProgramDocument&)> edit;
        // Setup that runs before the stack is marked clean, so it is not part of the step under
        // test; by default it does nothing.
        std::function<void(ProgramDocument&)> before = [](ProgramDocument&) {};
    };
    const Case cases[] = {
        {"add at the end", [&](ProgramDocument& d) { d.insertItems(d.rowCount(), {newText()}); }},
        {"paste two in the middle",
         [&](ProgramDocument& d) {
             // Two items inserted at row 1 in one call must still be a single step.
             d.insertItems(1, {newText(), d.items().newItem(ItemType::Image, QStringLiteral("/p/a.bmp"))});
         }},
        {"delete the text read from its file", [](ProgramDocument& d) { d.removeItems(0); }},
        {"delete an edited text", [](ProgramDocument& d) { d.removeItems(0); },
         [](ProgramDocument& d) { d.changeText(0, kWorld); }},
        {"delete the last two", [](ProgramDocument& d) { d.removeItems(1, 2); }},
        {"move down", [](ProgramDocument& d) { d.moveItem(0, 1); }},
        {"move the last to the top", [](ProgramDocument& d) { d.moveItem(2, 0); }},
        {"rename", [](ProgramDocument& d) { EXPECT_TRUE(d.renameItem(1, QStringLiteral("brand <&>"))); }},
        {"untick", [](ProgramDocument& d) { d.setCheck(0, false); }},
        {"tick", [](ProgramDocument& d) { d.setCheck(2, true); }},
        {"untick all", [](ProgramDocument& d) { d.setAllChecks(false); }},
        {"tick all", [](ProgramDocument& d) { d.setAllChecks(true); }},
        {"a list of the text",
         [&](ProgramDocument& d) {
             // Two fields changed in one changeItem call: one step, not two.
             d.changeItem(0, changed(0, [](ProgramItem& i) {
                              i.effect = 5;
                              i.textDetail()->yOffset = 3;
                          }));
         }},
        {"a list of the clock",
         [&](ProgramDocument& d) {
             d.changeItem(2, changed(2, [](ProgramItem& i) { i.timeDetail()->timeDelay = 7; }));
         }},
        {"a picture file chosen",
         [&](ProgramDocument& d) {
             d.changeItem(1,
                          changed(1, [](ProgramItem& i) { *i.fileName() = QStringLiteral("/p/other.bmp"); }));
         }},
        {"the text typed", [](ProgramDocument& d) { d.changeText(0, kWorld); }},
        {"a typing burst",
         [](ProgramDocument& d) {
             // Three changeText calls with the same burst number 1 must merge into one step.
             d.changeText(0, R"({\rtf1 W\par})", 1);
             d.changeText(0, R"({\rtf1 Wo\par})", 1);
             d.changeText(0, kWorld, 1);
         }},
    };
    // The one document is reused across cases; each case reopens p.xml so it starts from the file
    // as written, whatever the case before left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(document.open(path).refusal, ProgramFileRead::Refusal::None);
        c.before(document);
        // Marking clean here makes cleanIndex the point the one-step check counts from, and lets
        // isModified fall back to false after the undo.
        document.undoStack()->setClean();
        const QByteArray before = storedForm();
        // Stack size before the edit; after the undo and redo the stack must hold at least this
        // many steps.
        const int steps = document.undoStack()->count();
        c.edit(document);
        const QByteArray after = storedForm();

        EXPECT_NE(after, before);
        // count minus cleanIndex is the number of steps pushed since setClean, which must be
        // exactly one.
        EXPECT_EQ(document.undoStack()->count() - document.undoStack()->cleanIndex(), 1) << "one step";
        EXPECT_TRUE(document.isModified());
        document.undoStack()->undo();
        EXPECT_EQ(storedForm(), before);
        EXPECT_FALSE(document.isModified());
        document.undoStack()->redo();
        EXPECT_EQ(storedForm(), after);
        EXPECT_GE(document.undoStack()->count(), steps);
        // Checked for every case, including those that retype or delete the text read from
        // hello.rtf.
        EXPECT_EQ(read(data + QStringLiteral("/hello.rtf")), kHello) << "nothing is written before a save";
    }
}

// Each call leaves the program as it was: the same item, a check already set, the text already
// held, a name of white space only, which renameItem refuses, a move onto itself, and a delete
// past the last of three rows; none may push a step.
TEST_F(ProgramEditTest, ChangesThatChangeNothingAreNoStep) {
    document.changeItem(0, document.item(0));
    document.setCheck(0, true);
    document.changeText(0, kHello);
    EXPECT_FALSE(document.renameItem(0, QStringLiteral(" \t")));
    document.moveItem(0, 0);
    document.removeItems(5);
    EXPECT_EQ(document.undoStack()->count(), 0);
    EXPECT_FALSE(document.isModified());

    // Typed, then taken back within the burst: no step is left.
    document.changeText(0, kWorld, 3);
    // Going back to the text the item had before the burst, within the same burst number 3, takes
    // the merged step away again.
    document.changeText(0, kHello, 3);
    EXPECT_EQ(document.undoStack()->count(), 0);
    EXPECT_FALSE(document.isModified());
}

// Texts a and ab share burst 1 and merge into one step, abc is burst 2 and a step of its own, and
// the two burst-0 changes stay apart, so 1 + 1 + 2 = 4 steps.
TEST_F(ProgramEditTest, BurstsJoinOnlyOnTheSameItemAndBurst) {
    document.changeText(0, R"({\rtf1 a\par})", 1);
    document.changeText(0, R"({\rtf1 ab\par})", 1);
    document.changeText(0, R"({\rtf1 abc\par})", 2);
    document.changeText(0, R"({\rtf1 abcd\par})", 0);
    document.changeText(0, R"({\rtf1 abcde\par})", 0);
    EXPECT_EQ(document.undoStack()->count(), 4);
}

// The save writes the typed text; Undo must still give back the text the file held before.
TEST_F(ProgramEditTest, UndoAfterASaveBringsBackTheTextTheFileHeldBefore) {
    const QString hello = data + QStringLiteral("/hello.rtf");
    document.changeItem(0, changed(0, [](ProgramItem& i) { i.effect = 4; }));
    document.changeText(0, kWorld);
    ASSERT_TRUE(document.save(path));
    EXPECT_EQ(read(hello), kWorld);
    EXPECT_FALSE(document.isModified());

    document.undoStack()->undo(); // the text
    document.undoStack()->undo(); // the effect: the text stays
    EXPECT_EQ(document.textOf(0), kHello);
    // The save is the stack's clean point, so stepping back before it makes the document modified
    // again.
    EXPECT_TRUE(document.isModified());
    ASSERT_TRUE(document.save(path));
    // The second save writes kHello back over the kWorld the first save left in hello.rtf.
    EXPECT_EQ(read(hello), kHello);
}

// Undo brings a deleted text back with its text, whatever its file went through meanwhile.
TEST_F(ProgramEditTest, UndoOfADeleteBringsTheTextBack) {
    const QString hello = data + QStringLiteral("/hello.rtf");
    document.removeItems(0);
    EXPECT_TRUE(QFileInfo::exists(hello)) << "not before the program is stored";
    ASSERT_TRUE(document.save(path));
    // The file is removed by hand after the save, so the undo cannot count on it to get the text
    // back.
    QFile::remove(hello);

    document.undoStack()->undo();
    EXPECT_EQ(document.item(0).name, QStringLiteral("greeting"));
    EXPECT_EQ(document.textOf(0), kHello);
    // Saving the restored item writes its text to hello.rtf again.
    ASSERT_TRUE(document.save(path));
    EXPECT_EQ(read(hello), kHello);
}

TEST_F(ProgramEditTest, AnUnchangedTextKeepsItsFileAndItsTime) {
    const QString hello = data + QStringLiteral("/hello.rtf");
    const QDateTime time = QFileInfo(hello).lastModified();
    QThread::msleep(20); // a rewrite would show as a later time
    // Typing and undoing leaves the text as it was read; the save that follows, caused by a change
    // to another item, must not rewrite hello.rtf.
    document.changeText(0, kWorld);
    document.undoStack()->undo();
    document.changeItem(1, changed(1, [](ProgramItem& i) { i.effect = 9; }));
    ASSERT_TRUE(document.save(path));
    EXPECT_EQ(read(hello), kHello);
    EXPECT_EQ(QFileInfo(hello).lastModified(), time);
}

TEST_F(ProgramEditTest, ASaveThatCannotWriteATextWritesNothingAndKeepsTheEdit) {
    // A new text item whose file name leads out of the data folder, so the save has no place to
    // write its text.
    document.insertItems(3, {[this] {
                             ProgramItem item = document.items().newItem(ItemType::Text);
                             item.textDetail()->fileName = QStringLiteral("../escape.rtf");
                             item.textDetail()->unstoredRtf = kWorld;
                             return item;
                         }()});
    const QByteArray file = read(path);
    QString reason;
    EXPECT_FALSE(document.save(path, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // p.xml still holds its bytes from before the save attempt, and the edit stays pending with
    // its text in memory.
    EXPECT_EQ(read(path), file);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.textOf(3), kWorld);
}

// A copy's texts are its own: the original's files stay as they are, and nothing of the copy
// reaches them through the history.
TEST_F(ProgramEditTest, ACopyWritesItsOwnTextsAndStartsANewHistory) {
    document.changeText(0, kWorld);
    const QString copy = dir.filePath(QStringLiteral("copy.xml"));
    ASSERT_TRUE(document.saveCopy(copy));
    const QString name = document.item(0).textDetail()->fileName;
    EXPECT_NE(name, QStringLiteral("hello.rtf"));
    EXPECT_EQ(read(data + u'/' + name), kWorld);
    EXPECT_EQ(read(data + QStringLiteral("/hello.rtf")), kHello);
    // The history is dropped with the copy, so no undo can reach back to the original's files, and
    // the document now stands for copy.xml.
    EXPECT_FALSE(document.undoStack()->canUndo());
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.path(), copy);
}

} // namespace
