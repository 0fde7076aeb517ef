#pragma once

#include "ui/look/Mnemonic.h"

#include <QMargins>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QWidget;
class UiText;

// Making and reading the item panel's controls. The panel is laid out on a grid of the editor's
// own measures: 60 pixel label columns, list columns between them, 10 pixels apart, rows 30 apart.
// Columns and rows grow where their contents need more; a list's position is the item value it
// stands for.
class PanelControls {
public:
    // The panel's top edge in the window, from which the rows' places are measured.
    static constexpr int kTop = 70;
    static constexpr int kColumnGap = 10;
    // Rows stand 30 apart. A row is 20 high with half of the 10 between rows on each side, so
    // the style's taller controls keep the rows' centres where they belong.
    static constexpr int kRowGap = 5;
    static constexpr int kRowHeight = 25;

    // Page margins that put the first row's top at `top` (window pixels, the row's 20 pixel
    // height) and the controls 10 pixels inside the panel's edges, less the panel's frame.
    static QMargins margins(int top, int frameWidth);
    // A grid of the given column widths (each a minimum), with the panel's spacing.
    static QGridLayout* grid(const std::vector<int>& columnWidths);
    // Row `row` of `grid` holds controls: the row height below which it never shrinks.
    static void controlRow(QGridLayout* grid, int row);

    // Aligned to the caption's side (mirrored for right-to-left languages), vertically centred,
    // transparent over the window's background.
    static QLabel* label(QWidget* parent, QWidget* buddy);
    // A drop-down list to pick from, without typing, as wide as its widest entry.
    static QComboBox* list(QWidget* parent, const QStringList& entries, const QString& name);
    static QFrame* separator(QWidget* parent);

    // "from" to "to" as entries.
    static QStringList numbers(int from, int to);
    // Selects entry `position`; a value no entry stands for (a program written elsewhere) leaves
    // the list without a selection and is kept, so storing the list gives it back unchanged.
    static void select(QComboBox* list, int position);
    // The value the list stands for: its selected position, or the kept value.
    static int position(const QComboBox* list);
    // New entries, the same position selected; nothing is reported.
    static void refill(QComboBox* list, const QStringList& entries);

    // A label whose caption comes from the UI text `key`; `english` is the built-in caption,
    // whose letter a caption without one of its own borrows for its mnemonic. `named`, if any, is
    // the control that screen readers call by the caption.
    struct Caption {
        QLabel* label;
        const char* key;
        QString english;
        QWidget* named = nullptr;
    };
    // `caption` with a mnemonic from `mnemonic`; where all its letters are taken, a free one in
    // brackets. None in a script that joins its letters.
    static QString mark(const QString& caption, const QString& english, Mnemonic& mnemonic);
    // The labels' captions from `texts` (the built-in caption without them, or where a text is
    // missing), each with a mnemonic from `mnemonic`, which starts with the letters already taken.
    static void applyCaptions(const std::vector<Caption>& captions, const UiText* texts, Mnemonic& mnemonic);
    // A caption as a control's name: without its mnemonic and the colon that ends it.
    static QString nameOf(const QString& caption);
    // The caption `key` names in `texts`, or `english` without texts or where the text is missing.
    static QString captionOf(const UiText* texts, const char* key, const QString& english);
};
