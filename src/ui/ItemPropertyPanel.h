#pragma once

#include "app/LivePreview.h"
#include "base/FileFailure.h"
#include "program/ItemType.h"
#include "richtext/CharFormat.h"
#include "richtext/RichText.h"
#include "ui/ItemPanel.h"

#include <QFrame>
#include <QImage>

#include <functional>
#include <optional>

struct AppSettings;
class FileChooser;
class PictureItemControls;
class TextItemControls;
class TimeItemControls;
struct TextDetail;

// The area right of the program tree where the selected item is edited: one set of controls per
// item type, only the shown item's set visible. Edits live in the controls until the item is
// stored; a text item's rich text lives in its file in the data folder. Also draws the preview of
// the text being edited, in memory.
class ItemPropertyPanel : public QFrame, public ItemPanel {
    Q_OBJECT
public:
    // The item "Modify" changes: the tree's selected item, or null for the root or no node.
    using SelectedItem = std::function<ProgramItem*()>;
    // Tells the user something went wrong; a warning box unless set.
    using MessageSink = std::function<void(const QString&)>;

    // The settings give the folders and the last face, size and colour, and keep them; they and
    // the chooser must outlive the panel. The last choice is selected in the format controls.
    ItemPropertyPanel(AppSettings& settings, FileChooser& files, QWidget* parent = nullptr);
    ~ItemPropertyPanel() override;

    // ItemPanel
    void showPanel(ProgramItem& item) override;
    bool commitPanel(ProgramItem& item) override;
    void hidePanel(const ProgramItem& item) override;
    void applyTexts(const UiText& texts) override;

    // As commitPanel, for a close that must go on: a rich text that cannot be written is added to
    // `failures` instead of being reported, and the item's other values are stored all the same.
    void commitForClose(ProgramItem& item, FileFailures& failures);

    void setSelectedItem(SelectedItem source) { selected_ = std::move(source); }
    void setMessageSink(MessageSink sink) { report_ = std::move(sink); }

    // The face, size, colour and the three toggles to the selection, or to the word at the caret
    // and what is typed next; the face, size and colour become the settings' last choice.
    void applyTextFormat();
    // A found screen starts over in red: the colour button shows the settings' colour and what is
    // typed next takes the format built from the settings, without bold, italic or underline.
    // The text already typed keeps its format.
    void applyDefaultFormat();
    // Draws the preview again: the text being edited, or black when no text item is shown.
    void refreshPreview();
    const QImage& previewPicture() const { return picture_; }
    // The text the preview shows, as read back from its rich text.
    const RichText& previewedText() const { return preview_.drawnText(); }

    // The values of the item's type as the controls hold them now, into `item`; the rich text is
    // not written anywhere.
    void storeControls(ProgramItem& item) const;

    bool boldOn() const { return boldOn_; }
    bool italicOn() const { return italicOn_; }
    bool underlineOn() const { return underlineOn_; }
    // No bold, italic or underline; the face, size and colour of the settings.
    CharFormat defaultCharFormat() const;
    // The format the six format controls describe now.
    CharFormat chosenFormat() const;

    TextItemControls* textControls() const { return text_; }
    PictureItemControls* imageControls() const { return image_; }
    PictureItemControls* animationControls() const { return animation_; }
    TimeItemControls* timeControls() const { return time_; }

signals:
    // After every refresh: the picture to show, one pixel per LED.
    void previewRefreshed(const QImage& picture);
    // The shown text item's rich-text file could not be read; `message` names it and the reason.
    void textUnreadable(const QString& message);

private:
    QWidget* controlsOf(ItemType type) const;
    void preselectFormat();
    void toggle(bool& flag);
    void modify(ItemType type);
    bool writeRichText(const ProgramItem& item);
    // Writes the shown text when it was edited; the file and the reason when that failed.
    std::optional<FileFailure> storeRichText(const ProgramItem& item);
    void showRichText(const TextDetail& detail);

    AppSettings& settings_;
    FileChooser& chooser_;
    TextItemControls* text_;
    PictureItemControls* image_;
    PictureItemControls* animation_;
    TimeItemControls* time_;
    LivePreview preview_;
    QImage picture_;
    SelectedItem selected_;
    MessageSink report_;
    QString saveFailedText_;
    QString unreadableText_;
    // The shown text as it was read (or last written): only a text that differs is written.
    RichText shownText_;
    // The shown text could not be read: its file is never written from the notice in the box.
    bool textUnreadable_ = false;
    bool boldOn_ = false;
    bool italicOn_ = false;
    bool underlineOn_ = false;
};
