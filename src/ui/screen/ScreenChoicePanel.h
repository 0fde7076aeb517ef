#pragma once

#include "link/ParaBlock.h"
#include "screen/ScreenParaEntry.h"

#include <QGroupBox>

#include <array>
#include <cstdint>

class QComboBox;
class Mnemonic;
class QLabel;
class UiText;
struct ParameterReply;
struct ScreenPara;

// The framed group "Screen parameter" of nine labelled lists, port to battery, that make up one
// screen set-up. Lists are addressed by the positions of ScreenParaEntry's texts (0 port .. 8 battery).
// At the default font the rows stand 30 pixels apart, labels 60 pixels wide and lists 120; longer
// captions and larger fonts widen the columns and part the rows further.
class ScreenChoicePanel : public QGroupBox {
    Q_OBJECT
public:
    enum Field { Port, Addr, Height, Width, Rgb, Oe, Data, Bright, Bat };
    static constexpr int kFieldCount = ScreenParaEntry::kFieldCount;

    explicit ScreenChoicePanel(QWidget* parent = nullptr);

    QComboBox* list(int field) const { return lists_.at(field); }
    QLabel* label(int field) const { return labels_.at(field); }
    // Every entry a list can show; the width list's for the tallest height.
    static QStringList entries(int field);

    // The localized title and captions, each with a mnemonic of the window's; "RGB" and "OE" keep
    // their fixed words.
    void applyTexts(const UiText& texts, Mnemonic& mnemonic);
    // Chooses the entries the screen set-up names.
    void chooseFrom(const ScreenPara& screen);
    // Writes the chosen positions into the set-up (its host address and buffer size stay).
    void takeInto(ScreenPara& screen) const;
    // The labels of the chosen entries.
    ScreenParaEntry entry() const;
    // Chooses, in each list, the entry whose label begins with the entry's text; a text that
    // names no entry leaves its list as it is.
    void chooseEntry(const ScreenParaEntry& entry);
    // The parameters the lists show, for the card.
    ParaBlock paraBlock(int maxBufferSize) const;
    // Shows a card's parameters; a value with no entry leaves its list as it is.
    void showReply(const ParameterReply& reply);

private:
    void heightChosen();
    // Refills the width list for the chosen height, keeping its position.
    void rebuildWidths();
    int heightValue() const;
    // Chooses entry `index` in list `field`; -1 leaves the list as it is.
    void choose(int field, int index);
    // Chooses the positions in field order; one that no entry stands for leaves its list alone.
    void chooseAll(const std::array<int, kFieldCount>& positions);
    std::uint8_t chosen(int field) const; // the chosen position, 0 when none

    std::array<QLabel*, kFieldCount> labels_{};
    std::array<QComboBox*, kFieldCount> lists_{};
    bool choosing_ = false; // our own choices are not a user's choice of height
};
