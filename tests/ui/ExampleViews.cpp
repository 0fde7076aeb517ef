/*
 * Builds a temporary program folder from the shipped example and walks a test callback over each
 * view a user can bring up. The ExampleFolder constructor writes the settings file, pointing
 * xmlFileName at user/Default.xml, and copies the example program, its rich text and two pictures
 * into place; open() then starts a main window on that folder. forEveryView selects the four tree
 * items in turn, then opens the all-pages window and the screen dialog, calling check once per
 * view: six calls when every lookup succeeds.
 */
#include "ExampleViews.h"

#include "ui/preview/PagesWindow.h"
#include "ui/screen/ScreenParaDialog.h"
#include "ui/window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

ExampleFolder::ExampleFolder(int language) {
    // The settings must exist before the window opens, because the window reads the language and
    // program path from them at start.
    writeTextFile(folder_.file(QStringLiteral("app.ini")),
                  QStringLiteral("[App]\nlanguage=%1\nxmlFileName=%2\nport=21\nhostAddr=1\naddr=1\n"
                                 "yIndex=2\nxIndex=3\nrgb=1\n")
                      .arg(language)
                      .arg(programFile())
                      .toUtf8());
    const QString examples = QStringLiteral(DRAVIK_SOURCE_DIR "/examples/");
    QDir().mkpath(folder_.file(QStringLiteral("data")));
    QDir().mkpath(folder_.file(QStringLiteral("user/pictures")));
    // QFile::copy does not overwrite, so each copy relies on the folder being new; a failed copy
    // is not checked here and shows up later as a missing item or picture.
    QFile::copy(examples + QStringLiteral("welcome.xml"), programFile());
    QFile::copy(examples + QStringLiteral("data/welcome.rtf"),
                folder_.file(QStringLiteral("data/welcome.rtf")));
    for (const char* picture : {"hearts.bmp", "spinner.gif"})
        QFile::copy(examples + QStringLiteral("pictures/") + QLatin1String(picture),
                    folder_.file(QStringLiteral("user/pictures/") + QLatin1String(picture)));
}

std::unique_ptr<MainWindow> ExampleFolder::open() {
    auto window = folder_.openWindow(files_);
    // A zero wait runs the events already queued, so the window has laid itself out before a test
    // looks at it.
    QTest::qWait(0);
    return window;
}

QTreeView* treeOf(const MainWindow& window) {
    return window.findChild<QTreeView*>();
}

namespace {

// The program's items in the tree's order, below its root.
std::vector<QModelIndex> itemsOf(QTreeView* tree) {
    std::vector<QModelIndex> out;
    // Row 0 is the program's root node; the items are its children, so the root itself is never
    // returned.
    const QModelIndex root = tree->model()->index(0, 0);
    for (int i = 0; i < tree->model()->rowCount(root); ++i)
        out.push_back(tree->model()->index(i, 0, root));
    return out;
}

} // namespace

void forEveryView(MainWindow& window, const std::function<void(const QString&, const QWidget&)>& check) {
    QTreeView* tree = treeOf(window);
    ASSERT_NE(tree, nullptr);
    const auto items = itemsOf(tree);
    // The item order is fixed by the example file, which lets types[i] name the panel that item i
    // brings up.
    ASSERT_EQ(items.size(), 4u) << "the example's text, image, animation and clock";
    const char* const types[] = {"text", "image", "animation", "time"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        tree->setCurrentIndex(items[i]);
        // Changing the current index only queues the panel switch, so events must run before check
        // sees the new panel.
        QTest::qWait(0);
        check(QStringLiteral("main window with the %1 panel").arg(QLatin1String(types[i])), window);
    }

    // Selecting the text item again gives the all-pages window the same starting selection on
    // every run.
    tree->setCurrentIndex(items[0]);
    window.openPagesWindow();
    auto* pages = window.findChild<PagesWindow*>();
    ASSERT_NE(pages, nullptr);
    QTest::qWait(0);
    check(QStringLiteral("all-pages window"), *pages);
    pages->close();

    auto* screen = window.findChild<ScreenParaDialog*>();
    ASSERT_NE(screen, nullptr);
    // As the System menu opens it, with the language's captions.
    screen->showFromMenu();
    QTest::qWait(0);
    check(QStringLiteral("screen window"), *screen);
    screen->hide();
}
