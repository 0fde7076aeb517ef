// The item commands on the tree: each one step of the history, items on the clipboard between two
// editors on two folders, items dragged into a new order, files dropped as items.
#include "GifWriter.h"
#include "PictureFileChooser.h"
#include "RecordingItemPanel.h"
#include "TreeNodes.h"

#include "program/ItemTransfer.h"
#include "program/ProgramDocument.h"
#include "program/ProgramFile.h"
#include "ui/tree/ItemCommands.h"
#include "ui/tree/ProgramTreeModel.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/CommandActions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray kHello = R"({\rtf1 Hello\par})";

// An editor's program and tree on a folder of its own: the program file there, its texts in data/.
struct Editor {
    explicit Editor(const QString& folder) {
        QDir(folder).mkpath(QStringLiteral("data"));
        document.items().setDataFolder(folder + QStringLiteral("/data"));
        document.reset(folder + QStringLiteral("/p.xml"));
        tree.useActions(actions);
        host.resize(300, 300);
        tree.setGeometry(0, 0, 250, 280);
        host.show();
    }

    ItemCommands& commands() { return tree.commands(); }
    QStringList names() const {
        QStringList out;
        for (const ProgramItem& item : document.items())
            out.append(item.name);
        return out;
    }
    // The program file's bytes, then each text item's file name and the bytes its file would hold.
    QByteArray storedForm() const {
        QByteArray form = programBytes(document.items());
        for (int row = 0; row < document.rowCount(); ++row)
            if (const TextDetail* text = document.item(row).textDetail())
                form += "\n" + text->fileName.toUtf8() + ": " + document.textOf(row).value_or("<unreadable>");
        return form;
    }
    void select(int row) { tree.setCurrentIndex(TreeNodes::node(&tree, row)); }

    QWidget host;
    ProgramDocument document;
    RecordingItemPanel panel;
    PictureFileChooser files;
    CommandActions actions;
    ProgramTreePanel tree{document, panel, files, &host};
};

QMimeData* urlsOf(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

bool writeBmp(const QString& path) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path, "BMP");
}

bool writeGif(const QString& path) {
    GifWriter gif(QSize(4, 4));
    QImage frame(4, 4, QImage::Format_ARGB32);
    frame.fill(Qt::green);
    gif.addFrame(frame);
    return gif.save(path);
}

// Items: a text with its rich text, a picture, a clock; the clock is selected.
void fill(Editor& e) {
    e.files.picture = QStringLiteral("/pictures/logo.bmp");
    for (const ItemType type : {ItemType::Text, ItemType::Image, ItemType::Time})
        e.commands().addItem(type);
    e.document.changeText(0, kHello);
    e.select(2);
    e.document.undoStack()->clear();
}

// Undo gives back the program exactly as it would be stored before, Redo exactly as after, and
// each command is one step, whatever it touched.
TEST(ItemCommands, EachCommandIsOneStepThatUndoAndRedoGiveBack) {
    struct Case {
        const char* name;
        std::function<void(Editor&)> act;
    };
    const Case cases[] = {
        {"add text", [](Editor& e) { e.commands().addItem(ItemType::Text); }},
        {"delete the text",
         [](Editor& e) {
             e.select(0);
             e.commands().deleteSelected();
         }},
        {"move the clock up", [](Editor& e) { e.commands().moveUp(); }},
        {"move the text down",
         [](Editor& e) {
             e.select(0);
             e.commands().moveDown();
         }},
        {"duplicate the text",
         [](Editor& e) {
             e.select(0);
             e.commands().duplicate();
         }},
        {"cut the picture",
         [](Editor& e) {
             e.select(1);
             e.commands().cut();
         }},
        {"copy the text, paste after the clock",
         [](Editor& e) {
             e.select(0);
             e.commands().copy();
             e.select(2);
             e.commands().paste();
         }},
        {"tick off everything",
         [](Editor& e) {
             e.tree.model()->setData(TreeNodes::root(&e.tree), Qt::Unchecked, Qt::CheckStateRole);
         }},
        {"untick the picture",
         [](Editor& e) {
             e.tree.model()->setData(TreeNodes::node(&e.tree, 1), Qt::Unchecked, Qt::CheckStateRole);
         }},
        {"drag the text below the clock",
         [](Editor& e) {
             QAbstractItemModel* model = e.tree.model();
             std::unique_ptr<QMimeData> dragged(model->mimeData({TreeNodes::node(&e.tree, 0)}));
             ASSERT_TRUE(model->dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, TreeNodes::root(&e.tree)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Editor e(dir.path());
        fill(e);
        const QByteArray before = e.storedForm();

        c.act(e);
        const QByteArray after = e.storedForm();
        EXPECT_NE(after, before);
        EXPECT_EQ(e.document.undoStack()->count(), 1);

        e.actions.action(Command::Undo)->trigger();
        EXPECT_EQ(e.storedForm(), before);
        EXPECT_FALSE(e.actions.action(Command::Undo)->isEnabled());
        e.actions.action(Command::Redo)->trigger();
        EXPECT_EQ(e.storedForm(), after);
        EXPECT_EQ(e.names(), TreeNodes::labels(&e.tree));
    }
}

// A drag within the tree moves the item: where it is let go, one step, the same item selected.
TEST(ItemCommands, ADragReordersTheItems) {
    struct Case {
        int from;
        int place; // before which row it is let go; 3 = below the last
        QStringList order;
    };
    const Case cases[] = {
        {0, 3, {"Image1", "Time1", "Text1"}}, {2, 0, {"Time1", "Text1", "Image1"}},
        {0, 2, {"Image1", "Text1", "Time1"}}, {1, 1, {"Text1", "Image1", "Time1"}},
        {1, 2, {"Text1", "Image1", "Time1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " before " << c.place);
        QTemporaryDir dir;
        Editor e(dir.path());
        fill(e);
        QAbstractItemModel* model = e.tree.model();
        std::unique_ptr<QMimeData> dragged(model->mimeData({TreeNodes::node(&e.tree, c.from)}));
        model->dropMimeData(dragged.get(), Qt::MoveAction, c.place, 0, TreeNodes::root(&e.tree));

        EXPECT_EQ(e.names(), c.order);
        EXPECT_EQ(TreeNodes::labels(&e.tree), c.order);
        const bool moved = c.order != QStringList({"Text1", "Image1", "Time1"});
        EXPECT_EQ(e.document.undoStack()->count(), moved ? 1 : 0);
        if (moved) {
            ASSERT_GE(e.tree.selectedRow(), 0);
            EXPECT_EQ(e.document.item(e.tree.selectedRow()).name,
                      QStringList({"Text1", "Image1", "Time1"}).at(c.from));
        }
    }
}

// Items copied in one editor and pasted into another on another folder keep their text, with a
// file of their own there, and their pictures; other programs get the plain text.
TEST(ItemCommands, CopyAndPasteBetweenEditorsOnTwoFolders) {
    QTemporaryDir one;
    QTemporaryDir two;
    Editor from(one.path());
    Editor to(two.path());
    ASSERT_TRUE(QDir(one.path()).mkpath(QStringLiteral("pics")));
    ASSERT_TRUE(writeBmp(one.filePath(QStringLiteral("pics/logo.bmp"))));
    from.files.picture = QStringLiteral("pics/logo.bmp"); // as a program file may hold it
    from.commands().addItem(ItemType::Text);
    from.commands().addItem(ItemType::Image);
    from.document.changeText(0, kHello);
    to.commands().addItem(ItemType::Time);

    for (const int row : {0, 1}) {
        from.select(row);
        from.actions.action(Command::Copy)->trigger();
        to.actions.action(Command::Paste)->trigger();
    }
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text(), QString()) << "a picture has no text";
    from.select(0);
    from.actions.action(Command::Copy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->mimeData()->text().trimmed(), QStringLiteral("Hello"));

    ASSERT_EQ(to.names(), QStringList({"Time1", "Text1", "Image1"}));
    const TextDetail* text = to.document.item(1).textDetail();
    EXPECT_EQ(to.document.textOf(1), kHello);
    EXPECT_EQ(*to.document.item(2).fileName(), one.filePath(QStringLiteral("pics/logo.bmp")));

    ASSERT_TRUE(to.document.save(two.filePath(QStringLiteral("p.xml"))));
    QFile stored(two.filePath(QStringLiteral("data/")) + text->fileName);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), kHello);
    EXPECT_EQ(from.document.textOf(0), kHello) << "the copy's edits never reach the original";
}

// Files dropped on the tree become items by what they hold, at the place they are let go; a
// program file is handed on to open; anything else is left alone.
TEST(ItemCommands, DroppedFilesBecomeItemsAndAProgramOpens) {
    QTemporaryDir dir;
    Editor e(dir.path());
    fill(e);
    const QString bmp = dir.filePath(QStringLiteral("sun.bmp"));
    const QString gif = dir.filePath(QStringLiteral("run.gif"));
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    const QString program = dir.filePath(QStringLiteral("other.xml"));
    ASSERT_TRUE(writeBmp(bmp));
    ASSERT_TRUE(writeGif(gif));
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    ProgramDocument other;
    other.insertItems(0, {other.items().newItem(ItemType::Time)});
    ASSERT_TRUE(other.save(program));
    QSignalSpy opened(&e.commands(), &ItemCommands::programDropped);

    std::unique_ptr<QMimeData> data(urlsOf({bmp, notes, gif, program}));
    ASSERT_TRUE(e.tree.model()->dropMimeData(data.get(), Qt::CopyAction, -1, 0, TreeNodes::node(&e.tree, 1)));

    EXPECT_EQ(e.names(), QStringList({"Text1", "Image2", "Animation1", "Image1", "Time1"}));
    EXPECT_EQ(e.document.item(1).type(), ItemType::Image);
    EXPECT_EQ(*e.document.item(1).fileName(), bmp);
    EXPECT_EQ(e.document.item(2).type(), ItemType::Animation);
    EXPECT_EQ(*e.document.item(2).fileName(), gif);
    EXPECT_EQ(e.document.undoStack()->count(), 1);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first().first().toString(), program);
}

} // namespace
