/*
 * Picks the item the band should show and compiles its pages, or plays the whole program through
 * PreviewPlayer. updateNow is the one redraw: it shows the selected item with the panel's edits,
 * else the first checked item, else a black sign. It keeps the band's page when the same item is
 * drawn again. schedule and edited delay or force that redraw, and edited also stops a play. play
 * compiles every checked item into one timeline and records them in played_, so each frame can be
 * named.
 */
#include "ui/preview/PreviewDriver.h"

#include "app/AppSettings.h"
#include "app/LivePreview.h"
#include "app/PlayTimeline.h"
#include "program/ProgramList.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/preview/PreviewPlayer.h"

#include <QTimer>

#include <utility>

PreviewDriver::PreviewDriver(PreviewBand& band, ShownItem shown, EditedText text, const ProgramList& program,
                             const AppSettings& settings, QObject* parent)
    : QObject(parent), band_(band), shown_(std::move(shown)), text_(std::move(text)), program_(program),
      settings_(settings) {
    player_ = new PreviewPlayer(this);
    pending_ = new QTimer(this);
    pending_->setSingleShot(true);
    pending_->setInterval(0);
    connect(pending_, &QTimer::timeout, this, &PreviewDriver::updateNow);
    connect(&band_, &PreviewBand::playRequested, this, [this](bool on) { on ? play() : stop(); });
    connect(player_, &PreviewPlayer::frameShown, this, [this](const QImage& frame, int item, int page) {
        // An index outside played_, or a missing timeline, gives a line with no name and a count
        // of 0, which the band shows as nothing playing.
        const bool known = item >= 0 && item < static_cast<int>(played_.size());
        const PlayTimeline* timeline = player_->timeline();
        const int pages =
            known && timeline ? timeline->items()[static_cast<std::size_t>(item)].pageCount() : 0;
        band_.showFrame(frame, known ? played_[static_cast<std::size_t>(item)].name : QString(), page, pages);
    });
}

PreviewDriver::~PreviewDriver() = default;

SendGeometry PreviewDriver::geometry() const {
    const ScreenPara& screen = settings_.screenPara;
    SendGeometry g;
    g.rgb = screen.rgb;
    // SendGeometry holds the height in 8 bits and the width in 16.
    g.height = static_cast<std::uint8_t>(screen.height());
    g.width = static_cast<std::uint16_t>(screen.width());
    return g;
}

PagesCompiler::Folders PreviewDriver::folders() const {
    return {settings_.dataFolder, program_.fileFolder()};
}

std::optional<std::pair<ProgramItem, bool>> PreviewDriver::itemToShow() const {
    // An item from the selection is paired with true, so the panel's live text may be used for it.
    if (std::optional<ProgramItem> item = shown_ ? shown_() : std::nullopt)
        return std::make_pair(std::move(*item), true);
    // Nothing selected: what the sign shows first.
    for (const ProgramItem& item : program_.items()) {
        // With nothing selected, the first checked item in program order is shown as stored.
        if (item.check)
            return std::make_pair(item, false);
    }
    return std::nullopt;
}

void PreviewDriver::schedule() {
    pending_->start();
}

void PreviewDriver::edited(bool atEnd, bool atOnce) {
    // Any edit leaves play first; stop does nothing when nothing plays.
    stop();
    // toEnd_ stays set until the next draw, so an atEnd earlier in a burst is not lost to a later
    // false.
    toEnd_ = toEnd_ || atEnd;
    if (atOnce)
        updateNow();
    else
        schedule();
}

void PreviewDriver::updateNow() {
    // A direct call cancels the pending one, so a change drawn at once is not drawn a second time.
    pending_->stop();
    const auto shown = itemToShow();
    const SendGeometry screen = geometry();
    if (!shown) {
        // An empty program: the dark sign.
        QImage black(screen.width, screen.height, QImage::Format_RGB32);
        black.fill(Qt::black);
        band_.picture()->setPicture(black);
        band_.showPages(ItemPages(), QString(), false);
        // The key is cleared so the next item shown is never taken for the same one.
        shownKey_ = {};
        return;
    }
    const auto& [item, edited] = *shown;
    // The panel's live layout is used only for an edited text item.
    const LivePreview* live = edited && item.type() == ItemType::Text && text_ ? text_() : nullptr;
    ItemPages pages;
    if (live == nullptr)
        pages = compiler_.compile(item, nullptr, folders(), screen, settings_.color);
    else if (live->pages())
        // The text being edited is laid out once, by the panel; its pages are cut as they show.
        pages = ItemPages(item.type(), RecordHeader::forBitmap(item, false, 0), live->pages());
    else
        pages = ItemPages(item.type(), live->problem());
    // A null key never counts as the same item, so such an item always starts on its first page.
    const bool same = item.key() == shownKey_ && !shownKey_.isNull();
    shownKey_ = item.key();
    const int count = pages.pageCount();
    // The end of the text is on its last page, or on the first one the card gets for effect 2.
    const int end = pages.effect() == 2 ? 0 : count - 1;
    // Every draw clears toEnd_, but only live text acts on it.
    const bool toEnd = std::exchange(toEnd_, false) && live != nullptr;
    band_.showPages(std::move(pages), item.name, same);
    // setPage runs after showPages, so it replaces the page that showPages kept.
    if (toEnd)
        band_.setPage(end);
}

void PreviewDriver::play() {
    const auto shown = shown_ ? shown_() : std::nullopt;
    const LivePreview* live = shown && shown->type() == ItemType::Text && text_ ? text_() : nullptr;
    std::vector<ItemPages> pages;
    played_.clear();
    for (const ProgramItem& stored : program_.items()) {
        // The item being edited plays as the panel holds it.
        const bool isShown = shown && !stored.key().isNull() && stored.key() == shown->key();
        const ProgramItem& item = isShown ? *shown : stored;
        // Unchecked items are skipped, including the shown item when its box is unticked in the
        // panel.
        if (!item.check)
            continue;
        // Only the shown text item plays with the panel's drawn text.
        const RichText* text = isShown && live ? &live->drawnText() : nullptr;
        pages.push_back(compiler_.compile(item, text, folders(), geometry(), settings_.color));
        played_.push_back(item);
    }
    const SendGeometry screen = geometry();
    // The timeline's items are in the order of played_, which the frameShown handler uses to find
    // the names.
    PlayTimeline timeline(std::move(pages), QSize(screen.width, screen.height));
    band_.setPlaying(true);
    player_->start(std::move(timeline));
    emit playingChanged(true);
}

void PreviewDriver::stop() {
    // This returns early, with no signal, when neither the player nor the band is playing.
    if (!player_->isPlaying() && !band_.isPlaying())
        return;
    player_->stop();
    band_.setPlaying(false);
    emit playingChanged(false);
}
