#pragma once

#include "screen/ScreenParaEntry.h"

#include <QTableWidget>

#include <array>
#include <vector>

// The saved screen set-ups, one row each, nine centred columns port to battery. Every column is
// as wide as its heading and the longest text its list can give, and the columns share whatever
// room the window leaves. The marked row keeps its selection colours without the focus.
class SavedSetupTable : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kPreferredWidth = 480;

    explicit SavedSetupTable(QWidget* parent = nullptr);

    void setHeadings(const QStringList& headings);
    // The texts a column's cells can hold, which it must be wide enough for.
    void setColumnTexts(int column, const QStringList& texts);

    void appendRow(const ScreenParaEntry& entry);
    void setRow(int row, const ScreenParaEntry& entry);
    ScreenParaEntry rowEntry(int row) const;
    std::vector<ScreenParaEntry> entries() const;
    // Selects and marks the row without it counting as the user's choice.
    void markRow(int row);
    // Removes the row; the mark stays at its place or moves to the new last row. Returns the row
    // now marked, -1 when none is left.
    int removeMarkedRow(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose a row by click, keyboard or activation.
    void rowChosen(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int neededWidth(int column) const;
    int neededTotal() const;
    void fitColumns();
    void keepSelectionColours();

    std::array<QStringList, ScreenParaEntry::kFieldCount> columnTexts_;
    bool marking_ = false;
};
