#include "PanelFixture.h"

#include "richtext/RichTextReader.h"
#include "ui/ItemPropertyPanel.h"

#include <QComboBox>

PanelTest::PanelTest() {
    settings.loadSettings(folder.path());
}

PanelTest::~PanelTest() = default;

std::unique_ptr<ItemPropertyPanel> PanelTest::makePanel() {
    auto panel = std::make_unique<ItemPropertyPanel>(settings, files);
    panel->setMessageSink([this](const QString& message) { messages.append(message); });
    panel->show();
    return panel;
}

ProgramItem PanelTest::textItem(const QString& name) {
    ProgramItem item = ProgramItem::withDefaults(ItemType::Text);
    item.textDetail()->fileName = name;
    return item;
}

RichText PanelTest::fileText(const QString& name) const {
    RichTextReader reader;
    reader.load(settings.dataFolder + name);
    return reader.document();
}

bool pick(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    if (i < 0)
        return false;
    list->setCurrentIndex(i);
    return true;
}
