#pragma once

#include "app/LivePreview.h"
#include "base/FileFailure.h"
#include "program/ItemType.h"
#include "richtext/CharFormat.h"
#include "richtext/RichText.h"
#include "ui/panel/ItemPanel.h"

#include <QFrame>
#include <QImage>

#include <functional>
#include <memory>

struct AppSettings;
class FileChooser;
class ItemControlsStack;
class ItemStore;
class PictureItemControls;
class TextFormatter;
class TextItemControls;
class TimeItemControls;

// The area right of the program tree where the selected item is edited: one set of controls per
// item type, only the shown item's set visible. Edits live in the controls until the item is
// stored; a text item's rich text lives in its file in the data folder. Also draws the preview of
// the text being edited, in memory.
class ItemPropertyPanel : public QFrame, public ItemPanel {
    Q_OBJECT
public:
    // The item "Modify" is for: the tree's selected item, or null for the root or no node.
    using SelectedItem = std::function<const ProgramItem*()>;
    // Tells the user something went wrong; a warning box unless set.
    using MessageSink = std::function<void(const QString&)>;

    // The settings give the folders and the last face, size and colour, and keep them; they and
    // the chooser must outlive the panel. The last choice is selected in the format controls.
    ItemPropertyPanel(AppSettings& settings, FileChooser& files, QWidget* parent = nullptr);
    ~ItemPropertyPanel() override;

    // ItemPanel
    void showPanel(const ProgramItem& item) override;
    bool commitPanel(ProgramItem& item) override;
    void hidePanel(const ProgramItem& item) override;
    void takeKeyboard() override;
    void applyTexts(const UiText& texts) override;

    // As commitPanel, for a close that must go on: a rich text that cannot be written is added to
    // `failures` instead of being reported, and the item's other values are stored all the same.
    void commitForClose(ProgramItem& item, FileFailures& failures);

    void setSelectedItem(SelectedItem source) { selected_ = std::move(source); }
    void setMessageSink(MessageSink sink) { report_ = std::move(sink); }

    // A found screen starts over in red: the colour button shows the settings' colour and what is
    // typed next takes the format built from the settings, without bold, italic or underline.
    // The text already typed keeps its format.
    void applyDefaultFormat();
    // Draws the preview again: the text being edited, or black when no text item is shown.
    void refreshPreview();
    const QImage& previewPicture() const { return picture_; }
    // The text the preview shows, as read back from its rich text.
    const RichText& previewedText() const { return preview_.drawnText(); }
    // The text being edited as last drawn, with its pages; null unless a readable text is shown.
    const LivePreview* livePreview() const;

    // The values of the item's type as the controls hold them now, into `item`; the rich text is
    // not written anywhere.
    void storeControls(ProgramItem& item) const;

    // The B, I and U buttons: what the selection or the caret has.
    bool boldOn() const;
    bool italicOn() const;
    bool underlineOn() const;
    // No bold, italic or underline; the face, size and colour of the settings.
    CharFormat defaultCharFormat() const;
    // The format the six format controls describe now.
    CharFormat chosenFormat() const;

    TextItemControls* textControls() const;
    PictureItemControls* imageControls() const;
    PictureItemControls* animationControls() const;
    TimeItemControls* timeControls() const;

signals:
    // After every refresh: the picture to show, one pixel per LED.
    void previewRefreshed(const QImage& picture);
    // The shown text item's rich-text file could not be read; `message` names it and the reason.
    void textUnreadable(const QString& message);
    // "Modify" chose a new picture or animation file for the selected item.
    void fileChosen(const QString& path);

private:
    void modify(ItemType type);
    void report(const QString& message);

    AppSettings& settings_;
    FileChooser& chooser_;
    ItemControlsStack* controls_;
    TextFormatter* formatter_;
    std::unique_ptr<ItemStore> store_;
    LivePreview preview_;
    QImage picture_;
    SelectedItem selected_;
    MessageSink report_;
};
