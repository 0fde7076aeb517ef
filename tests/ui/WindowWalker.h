#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// Walks every visible control of a window and says, in words a person can act on, which text
// does not fit its room, which controls overlap, and which text or icon is hard to read.
class WindowWalker {
public:
    static constexpr double kMinContrast = 4.5;

    // Texts wider or taller than where the widget draws them, measured with the widget's own font
    // metrics (a list: its widest entry), and sibling controls that overlap.
    static QStringList misfits(const QWidget* window);
    // Labels, buttons and icons whose colours give less than kMinContrast against what they are
    // drawn on.
    static QStringList lowContrast(const QWidget* window);

    // A text the window shows or gives to screen readers, and where.
    struct ShownText {
        QString where;
        QString text;
    };
    // Every text of the shown controls as a person sees or hears it: captions (without their
    // mnemonic), list entries, headings, group and window titles, tooltips, accessible names and
    // descriptions, and the entries of every menu the window holds. Typed contents (a text box,
    // a path) and the tree's items are the user's, not the window's.
    static std::vector<ShownText> shownTexts(const QWidget* window);

    // The colour behind `widget`: the first of it and its parents that fills its background.
    static QColor backgroundBehind(const QWidget* widget);
    // Whether at least some of the icon's opaque pixels stand out from `background` enough.
    static bool iconReadable(const QPixmap& icon, const QColor& background);

    // "QLabel 'Border colour:'" and the like, for messages.
    static QString describe(const QWidget* widget);
};
