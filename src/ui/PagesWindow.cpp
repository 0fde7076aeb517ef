/*
 * Shows every page the current item would compile into for the configured screen, in its own
 * window, with a one-line summary above a scrollable picture. The item and the edited text come
 * from callbacks given at construction, and each redraw reads them afresh. The drawer turns them
 * into a picture and an encode result, and the summary reads that result. A redraw happens on show
 * and, while the window is visible, through a zero-interval single-shot timer, so several
 * scheduleUpdate calls in one event-loop turn merge into one redraw. applyTexts swaps in the title
 * and effect names of the chosen language.
 */
#include "ui/PagesWindow.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

PagesWindow::PagesWindow(EditedItem source, EditedText text, const ProgramList& program,
                         const AppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)), text_(std::move(text)), program_(program),
      settings_(settings) {
    setAccessibleName(tr("All pages"));
    // Built-in texts until applyTexts supplies the chosen language.
    title_ = UiText(QString()).lookup(QStringLiteral("allPages"));
    effectNames_ = UiText(QString()).effectNames();
    setWindowTitle(title_);
    resize(820, 420);

    summary_ = new QLabel(this);
    summary_->setAccessibleName(tr("Pages summary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // No parent here: setWidget on the scroll area below takes it over.
    picture_ = new QLabel;
    picture_->setAccessibleName(tr("Pages"));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(picture_);
    // The label keeps the picture's own size, set after each draw, so a large picture scrolls
    // rather than shrinks.
    scroll_->setWidgetResizable(false);
    scroll_->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(scroll_, 1);

    // With interval 0 it fires once control returns to the event loop, and start() on a running
    // timer restarts it.
    pending_ = new QTimer(this);
    pending_->setSingleShot(true);
    pending_->setInterval(0);
    connect(pending_, &QTimer::timeout, this, &PagesWindow::updateNow);
}

PagesWindow::~PagesWindow() = default;

void PagesWindow::applyTexts(const UiText& texts) {
    title_ = texts.lookup(QStringLiteral("allPages"));
    effectNames_ = texts.effectNames();
    setWindowTitle(title_);
    // A hidden window is redrawn by showEvent instead, so nothing is scheduled while hidden.
    if (isVisible())
        scheduleUpdate();
}

void PagesWindow::scheduleUpdate() {
    if (isVisible())
        pending_->start();
}

void PagesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Draws directly; updateNow stops any pending timer, so the redraw isn't repeated.
    updateNow();
}

QString PagesWindow::caption(const ProgramItem& item) const {
    // A clock item gets a fixed caption. Other items show their effect's name, or its number when
    // the index lies outside the list: effect 40 with 20 names gives "40".
    if (item.type() == ItemType::Time)
        return tr("%1: the sign draws its clock here").arg(item.name);
    const QString effect = item.effect >= 0 && item.effect < effectNames_.size()
                               ? effectNames_[item.effect]
                               : QString::number(item.effect);
    return tr("%1: %2").arg(item.name, effect);
}

void PagesWindow::updateNow() {
    pending_->stop();
    // An empty source callback counts as no item.
    const std::optional<ProgramItem> item = source_ ? source_() : std::nullopt;
    hasItem_ = item.has_value();
    if (!item) {
        // An empty result: the picture below becomes a null pixmap and the summary reports no
        // item.
        pages_ = {};
        setWindowTitle(title_);
    } else {
        const ScreenPara& screen = settings_.screenPara;
        SendGeometry geometry;
        geometry.rgb = screen.rgb;
        // Height is cut to 8 bits and width to 16, as the geometry's fields hold them.
        geometry.height = static_cast<std::uint8_t>(screen.height());
        geometry.width = static_cast<std::uint16_t>(screen.width());
        // Only text items pass the editor's text; other items, or a missing callback, draw from
        // the item alone.
        const RichText* edited = item->type() == ItemType::Text && text_ ? text_() : nullptr;
        pages_ = drawer_.draw(*item, edited, settings_.dataFolder, program_.fileFolder(), geometry,
                              settings_.color, caption(*item));
        setWindowTitle(title_ + QStringLiteral(" - ") + item->name);
    }
    summary_->setText(summary());
    QPixmap pixmap = QPixmap::fromImage(pages_.picture);
    // A ratio of 1 makes one picture pixel one logical pixel, on scaled desktops too.
    pixmap.setDevicePixelRatio(1.0);
    picture_->setPixmap(pixmap);
    picture_->resize(pixmap.size());
}

QString PagesWindow::summary() const {
    if (!hasItem_)
        return tr("No item is shown.");
    const ScreenPara& screen = settings_.screenPara;
    const QString on = tr("the %1 x %2 screen").arg(screen.height()).arg(screen.width());
    // An encoding failure replaces the page count entirely; only Ok goes on to count pages.
    switch (pages_.result.status) {
    case EncodeStatus::TooLarge:
        return tr("Too large for the card on %1.").arg(on);
    case EncodeStatus::BadGeometry:
        return tr("Nothing can be compiled for %1.").arg(on);
    case EncodeStatus::Ok:
        break;
    }
    const QString pages = pages_.pageCount == 1 ? tr("1 page") : tr("%1 pages").arg(pages_.pageCount);
    // The drawer's tooLarge flag keeps the page count but adds the "too many to draw" note.
    if (pages_.tooLarge)
        return tr("%1 on %2: too many to draw.").arg(pages, on);
    return tr("%1 on %2.").arg(pages, on);
}
