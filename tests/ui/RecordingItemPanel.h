#pragma once

#include "program/ProgramItem.h"
#include "ui/panel/ItemPanel.h"

#include <QStringList>

// An item panel that logs every call as "show <name>", "commit <name>", "hide <name>" and edits one
// value, the effect: showing loads it, committing stores it, a test changes it as the user would.
class RecordingItemPanel : public ItemPanel {
public:
    void showPanel(const ProgramItem& item) override {
        calls.append(QStringLiteral("show ") + item.name);
        effect = item.effect;
    }
    bool commitPanel(ProgramItem& item) override {
        calls.append(QStringLiteral("commit ") + item.name);
        if (failCommit)
            return false;
        item.effect = effect;
        return true;
    }
    void hidePanel(const ProgramItem& item) override { calls.append(QStringLiteral("hide ") + item.name); }
    void takeKeyboard() override { ++keyboard; }
    void applyTexts(const UiText&) override {}

    QStringList calls;
    int effect = 0;
    int keyboard = 0; // how often the keyboard was asked for
    bool failCommit = false;
};
