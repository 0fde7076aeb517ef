// Every window as people's desktops show it: each text whole at 9 to 14 point fonts in all eight
// languages, every text and icon readable under a light and a dark palette, and the window
// mirrored in Arabic.
#include "ExampleViews.h"
#include "LookPalettes.h"
#include "WindowWalker.h"

#include "app/UiText.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/preview/PagesWindow.h"
#include "ui/screen/ScreenParaDialog.h"
#include "ui/window/MainWindow.h"

#include <QLabel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

constexpr int kArabic = 4;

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
    QTreeView* tree = treeOf(*window);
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
