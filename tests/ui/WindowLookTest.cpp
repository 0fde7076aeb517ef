/*
 * Unit tests for window colours, text direction and access keys. They check which background a
 * palette yields, that text keeps a contrast of at least 4.5 : 1 on it, which language number
 * reads right to left, and how captions are marked.
 */
#include "ui/look/WindowLook.h"
#include "ui/look/Mnemonic.h"

#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WindowLook, LavenderOnlyUnderALightPalette) {
    // QPalette's two-colour constructor takes the button colour first, then the window colour.
    QPalette light(QColor(20, 20, 20), QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    QPalette dark(Qt::white, QColor(42, 42, 42));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));

    EXPECT_FALSE(WindowLook::isDark(light));
    EXPECT_EQ(WindowLook::background(light), WindowLook::kLightBackground);
    EXPECT_TRUE(WindowLook::isDark(dark));
    EXPECT_EQ(WindowLook::background(dark), QColor(42, 42, 42));
    // Either way the text colour stays readable on the background.
    EXPECT_GE(WindowLook::contrast(WindowLook::foreground(light), WindowLook::background(light)), 4.5);
    EXPECT_GE(WindowLook::contrast(WindowLook::foreground(dark), WindowLook::background(dark)), 4.5);
    // Black on white is the top of the scale at 21, which pins the scale the 4.5 limit is read on.
    EXPECT_NEAR(WindowLook::contrast(Qt::black, Qt::white), 21.0, 0.01);
}

TEST(WindowLook, ArabicIsRightToLeft) {
    EXPECT_EQ(WindowLook::directionOf(4), Qt::RightToLeft);
    for (const int language : {1, 2, 3, 5, 6, 7, 8})
        EXPECT_EQ(WindowLook::directionOf(language), Qt::LeftToRight) << language;
}

TEST(Mnemonic, MarksAFreeLetterAndNeverSplitsJoinedLetters) {
    struct Case {
        QString caption;
        QString english;
        QString marked;
    };
    // One Mnemonic keeps the letters it has handed out, so these cases depend on their order. Once
    // &Font and F&ormat have taken F and o, the Chinese caption borrows N, the next free letter of
    // "Font".
    Mnemonic window;
    const Case cases[] = {
        {"Font:", "Font:", "&Font:"},
        {"Format:", "Format:", "F&ormat:"}, // F is taken
        {"&Size:", "Size:", "&Size:"},      // given mnemonics stay
        {"字体:", "Font:", "字体(&N):"},    // borrowed, at the first free English letter
        {"フォント", "Effect", "フォント(&E)"},
        {"名前を付けて保存...", "Save as...", "名前を付けて保存(&A)..."},
        {"الخط:", "Font:", "الخط:"}, // Arabic joins its letters: no mark
        {"Größe:", "Size:", "&Größe:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window.mark(c.caption, c.english), c.marked) << c.caption.toStdString();
    // plain drops a borrowed "(&N)" whole and turns an escaped "&&" back into a single "&".
    EXPECT_EQ(Mnemonic::plain(QStringLiteral("字体(&N):")), QStringLiteral("字体:"));
    EXPECT_EQ(Mnemonic::plain(QStringLiteral("F&ormat && more")), QStringLiteral("Format & more"));
}
