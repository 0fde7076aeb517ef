// When the program is stored without asking before it is closed or replaced, and when the person
// must be asked because its file holds what the program does not.
#include "program/SaveDecision.h"
#include "program/ProgramDocument.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Step = SaveDecision::Step;

// A single time item of type 3, which a ProgramDocument opens without refusal.
const QByteArray kProgram = R"(<?xml version="1.0" encoding="UTF-8"?><Records>
<Program type="3" name="clock" check="1"><dateDelay>2</dateDelay><timeDelay>5</timeDelay></Program>
</Records>
)";
// The same clock plus a Program of type 9 holding an element the document does not read; opening
// counts it as one unread element, as the second test checks.
const QByteArray kUnknownType = R"(<?xml version="1.0" encoding="UTF-8"?><Records>
<Program type="3" name="clock" check="1"><dateDelay>2</dateDelay><timeDelay>5</timeDelay></Program>
<Program type="9" name="from a later version" check="1"><ticker>x</ticker></Program>
</Records>
)";

// Returns false if the file won't open or if fewer bytes are written than given.
bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(SaveDecision, StoresWithoutAskingUnlessTheFileHoldsWhatTheProgramDoesNot) {
    struct Case {
        const char* name;
        QByteArray file; // what the program file holds when it is opened; empty: New
        std::function<void(ProgramDocument&, const QString& path)> then;
        bool toOwnFile;
        Step expected;
    };
    const auto edit = [](ProgramDocument& d, const QString&) { d.items().createItem(ItemType::Time); };
    const auto nothing = [](ProgramDocument&, const QString&) {};
    // Writes different bytes over the opened file after an edit, so its content no longer matches
    // what was opened.
    const auto changeOnDisk = [](ProgramDocument& d, const QString& path) {
        d.items().createItem(ItemType::Time);
        ASSERT_TRUE(write(path, kProgram + "<!-- by someone else -->"));
    };
    const Case cases[] = {
        {"new program", {}, nothing, false, Step::Store},
        {"opened, unchanged", kProgram, nothing, true, Step::Nothing},
        {"opened, edited", kProgram, edit, true, Step::Store},
        {"edited, then edited back", kProgram,
         [](ProgramDocument& d, const QString&) {
             // Creating and then removing a time item leaves the items as they were opened, and
             // the case expects this to count as unchanged.
             d.items().createItem(ItemType::Time);
             d.items().takeItem(d.items().items().size() - 1);
         },
         true, Step::Nothing},
        {"opened, renamed", kProgram,
         [](ProgramDocument& d, const QString&) {
             ASSERT_TRUE(d.renameItem(0, QStringLiteral("wall clock")));
         },
         true, Step::Store},
        {"unknown type, unchanged", kUnknownType, nothing, true, Step::Nothing},
        {"unknown type, edited", kUnknownType, edit, true, Step::AskUnread},
        {"unknown type, edited, stored elsewhere", kUnknownType, edit, false, Step::Store},
        {"changed on disk, edited", kProgram, changeOnDisk, true, Step::AskChanged},
        {"removed from disk, edited", kProgram,
         [](ProgramDocument& d, const QString& path) {
             // Deleting the file after the edit leaves nothing on disk to lose, and the case
             // expects a plain Store rather than a question.
             d.items().createItem(ItemType::Time);
             QFile::remove(path);
         },
         true, Step::Store},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.xml"));
        ProgramDocument document;
        // An empty file stands for New: the document is reset instead of opened, and nothing is
        // written to path.
        if (c.file.isEmpty()) {
            document.reset();
        } else {
            ASSERT_TRUE(write(path, c.file));
            ASSERT_EQ(document.open(path).refusal, ProgramFileRead::Refusal::None) << c.name;
        }
        c.then(document, path);
        // A target other than the opened file expects Store, even when the opened file held unread
        // elements.
        const QString target = c.toOwnFile ? path : dir.filePath(QStringLiteral("default.xml"));
        EXPECT_EQ(SaveDecision::beforeReplacing(document, target), c.expected) << c.name;
    }
}

// Once stored, the program is what its file holds: the next close writes nothing.
TEST(SaveDecision, AStoredProgramIsNotStoredAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xml"));
    ASSERT_TRUE(write(path, kUnknownType));
    ProgramDocument document;
    // Opening kUnknownType reports the type 9 Program as one unread element.
    ASSERT_EQ(document.open(path).unread, 1);
    document.items().createItem(ItemType::Time);
    // After the save, isModified is false and the unread count is 0, so beforeReplacing on the
    // same path has nothing to store.
    ASSERT_TRUE(document.save(path));
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.unreadElements(), 0);
    EXPECT_EQ(SaveDecision::beforeReplacing(document, path), Step::Nothing);
}

} // namespace
