/*
 * Sets up the fixture for the property panel tests. The constructor loads settings from the
 * fixture's own folder. makePanel returns a shown panel whose messages are appended to `messages`.
 * The helpers build a text item and read stored rich text back from the settings' data folder.
 */
#include "PanelFixture.h"

#include "richtext/RichTextReader.h"
#include "ui/panel/ItemPropertyPanel.h"

#include <QComboBox>

PanelTest::PanelTest() {
    settings.loadSettings(folder.path());
}

PanelTest::~PanelTest() = default;

std::unique_ptr<ItemPropertyPanel> PanelTest::makePanel() {
    auto panel = std::make_unique<ItemPropertyPanel>(settings, files);
    // The sink captures `this`, so any panel made here must not outlive the fixture.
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
    for (int i = 0; i < list->count(); ++i) {
        // The marks that keep "<<" from mirroring are not what a person reads.
        if (list->itemText(i).remove(QChar(0x200E)) == text) {
            list->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}
