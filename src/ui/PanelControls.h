#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QWidget;
class UiText;

// Making and reading the item panel's controls. Places are given as the window's client pixels
// (left, top, right, bottom), so the panel's layout reads like the window's; a list's position is
// the item value it stands for.
class PanelControls {
public:
    // The panel's top-left corner in the window.
    static constexpr int kLeft = 240;
    static constexpr int kTop = 70;

    // The rectangle of those edges inside the panel.
    static QRect place(int left, int top, int right, int bottom);

    // Right-aligned, vertically centred, transparent over the window's colour.
    static QLabel* label(QWidget* parent, QRect place, const QString& text);
    // A caption too long for its label is cut with an ellipsis and shown whole as a tooltip.
    static void setCaption(QLabel* label, const QString& text);
    // A drop-down list to pick from, without typing.
    static QComboBox* list(QWidget* parent, QRect place, const QStringList& entries, const QString& name);
    static QFrame* separator(QWidget* parent, QRect place);

    // "from" to "to" as entries.
    static QStringList numbers(int from, int to);
    // Selects entry `position`; a value no entry stands for (a program written elsewhere) leaves
    // the list without a selection and is kept, so storing the list gives it back unchanged.
    static void select(QComboBox* list, int position);
    // The value the list stands for: its selected position, or the kept value.
    static int position(const QComboBox* list);
    // New entries, the same position selected; nothing is reported.
    static void refill(QComboBox* list, const QStringList& entries);

    // A label whose caption comes from the UI text `key` (none: the built-in caption stays).
    struct Caption {
        QLabel* label;
        const char* key;
    };
    // The labels' new captions; a text missing from the language keeps the current one.
    static void applyCaptions(const std::vector<Caption>& captions, const UiText& texts);
};
