// The editor never loses work: what Open refuses, what New and Open store first, rich-text files
// that cannot be read or written, and Save as making a copy of its own.
#include "TreeNodes.h"
#include "WindowFixture.h"

#include "EventLoopWaiter.h"
#include "encode/ProgramEncoder.h"
#include "program/ProgramFile.h"
#include "program/ProgramList.h"
#include "richtext/RichTextReader.h"
#include "richtext/RichTextWriter.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/MainWindow.h"
#include "ui/window/StatusLine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <span>

using namespace std::chrono_literals;

namespace {

const QString kEnglish = QStringLiteral("[App]\nlanguage=3\n");

const QByteArray kClockProgram = R"(<?xml version="1.0" encoding="UTF-8"?><Records>
<Program type="3" name="clock" check="1"><dateDelay>2</dateDelay><timeDelay>5</timeDelay></Program>
</Records>
)";

// Answers every question box that opens while it lives with the button `pick` chooses, and keeps
// the questions' texts.
class Answerer {
public:
    explicit Answerer(std::function<QAbstractButton*(QMessageBox&)> pick) : pick_(std::move(pick)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            asked.append(box->text());
            if (QAbstractButton* button = pick_(*box))
                button->click();
        });
        timer_.start();
    }
    static std::function<QAbstractButton*(QMessageBox&)> with(QMessageBox::StandardButton button) {
        return [button](QMessageBox& box) { return box.button(button); };
    }

    QStringList asked;

private:
    std::function<QAbstractButton*(QMessageBox&)> pick_;
    QTimer timer_;
};

QString text(const MainWindow& w, const char* key) {
    return w.texts().lookup(QLatin1String(key));
}

int itemsIn(const QString& path) {
    ProgramList list;
    return loadProgram(path, list) ? static_cast<int>(list.items().size()) : -1;
}

void selectItem(MainWindow& w, std::size_t index) {
    w.tree()->setCurrentIndex(TreeNodes::node(w.tree(), static_cast<int>(index)));
}

QString richTextOf(const QString& path) {
    RichTextReader reader;
    reader.load(path);
    return reader.document().text;
}

// Every refused file and every file the program may not simply replace is left byte for byte as
// it was, after the Open and after the close; the message names the file and says why.
TEST(ProgramSafety, OpenRefusesWhatIsNoProgramAndCloseNeverOverwritesWhatItCannotKeep) {
    struct Case {
        const char* name;
        QByteArray bytes;                                   // the file to open; empty: a folder
        std::function<QString(const MainWindow&)> message;  // the status after Open
        std::function<void(const QString& path)> meanwhile; // someone else's change after Open
        bool asksOnClose;
    };
    const Case cases[] = {
        {"another root", R"(<?xml version="1.0"?><inventory><part id="1">bolt</part></inventory>)",
         [](const MainWindow& w) { return text(w, "reasonNotProgram"); }, nullptr, false},
        {"truncated", kClockProgram.left(90),
         [](const MainWindow& w) { return text(w, "reasonNotXml").arg(2); }, nullptr, false},
        {"unreadable",
         {},
         [](const MainWindow& w) { return text(w, "reasonUnreadable").section(u'(', 0, 0); },
         nullptr,
         false},
        {"unknown item type",
         kClockProgram.chopped(11) + R"(<Program type="9" name="ticker" check="1"><speed>4</speed></Program>
</Records>
)",
         [](const MainWindow& w) { return text(w, "unreadSkipped").arg(1); }, nullptr, true},
        {"changed on disk", kClockProgram,
         [](const MainWindow& w) { return w.texts().message(StatusMessage::ProgramOpened); },
         [](const QString& path) { writeTextFile(path, kClockProgram + "<!-- edited elsewhere -->\r\n"); },
         true},
    };
    for (const Case& c : cases) {
        WindowFolder folder(kEnglish);
        ASSERT_TRUE(QDir().mkpath(folder.file("user")));
        const QString path = folder.file("user/opened.xml");
        if (c.bytes.isEmpty()) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            ASSERT_TRUE(writeTextFile(path, c.bytes));
        }
        ScriptedFileChooser files;
        auto w = folder.openWindow(files);
        w->action(Command::AddTime)->trigger();
        const QString before = w->settings().xmlFileName;

        files.answers = {path};
        w->action(Command::Open)->trigger();
        const QString status = w->statusLine()->statusText();
        EXPECT_TRUE(status.contains(c.message(*w))) << c.name << ": " << status.toStdString();
        if (!c.asksOnClose) {
            EXPECT_TRUE(status.contains(path)) << c.name << ": " << status.toStdString();
            EXPECT_EQ(w->program().itemCount(), 1) << c.name << ": the program being edited stays";
            EXPECT_EQ(w->settings().xmlFileName, before) << c.name;
        } else {
            EXPECT_EQ(itemsIn(before), 1) << c.name << ": the edited program was stored before Open";
            EXPECT_EQ(w->settings().xmlFileName, path) << c.name;
        }
        if (c.meanwhile)
            c.meanwhile(path);
        const QByteArray held = c.bytes.isEmpty() ? QByteArray() : readTextFile(path);

        // An edit, then the close: where writing would lose something, the person is asked.
        w->action(Command::AddTime)->trigger();
        Answerer discard(Answerer::with(QMessageBox::Discard));
        EXPECT_TRUE(w->close()) << c.name;
        EXPECT_EQ(discard.asked.size(), c.asksOnClose ? 1 : 0) << c.name;
        if (c.asksOnClose) {
            EXPECT_TRUE(discard.asked.value(0).contains(path)) << c.name;
        }
        if (c.bytes.isEmpty()) {
            EXPECT_TRUE(QFileInfo(path).isDir()) << c.name;
        } else {
            EXPECT_EQ(readTextFile(path), held) << c.name;
        }
    }
}

// New and Open replace the program only once it is stored where a close would store it.
TEST(ProgramSafety, NewAndOpenStoreTheEditedProgramFirst) {
    for (const Command command : {Command::New, Command::Open}) {
        WindowFolder folder(kEnglish);
        ASSERT_TRUE(QDir().mkpath(folder.file("user")));
        const QString other = folder.file("user/other.xml");
        ASSERT_TRUE(writeTextFile(other, kClockProgram));
        ScriptedFileChooser files;
        auto w = folder.openWindow(files);
        const QString current = w->settings().xmlFileName;
        w->action(Command::AddTime)->trigger();
        w->action(Command::AddText)->trigger();
        QTest::keyClicks(w->itemPanel()->textControls()->box(), QStringLiteral("typed"));

        files.answers = {other};
        w->action(command)->trigger();
        EXPECT_EQ(itemsIn(current), 2) << static_cast<int>(command);
        ProgramList stored;
        ASSERT_TRUE(loadProgram(current, stored));
        const QString rtf = w->settings().dataFolder + stored.items().back().textDetail()->fileName;
        EXPECT_EQ(richTextOf(rtf), QStringLiteral("typed")) << static_cast<int>(command);
        EXPECT_EQ(w->program().itemCount(), command == Command::New ? 0 : 1);
    }
}

// A rich-text file that cannot be read is named, shown read-only, never written; everything else
// is still edited and saved.
TEST(ProgramSafety, AnUnreadableTextIsNamedReadOnlyAndLeftAsItIs) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    QString locked;
    {
        auto w = folder.openWindow(files);
        w->action(Command::AddText)->trigger();
        w->action(Command::AddTime)->trigger();
        locked = w->settings().dataFolder + w->program().items().front().textDetail()->fileName;
        // A folder where the file should be cannot be read, not even by root. (Leaving the new
        // item wrote its empty file.)
        QFile::remove(locked);
        ASSERT_TRUE(QDir().mkpath(locked));

        selectItem(*w, 0);
        const QString status = w->statusLine()->statusText();
        EXPECT_TRUE(status.contains(locked)) << status.toStdString();
        RichTextBox* box = w->itemPanel()->textControls()->box();
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_TRUE(box->toPlainText().contains(locked)) << box->toPlainText().toStdString();
        w->itemPanel()->textControls()->alignList()->setCurrentIndex(2);

        // Leaving the item and coming back is not refused.
        selectItem(*w, 1);
        EXPECT_EQ(w->tree()->shownRow(), 1);
        selectItem(*w, 0);
        Answerer none([](QMessageBox&) { return nullptr; });
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(none.asked.isEmpty()) << none.asked.join(u'\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo(locked).isDir());
    ProgramList saved;
    ASSERT_TRUE(loadProgram(folder.file("user/Default.xml"), saved));
    ASSERT_EQ(saved.items().size(), 2u);
    EXPECT_EQ(saved.items().front().textDetail()->align, 2);
    EXPECT_TRUE(QFileInfo::exists(folder.file("app.ini")));
}

// Showing a text and leaving it unedited does not touch its file; an edit writes it.
TEST(ProgramSafety, AnUneditedTextKeepsItsFileAndItsTime) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::AddText)->trigger();
    w->action(Command::AddTime)->trigger();
    const QString rtf = w->settings().dataFolder + w->program().items().front().textDetail()->fileName;
    ASSERT_TRUE(RichTextWriter::save(
        RichText{QStringLiteral("old"), {CharFormat(), CharFormat(), CharFormat()}}, rtf));
    const QDateTime past = QDateTime::currentDateTime().addDays(-3);
    {
        QFile file(rtf);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    const QByteArray bytes = readTextFile(rtf);

    selectItem(*w, 0);
    selectItem(*w, 1);
    w->action(Command::Save)->trigger();
    EXPECT_EQ(QFileInfo(rtf).lastModified(), past);
    EXPECT_EQ(readTextFile(rtf), bytes);

    selectItem(*w, 0);
    QTest::keyClicks(w->itemPanel()->textControls()->box(), QStringLiteral("!"));
    selectItem(*w, 1);
    EXPECT_NE(QFileInfo(rtf).lastModified(), past);
    EXPECT_EQ(richTextOf(rtf), QStringLiteral("old!"));
}

// A text that cannot be written does not stop the rest: a person is told every file and may stay;
// a quit signal, with nobody to ask, still saves the program and the settings and ends.
TEST(ProgramSafety, ATextThatCannotBeWrittenStopsNeitherTheProgramNorTheSettings) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    w->action(Command::AddText)->trigger();
    QTest::keyClicks(w->itemPanel()->textControls()->box(), QStringLiteral("lost?"));
    const QString data = w->settings().dataFolder;
    const QString rtf = data + w->program().items().front().textDetail()->fileName;
    // Root writes into read-only folders, but not through a plain file.
    ASSERT_TRUE(QDir().rename(data, data.chopped(1) + QStringLiteral(".away")));
    ASSERT_TRUE(writeTextFile(data.chopped(1), "x"));

    {
        Answerer cancel(Answerer::with(QMessageBox::Cancel));
        EXPECT_FALSE(w->close());
        ASSERT_EQ(cancel.asked.size(), 1);
        EXPECT_TRUE(cancel.asked.front().contains(rtf + QStringLiteral(": ") + qt_error_string(ENOTDIR)))
            << cancel.asked.front().toStdString();
    }
    EXPECT_EQ(w->itemPanel()->textControls()->box()->toPlainText(), QStringLiteral("lost?"));

    w->stopAsking();
    Answerer none([](QMessageBox&) { return nullptr; });
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(none.asked.isEmpty());
    EXPECT_EQ(itemsIn(folder.file("user/Default.xml")), 1);
    EXPECT_TRUE(readTextFile(folder.file("app.ini")).contains("xmlFileName="));
    EXPECT_TRUE(QFileInfo::exists(folder.file("screenPara.xml")));
}

// Save as into another folder: the copy's texts are its own and its pictures are still found, so
// editing the copy leaves the original as it was, and the copy sends the same pictures.
TEST(ProgramSafety, SaveAsMakesACopyOfItsOwn) {
    WindowFolder folder(kEnglish);
    ASSERT_TRUE(QDir().mkpath(folder.file("user/pics")));
    ASSERT_TRUE(QDir().mkpath(folder.file("elsewhere")));
    ASSERT_TRUE(QDir().mkpath(folder.file("data")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.file("user/pics/logo.bmp")));
    const QString original = folder.file("user/Default.xml");
    ASSERT_TRUE(writeTextFile(original, R"(<?xml version="1.0" encoding="UTF-8"?><Records>
<Program type="0" name="Sale & more" check="1"><fileName>greeting.rtf</fileName><align>0</align><yOffset>9</yOffset><arabic>0</arabic></Program>
<Program type="1" name="logo" check="1"><fileName>pics/logo.bmp</fileName></Program>
</Records>
)"));
    ASSERT_TRUE(RichTextWriter::save(RichText{QStringLiteral("hi"), {CharFormat(), CharFormat()}},
                                     folder.file("data/greeting.rtf")));
    const QByteArray originalBytes = readTextFile(original);
    const QByteArray originalText = readTextFile(folder.file("data/greeting.rtf"));

    ScriptedFileChooser files;
    auto w = folder.openWindow(files);
    const QString copy = folder.file("elsewhere/copy.xml");
    files.answers = {copy};
    w->action(Command::SaveAs)->trigger();
    EXPECT_EQ(w->settings().xmlFileName, copy);
    selectItem(*w, 0);
    QTest::keyClicks(w->itemPanel()->textControls()->box(), QStringLiteral(" there"));
    EXPECT_TRUE(w->close());

    EXPECT_EQ(readTextFile(original), originalBytes);
    EXPECT_EQ(readTextFile(folder.file("data/greeting.rtf")), originalText);
    ProgramList copied;
    ASSERT_TRUE(loadProgram(copy, copied));
    ASSERT_EQ(copied.items().size(), 2u);
    // A hand-edited name with a bare ampersand is kept as it reads.
    EXPECT_EQ(copied.items().front().name, QStringLiteral("Sale & more"));
    const QString copiedName = copied.items().front().textDetail()->fileName;
    EXPECT_NE(copiedName, QStringLiteral("greeting.rtf"));
    EXPECT_EQ(richTextOf(folder.file("data/") + copiedName), QStringLiteral("hi there"));
    ProgramList originalList;
    ASSERT_TRUE(loadProgram(original, originalList));
    const auto pictureStream = [&folder](const ProgramItem& picture, const QString& programFolder) {
        ProgramEncoder encoder(folder.file("data/"));
        SendGeometry geometry;
        geometry.height = 16;
        geometry.width = 64;
        EXPECT_TRUE(encoder.encodeProgram(std::span(&picture, 1), geometry, programFolder).ok());
        return encoder.stream();
    };
    const std::vector<std::uint8_t> sent = pictureStream(copied.items().back(), copied.fileFolder());
    EXPECT_EQ(sent, pictureStream(originalList.items().back(), originalList.fileFolder()));
    // Not the blank pages of a picture that is not found.
    ProgramItem missing = copied.items().back();
    *missing.fileName() = QStringLiteral("missing.bmp");
    EXPECT_NE(sent, pictureStream(missing, copied.fileFolder()));
}

} // namespace
