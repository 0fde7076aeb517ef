#pragma once

#include "app/PagesCompiler.h"
#include "program/ProgramItem.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

struct AppSettings;
class PreviewBand;
class PreviewPlayer;
class ProgramList;
class LivePreview;
class QTimer;

// Decides what the preview band shows and keeps it current: the pages of the item selected, with
// the edits not yet stored, or of the first checked item when no item is selected; and, on Play,
// the whole program. Every picture comes from the card's own pages.
class PreviewDriver : public QObject {
    Q_OBJECT
public:
    // The selected item with the panel's edits; none for the root or no selection.
    using ShownItem = std::function<std::optional<ProgramItem>()>;
    // The text being edited as last drawn, with its pages; null unless a text item is shown.
    using EditedText = std::function<const LivePreview*()>;

    // Everything given must outlive the driver.
    PreviewDriver(PreviewBand& band, ShownItem shown, EditedText text, const ProgramList& program,
                  const AppSettings& settings, QObject* parent = nullptr);
    ~PreviewDriver() override;

    // Draws again once the waiting events have run, so a burst of changes draws once.
    void schedule();
    void updateNow();
    // The person changed the shown item: the preview leaves the play and shows the page edited,
    // the last when `atEnd` (typing at the end of a text). Drawn `atOnce` for typing, which
    // changes nothing but the text; else once the change (a new selection, say) is complete.
    void edited(bool atEnd = false, bool atOnce = false);

    void play();
    void stop();
    PreviewPlayer& player() const { return *player_; }
    // The checked items the last play compiled, in order.
    const std::vector<ProgramItem>& playedItems() const { return played_; }

signals:
    void playingChanged(bool playing);

private:
    SendGeometry geometry() const;
    PagesCompiler::Folders folders() const;
    // The item shown and whether it carries the panel's edits.
    std::optional<std::pair<ProgramItem, bool>> itemToShow() const;

    PreviewBand& band_;
    ShownItem shown_;
    EditedText text_;
    const ProgramList& program_;
    const AppSettings& settings_;
    PagesCompiler compiler_;
    PreviewPlayer* player_;
    QTimer* pending_;
    ItemKey shownKey_;
    bool toEnd_ = false; // the next drawing shows the text's last page
    std::vector<ProgramItem> played_;
};
