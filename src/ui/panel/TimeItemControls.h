#pragma once

#include "ui/panel/PanelControls.h"

#include <QWidget>

#include <vector>

class ProgramItem;
class QComboBox;
class UiText;

// The controls of a clock item: how long the date and the time stay.
class TimeItemControls : public QWidget {
    Q_OBJECT
public:
    explicit TimeItemControls(QWidget* parent = nullptr);

    void showValues(const ProgramItem& item);
    void storeValues(ProgramItem& item) const;
    // Captions from `texts` (built-in ones without), mnemonics after those `taken`.
    void applyTexts(const UiText* texts, const Mnemonic& taken);

    QComboBox* dateDelayList() const { return dateDelay_; }
    QComboBox* timeDelayList() const { return timeDelay_; }

private:
    QComboBox* dateDelay_;
    QComboBox* timeDelay_;
    std::vector<PanelControls::Caption> captions_;
};
