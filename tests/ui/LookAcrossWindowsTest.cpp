// Every window as people's desktops show it: each text whole at 9 to 14 point fonts in all eight
// languages, every text and icon readable under a light and a dark palette, and the window
// mirrored in Arabic.
#include "LookPalettes.h"
#include "WindowFixture.h"
#include "WindowWalker.h"

#include "app/UiText.h"
#include "ui/ItemPropertyPanel.h"
#include "ui/MainWindow.h"
#include "ui/PagesWindow.h"
#include "ui/ScreenParaDialog.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kArabic = 4;

// A program with one item of each type, as the example the program ships.
class ExampleFolder {
public:
    explicit ExampleFolder(int language) {
        writeTextFile(folder_.file(QStringLiteral("app.ini")),
                      QStringLiteral("[App]\nlanguage=%1\nxmlFileName=%2\nport=21\nhostAddr=1\naddr=1\n"
                                     "yIndex=2\nxIndex=3\nrgb=1\n")
                          .arg(language)
                          .arg(programFile())
                          .toUtf8());
        const QString examples = QStringLiteral(DRAVIK_SOURCE_DIR "/examples/");
        QDir().mkpath(folder_.file(QStringLiteral("data")));
        QDir().mkpath(folder_.file(QStringLiteral("user/pictures")));
        QFile::copy(examples + QStringLiteral("welcome.xml"), programFile());
        QFile::copy(examples + QStringLiteral("data/welcome.rtf"),
                    folder_.file(QStringLiteral("data/welcome.rtf")));
        for (const char* picture : {"hearts.bmp", "spinner.gif"})
            QFile::copy(examples + QStringLiteral("pictures/") + QLatin1String(picture),
                        folder_.file(QStringLiteral("user/pictures/") + QLatin1String(picture)));
    }

    std::unique_ptr<MainWindow> open() {
        auto window = folder_.openWindow(files_);
        QTest::qWait(0);
        return window;
    }

private:
    QString programFile() const { return folder_.file(QStringLiteral("user/Default.xml")); }

    WindowFolder folder_;
    ScriptedFileChooser files_;
};

QTreeWidget* treeOf(const MainWindow& window) {
    return window.findChild<QTreeWidget*>();
}

// The program's items in the tree's order, below its root.
std::vector<QTreeWidgetItem*> itemsOf(QTreeWidget* tree) {
    std::vector<QTreeWidgetItem*> out;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        if ((*it)->parent() != nullptr)
            out.push_back(*it);
    return out;
}

// Each view a person can bring up: the main window with each item type's panel, the screen
// window and the all-pages window. `check` is called with the view's name and window.
void forEveryView(MainWindow& window, const std::function<void(const QString&, const QWidget&)>& check) {
    QTreeWidget* tree = treeOf(window);
    ASSERT_NE(tree, nullptr);
    const auto items = itemsOf(tree);
    ASSERT_EQ(items.size(), 4u) << "the example's text, image, animation and clock";
    const char* const types[] = {"text", "image", "animation", "time"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        tree->setCurrentItem(items[i]);
        QTest::qWait(0);
        check(QStringLiteral("main window with the %1 panel").arg(QLatin1String(types[i])), window);
    }

    tree->setCurrentItem(items[0]);
    window.openPagesWindow();
    auto* pages = window.findChild<PagesWindow*>();
    ASSERT_NE(pages, nullptr);
    QTest::qWait(0);
    check(QStringLiteral("all-pages window"), *pages);
    pages->close();

    auto* screen = window.findChild<ScreenParaDialog*>();
    ASSERT_NE(screen, nullptr);
    screen->show();
    QTest::qWait(0);
    check(QStringLiteral("screen window"), *screen);
    screen->hide();
}

QFont atPoints(int points) {
    QFont font = QApplication::font();
    font.setPointSize(points);
    return font;
}

class LookInLanguage : public ::testing::TestWithParam<int> {};

TEST_P(LookInLanguage, EveryTextFitsItsRoomAndNoControlsOverlap) {
    for (const int points : {9, 11, 14}) {
        ScopedLook look(QApplication::palette(), atPoints(points));
        ExampleFolder folder(GetParam());
        auto window = folder.open();
        forEveryView(*window, [&](const QString& view, const QWidget& shown) {
            const QStringList found = WindowWalker::misfits(&shown);
            EXPECT_TRUE(found.isEmpty()) << view.toStdString() << " at " << points << " pt:\n  "
                                         << found.join(QStringLiteral("\n  ")).toStdString();
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Eight, LookInLanguage, ::testing::Range(1, 9),
                         [](const auto& info) { return "Language" + std::to_string(info.param); });

// Under a light desktop theme and a dark one, at the default font.
TEST(LookUnderPalettes, EveryTextAndIconReadsWell) {
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"light", QApplication::style()->standardPalette()}, {"dark", darkPalette()}};
    for (const auto& p : palettes) {
        ScopedLook look(p.palette, QApplication::font());
        ExampleFolder folder(UiText::kEnglish);
        auto window = folder.open();
        forEveryView(*window, [&](const QString& view, const QWidget& shown) {
            const QStringList found = WindowWalker::lowContrast(&shown);
            EXPECT_TRUE(found.isEmpty()) << view.toStdString() << " under the " << p.name << " palette:\n  "
                                         << found.join(QStringLiteral("\n  ")).toStdString();
        });
    }
}

// The centre of `w` across the window it is in.
int centreX(const QWidget* w) {
    return w->mapTo(w->window(), w->rect().center()).x();
}

// Labels read from the right in Arabic: each stands to the right of the control it names, when
// both are on one line.
QStringList labelsOnTheWrongSide(const QWidget& window) {
    QStringList out;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const QWidget* buddy = label->buddy();
        if (!label->isVisible() || buddy == nullptr || !buddy->isVisible())
            continue;
        const QRect a(label->mapTo(&window, QPoint(0, 0)), label->size());
        const QRect b(buddy->mapTo(&window, QPoint(0, 0)), buddy->size());
        const bool oneLine = a.top() < b.bottom() && b.top() < a.bottom();
        if (oneLine && centreX(label) < centreX(buddy))
            out << WindowWalker::describe(label);
    }
    return out;
}

TEST(LookInArabic, TheWindowsAreMirrored) {
    ExampleFolder folder(kArabic);
    auto window = folder.open();
    EXPECT_TRUE(window->isRightToLeft());
    QTreeWidget* tree = treeOf(*window);
    auto* panel = window->findChild<ItemPropertyPanel*>();
    ASSERT_TRUE(tree != nullptr && panel != nullptr);
    forEveryView(*window, [&](const QString& view, const QWidget& shown) {
        EXPECT_TRUE(shown.isRightToLeft()) << view.toStdString();
        if (&shown == window.get()) {
            EXPECT_GT(centreX(tree), centreX(panel)) << "the tree stands right of the panel";
        }
        const QStringList wrong = labelsOnTheWrongSide(shown);
        EXPECT_TRUE(wrong.isEmpty()) << view.toStdString() << ": labels left of their controls:\n  "
                                     << wrong.join(QStringLiteral("\n  ")).toStdString();
    });
}

} // namespace
