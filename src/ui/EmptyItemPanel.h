#pragma once

#include "ui/ItemPanel.h"

// A panel without controls: it shows nothing and always stores.
class EmptyItemPanel : public ItemPanel {
public:
    void showPanel(ProgramItem&) override {}
    bool commitPanel(ProgramItem&) override { return true; }
    void hidePanel(const ProgramItem&) override {}
    void applyTexts(const UiText&) override {}
};
