#pragma once

#include "program/ItemType.h"
#include "ui/panel/PanelControls.h"

#include <QWidget>

#include <vector>

class ProgramItem;
class QComboBox;
class QLineEdit;
class QPushButton;
class UiText;

// The controls of an image item (its file and six lists) or of an animation item (its file only:
// an animation's effect and the rest keep their values).
class PictureItemControls : public QWidget {
    Q_OBJECT
public:
    PictureItemControls(ItemType type, QWidget* parent = nullptr);

    ItemType type() const { return type_; }
    void showValues(const ProgramItem& item);
    void storeValues(ProgramItem& item) const;
    // The path box, after "Modify" changed the item's file.
    void showPath(const QString& path);
    // Captions and names from `texts` (built-in ones without), mnemonics after those `taken`.
    void applyTexts(const UiText* texts, const Mnemonic& taken);

    QLineEdit* pathBox() const { return path_; }
    QPushButton* modifyButton() const { return modify_; }
    // Effect, speed, stay, border, border colour, border speed; none for an animation.
    const std::vector<QComboBox*>& lists() const { return lists_; }

private:
    ItemType type_;
    QLineEdit* path_;
    QPushButton* modify_;
    std::vector<QComboBox*> lists_;
    std::vector<PanelControls::Caption> captions_;
};
