// The Edit menu and the keyboard in the main window as a person uses them: Undo never empties a
// text just shown, Undo brings a deleted item back with its text, a new text takes the keyboard,
// files dropped on the window become items or open.
#include "TreeNodes.h"
#include "WindowFixture.h"

#include "program/ProgramDocument.h"
#include "richtext/RichTextReader.h"
#include "richtext/RichTextWriter.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kEnglish = QStringLiteral("[App]\nlanguage=3\n");

std::unique_ptr<MainWindow> activeWindow(const WindowFolder& folder, ScriptedFileChooser& files) {
    auto w = folder.openWindow(files);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
}

RichTextBox* boxOf(const MainWindow& w) {
    return w.itemPanel()->textControls()->box();
}

QString textFileOf(MainWindow& w, int row) {
    return w.settings().dataFolder + w.document().item(row).textDetail()->fileName;
}

QString textIn(const QString& path) {
    QString why;
    const std::optional<RichText> text = RichTextReader::readFile(path, &why);
    return text ? text->text.trimmed() : QStringLiteral("<%1>").arg(why);
}

// The box's own history starts at the text as read: its Undo and the menu's find nothing to take
// back, and the file keeps its bytes and its time.
TEST(EditHistory, UndoRightAfterShowingATextChangesNothing) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = activeWindow(folder, files);
    w->action(Command::AddText)->trigger();
    w->action(Command::AddTime)->trigger();
    const QString rtf = textFileOf(*w, 0);
    ASSERT_TRUE(RichTextWriter::save(
        RichText{QStringLiteral("old"), {CharFormat(), CharFormat(), CharFormat()}}, rtf));
    const QDateTime past = QDateTime::currentDateTime().addDays(-3);
    {
        QFile file(rtf);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    const QByteArray bytes = readTextFile(rtf);

    TreeNodes::click(w->tree(), 0);
    RichTextBox* box = boxOf(*w);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    w->action(Command::Undo)->trigger();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("old"));

    TreeNodes::click(w->tree(), 1);
    w->action(Command::Save)->trigger();
    EXPECT_EQ(QFileInfo(rtf).lastModified(), past);
    EXPECT_EQ(readTextFile(rtf), bytes);
}

// Delete, then Undo from the menu: the item is back where it was, shown with its text, and the
// program is as its file holds it again; Redo deletes it once more.
TEST(EditHistory, UndoOfADeleteBringsTheItemBackWithItsText) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = activeWindow(folder, files);
    w->action(Command::AddText)->trigger();
    QTest::keyClicks(boxOf(*w), QStringLiteral("hello"));
    w->action(Command::AddTime)->trigger();
    w->action(Command::Save)->trigger();
    ASSERT_FALSE(w->document().isModified());

    const QStringList names = TreeNodes::labels(w->tree());
    TreeNodes::click(w->tree(), 0);
    w->tree()->setFocus();
    QTest::keyClick(w->tree(), Qt::Key_Delete);
    ASSERT_EQ(w->document().rowCount(), 1);
    EXPECT_TRUE(w->document().isModified());

    w->action(Command::Undo)->trigger();
    ASSERT_EQ(TreeNodes::labels(w->tree()), names);
    EXPECT_EQ(w->tree()->selectedRow(), 0);
    EXPECT_EQ(boxOf(*w)->toPlainText(), QStringLiteral("hello"));
    EXPECT_FALSE(w->document().isModified());

    w->action(Command::Redo)->trigger();
    EXPECT_EQ(TreeNodes::labels(w->tree()), names.mid(1));
    EXPECT_TRUE(w->document().isModified());
}

// Text typed during a visit of an item is one step, a setting of the panel another: Undo from the
// menu takes them back, in the box and in the text's file, and Redo brings them again.
TEST(EditHistory, UndoTakesBackTypedTextAndPanelSettings) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = activeWindow(folder, files);
    w->action(Command::AddText)->trigger();
    QTest::keyClicks(boxOf(*w), QStringLiteral("one"));
    w->action(Command::AddTime)->trigger();
    const QString rtf = textFileOf(*w, 0);
    ASSERT_EQ(textIn(rtf), QStringLiteral("one"));

    TreeNodes::click(w->tree(), 0);
    QTest::keyClick(boxOf(*w), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(boxOf(*w), QStringLiteral(" two"));
    w->itemPanel()->textControls()->effectList()->setCurrentIndex(5);
    TreeNodes::click(w->tree(), 1);
    ASSERT_EQ(textIn(rtf), QStringLiteral("one two"));
    ASSERT_EQ(w->document().item(0).effect, 5);
    w->tree()->setFocus();

    w->action(Command::Undo)->trigger();
    EXPECT_EQ(w->tree()->selectedRow(), 0);
    EXPECT_EQ(boxOf(*w)->toPlainText(), QStringLiteral("one"));
    w->action(Command::Undo)->trigger();
    EXPECT_NE(w->document().item(0).effect, 5);
    EXPECT_NE(w->itemPanel()->textControls()->effectList()->currentIndex(), 5);
    TreeNodes::click(w->tree(), 1);
    EXPECT_EQ(textIn(rtf), QStringLiteral("one")) << "the file follows the history";

    w->tree()->setFocus();
    w->action(Command::Redo)->trigger();
    w->action(Command::Redo)->trigger();
    EXPECT_EQ(boxOf(*w)->toPlainText(), QStringLiteral("one two"));
    EXPECT_EQ(w->itemPanel()->textControls()->effectList()->currentIndex(), 5);
    TreeNodes::click(w->tree(), 1);
    EXPECT_EQ(textIn(rtf), QStringLiteral("one two"));
    EXPECT_EQ(w->document().item(0).effect, 5);
}

// Ctrl+1 puts the keyboard in the new text's box, so the first words typed are its text; a new
// clock leaves it in the tree.
TEST(EditHistory, ANewTextTakesTheKeyboard) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = activeWindow(folder, files);
    QTest::keyClick(w.get(), Qt::Key_1, Qt::ControlModifier);
    ASSERT_EQ(w->document().rowCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), boxOf(*w));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hi there"));
    EXPECT_EQ(boxOf(*w)->toPlainText(), QStringLiteral("Hi there"));
    EXPECT_TRUE(w->document().item(0).check) << "the space went into the text, not to the box";

    QTest::keyClick(w.get(), Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->tree());
}

// Pictures dropped on the window become items; a program file opens; a file pasted into the text
// box never becomes its name in the text.
TEST(EditHistory, FilesDroppedOnTheWindowBecomeItemsOrOpen) {
    WindowFolder folder(kEnglish);
    ScriptedFileChooser files;
    auto w = activeWindow(folder, files);
    w->action(Command::AddText)->trigger();
    const QString bmp = folder.file(QStringLiteral("sun.bmp"));
    QImage sun(6, 6, QImage::Format_RGB32);
    sun.fill(Qt::yellow);
    ASSERT_TRUE(sun.save(bmp, "BMP"));
    const auto drop = [&](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // As a file manager's drag: the window is entered, then the file let go.
        const QPoint middle(w->width() / 2, w->height() / 2);
        QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent event(QPointF(middle), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w.get(), &event);
        EXPECT_EQ(event.dropAction(), Qt::CopyAction) << "the file stays where it is";
    };

    auto* pasted = new QMimeData;
    pasted->setUrls({QUrl::fromLocalFile(bmp)});
    pasted->setText(QUrl::fromLocalFile(bmp).toString());
    QApplication::clipboard()->setMimeData(pasted);
    boxOf(*w)->paste();
    EXPECT_EQ(boxOf(*w)->toPlainText(), QString());

    drop(bmp);
    ASSERT_EQ(TreeNodes::labels(w->tree()), (QStringList{"Text1", "Image1"}));
    EXPECT_EQ(*w->document().item(1).fileName(), bmp);

    const QString other = folder.file(QStringLiteral("other.xml"));
    ASSERT_TRUE(writeTextFile(other, R"(<?xml version="1.0" encoding="UTF-8"?><Records>
<Program type="3" name="clock" check="1"><dateDelay>2</dateDelay><timeDelay>5</timeDelay></Program>
</Records>
)"));
    drop(other);
    EXPECT_EQ(TreeNodes::labels(w->tree()), QStringList{"clock"});
    EXPECT_EQ(w->document().path(), other);
}

} // namespace
