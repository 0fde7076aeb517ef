#pragma once

#include "WindowFixture.h"

#include "screen/ScreenParaEntry.h"
#include "ui/window/MainWindow.h"
#include "ui/screen/ScreenParaDialog.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QComboBox;

// The main window on its own folder with the screen window opened from System > Setting.
struct ScreenDialogFixture {
    // `appIni` becomes the folder's settings file; `saved` its screen file, when not empty.
    explicit ScreenDialogFixture(const QString& appIni, const std::vector<ScreenParaEntry>& saved = {});

    // Types the text into the access code box, key by key.
    void type(const QString& text) const;
    // Pastes the text into the access code box in one go.
    void paste(const QString& text) const;
    QComboBox* list(int field) const;
    // The positions chosen in the nine lists, port to battery.
    std::array<int, ScreenParaEntry::kFieldCount> choices() const;
    void click(ScreenParaDialog::Button button) const;
    // A mouse click on the row of the saved set-ups.
    void clickRow(int row) const;
    // All lists, buttons and the saved set-ups are enabled.
    bool lockableEnabled() const;
    // None of them is.
    bool lockableDisabled() const;

    WindowFolder folder;
    ScriptedFileChooser files;
    std::unique_ptr<MainWindow> window;
    ScreenParaDialog* dialog = nullptr;
};

// "[App]\nlanguage=3\n" followed by `keys`.
QString englishIni(const QString& keys = {});
ScreenParaEntry entryOf(const std::array<const char*, ScreenParaEntry::kFieldCount>& texts);
