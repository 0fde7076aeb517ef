#pragma once

#include "WindowFixture.h"
#include "app/AppSettings.h"
#include "program/ProgramItem.h"
#include "richtext/RichText.h"

#include <QStringList>

#include <memory>

#include <gtest/gtest.h>

class ItemPropertyPanel;

// A property panel on its own, over the settings of a fresh folder (no "app.ini": a 16 x 64
// screen), with scripted file dialogs and its messages collected.
class PanelTest : public ::testing::Test {
protected:
    PanelTest();
    ~PanelTest() override;

    // A new panel on `settings`, shown.
    std::unique_ptr<ItemPropertyPanel> makePanel();
    // A new text item whose rich text is "<name>" in the data folder.
    static ProgramItem textItem(const QString& name);
    // The rich text in the data folder's file `name`.
    RichText fileText(const QString& name) const;

    WindowFolder folder;
    AppSettings settings;
    ScriptedFileChooser files;
    QStringList messages;
};

// Picks the entry of `list` that reads `text`, as a person would; false when there is none.
bool pick(class QComboBox* list, const QString& text);
