#pragma once

#include "text/TextAttributes.h"
#include "ui/panel/PanelControls.h"

#include <QWidget>

#include <vector>

class ColorButton;
class ProgramItem;
class QCheckBox;
class QComboBox;
class QToolButton;
class RichTextBox;
class UiText;

// The controls of a text item: the rich-text box, the format controls and the lists of the
// item's settings. They only hold values; the item panel moves them to and from items.
class TextItemControls : public QWidget {
    Q_OBJECT
public:
    explicit TextItemControls(QWidget* parent = nullptr);

    // The lists and the check box from the item (the box and the format controls stay).
    void showValues(const ProgramItem& item);
    // The lists and the check box into the item.
    void storeValues(ProgramItem& item) const;
    // What the preview draws with: the effect, Arabic, align and y offset chosen now.
    TextAttributes attributes() const;
    // Captions and names from `texts` (built-in ones without), mnemonics after those `taken`.
    void applyTexts(const UiText* texts, const Mnemonic& taken);

    RichTextBox* box() const { return box_; }
    QComboBox* fontList() const { return fontList_; }
    QToolButton* boldButton() const { return bold_; }
    QToolButton* italicButton() const { return italic_; }
    QToolButton* underlineButton() const { return underline_; }
    QCheckBox* arabicBox() const { return arabic_; }
    QComboBox* sizeList() const { return sizeList_; }
    ColorButton* colorButton() const { return color_; }
    QComboBox* alignList() const { return align_; }
    QComboBox* yOffsetList() const { return yOffset_; }
    QComboBox* effectList() const { return effect_; }
    QComboBox* speedList() const { return speed_; }
    QComboBox* stayList() const { return stay_; }
    QComboBox* borderList() const { return border_; }
    QComboBox* borderColorList() const { return borderColor_; }
    QComboBox* borderSpeedList() const { return borderSpeed_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* toggle(int kind, const QString& name);
    void sizeToggles();
    void layOut();
    void orderTabs();

    RichTextBox* box_;
    QComboBox* fontList_;
    QToolButton* bold_;
    QToolButton* italic_;
    QToolButton* underline_;
    QCheckBox* arabic_;
    QComboBox* sizeList_;
    ColorButton* color_;
    QComboBox* align_;
    QComboBox* yOffset_;
    QComboBox* effect_;
    QComboBox* speed_;
    QComboBox* stay_;
    QComboBox* border_;
    QComboBox* borderColor_;
    QComboBox* borderSpeed_;
    std::vector<PanelControls::Caption> captions_;
};
