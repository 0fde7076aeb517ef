/*
 * Runs a three-pane status bar: a status pane that falls back to the program file name, a
 * connection pane and a progress bar that stretches. Status text goes through putStatus into
 * setPaneText, and a single-shot timer sends the status pane back to showFileName when a message's
 * time is up. showConnection rebuilds the connection pane from the screen text and the chosen card
 * key. An event filter on that pane opens cardMenu, and a choice there updates the pane and emits
 * cardChosen. The file-name and card callbacks are optional; when unset they give an empty name
 * and no cards.
 */
#include "ui/StatusLine.h"

#include "screen/ScreenPara.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>

#include <cstdint>

StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent), status_(new QLabel(this)), connection_(new QLabel(this)),
      progress_(new QProgressBar(this)), statusTimer_(new QTimer(this)) {
    // The bar has no size grip; the pane widths alone set its layout.
    setSizeGripEnabled(false);
    status_->setFixedWidth(kPaneWidths[0]);
    connection_->setFixedWidth(kPaneWidths[1]);
    // The last pane takes what the window leaves, as its 230 pixels would overfill a 755-pixel window
    // once the bar's own margins are counted.
    progress_->setMinimumWidth(kPaneWidths[2] / 2);
    // Plain text makes any markup in a path or message show as written, not rendered.
    for (QLabel* pane : {status_, connection_}) {
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setTextFormat(Qt::PlainText);
    }
    status_->setAccessibleName(tr("Status"));
    connection_->setAccessibleName(tr("Connection"));
    progress_->setAccessibleName(tr("Progress"));
    // The bar starts at 0 of 100 until setProgressRange gives the real count.
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    addWidget(status_);
    addWidget(connection_);
    // Stretch 1 makes the progress bar alone take the width the two fixed panes leave.
    addWidget(progress_, 1);
    // Single-shot: each start schedules one return to the file name, and starting it again pushes
    // that return back.
    statusTimer_->setSingleShot(true);
    connect(statusTimer_, &QTimer::timeout, this, &StatusLine::showFileName);
    // The filter routes clicks on the connection pane to eventFilter, which opens the card menu.
    connection_->installEventFilter(this);
}

void StatusLine::setPaneText(QLabel* pane, const QString& text) {
    // The leading tab only marks centring; trimmed() removes it before the text is shown.
    const bool centred = text.startsWith(u'\t');
    pane->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    // A long path shows its end, where the file name is.
    const QString shown = text.trimmed();
    // The text is elided to the pane's current width less 6 pixels, and the tooltip keeps the
    // whole text.
    pane->setText(pane->fontMetrics().elidedText(shown, Qt::ElideLeft, pane->width() - 6));
    pane->setToolTip(shown);
}

void StatusLine::showStatusMessage(const QString& text) {
    putStatus(text);
    statusTimer_->start(kStatusMs);
}

// The running timer is not stopped here, so a pending timeout still replaces this text with the
// file name.
void StatusLine::putStatus(const QString& text) {
    statusText_ = text;
    setPaneText(status_, text);
}

void StatusLine::startStatusTimer(int ms) {
    statusTimer_->start(ms);
}

bool StatusLine::statusTimerActive() const {
    return statusTimer_->isActive();
}

void StatusLine::showFileName() {
    // The stop matters when this runs directly rather than from the timeout, so no later timeout
    // fires again.
    statusTimer_->stop();
    // With no file-name source the pane holds only the tab, which trims to an empty, centred text.
    putStatus(u'\t' + (fileName_ ? fileName_() : QString()));
}

QString StatusLine::connectionInfo(const ScreenPara& screen) {
    const std::uint16_t h = static_cast<std::uint16_t>(screen.height());
    // For example, a height of 16 and an xIndex of 1 give a width of 16 * 4 = 64 and the text
    // "addr,16*64". The cast keeps only 16 bits, so a product past 65535 wraps.
    const std::uint16_t w = static_cast<std::uint16_t>(h * (screen.xIndex + 3));
    const QString geometry = QStringLiteral("%1,%2*%3").arg(screen.addr).arg(h).arg(w);
    // Port 0 gives AUTO, a port up to 20 gives COM with its number, and any higher port gives USB.
    if (screen.port == 0)
        return QStringLiteral("\tAUTO,") + geometry;
    if (screen.port <= 20)
        return QStringLiteral("\tCOM%1,").arg(screen.port) + geometry;
    return QStringLiteral("\tUSB,") + geometry;
}

void StatusLine::showConnectionInfo(const ScreenPara& screen) {
    screenText_ = connectionInfo(screen);
    showConnection();
}

void StatusLine::showChosenCard(const QString& key) {
    chosenCard_ = key;
    showConnection();
}

void StatusLine::showConnection() {
    connectionText_ = screenText_;
    // An empty key means the first card found, so no " @" suffix is added.
    if (!chosenCard_.isEmpty())
        connectionText_ += QStringLiteral(" @") + CardDevice::shownKey(chosenCard_);
    setPaneText(connection_, connectionText_);
}

void StatusLine::setCardMenuTexts(const QString& anyCard, const QString& noCard) {
    anyCardText_ = anyCard;
    noCardText_ = noCard;
}

QMenu* StatusLine::cardMenu() {
    // Fewer than two cards with no earlier choice gives no menu. Once a card has been chosen, the
    // menu still opens, so the choice can be undone.
    const std::vector<CardDevice> cards = cards_ ? cards_() : std::vector<CardDevice>();
    // One card and no choice made: the card is the one, there is nothing to choose.
    if (cards.size() < 2 && chosenCard_.isEmpty())
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAccessibleName(tr("Cards"));
    // The group is exclusive, so at most one entry is checked: the one whose key equals
    // chosenCard_.
    auto* group = new QActionGroup(menu);
    const auto add = [this, menu, group](const QString& text, const QString& key) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(key == chosenCard_);
        group->addAction(action);
        // The pane is updated before the signal is emitted, so receivers already see the new text.
        connect(action, &QAction::triggered, this, [this, key] {
            showChosenCard(key);
            emit cardChosen(key);
        });
    };
    // The empty key marks "first found", and this entry is checked while no card is chosen.
    add(anyCardText_.isEmpty() ? QStringLiteral("First card found") : anyCardText_, QString());
    menu->addSeparator();
    if (cards.empty())
        menu->addAction(noCardText_.isEmpty() ? QStringLiteral("No card connected") : noCardText_)
            ->setEnabled(false);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardDevice& card = cards[i];
        // Entries are numbered from 1, for example "2  path  #serial  USB location", and a part is
        // left out when its field is empty.
        QString text = QStringLiteral("%1  %2").arg(i + 1).arg(card.path);
        if (!card.serial.isEmpty())
            text += QStringLiteral("  #") + card.serial;
        if (!card.location.isEmpty())
            text += QStringLiteral("  USB ") + card.location;
        add(text, card.key());
    }
    return menu;
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
    const bool click = event->type() == QEvent::MouseButtonPress &&
                       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (watched == connection_ && (click || event->type() == QEvent::ContextMenu)) {
        if (QMenu* menu = cardMenu()) {
            // The menu is parented to this bar; deleting it on close keeps repeated clicks from
            // piling up menus.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // The menu opens above the pane: the pane's global top-left corner, raised by the
            // menu's height.
            menu->popup(connection_->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
            // Returning true consumes the click. When there is no menu, the event goes to the base
            // filter.
            return true;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void StatusLine::setProgressRange(int maximum) {
    // An empty range would turn the bar into a busy indicator.
    progress_->setRange(0, maximum > 0 ? maximum : 1);
}

void StatusLine::setProgressPosition(int position) {
    progress_->setValue(position);
}

QString StatusLine::statusText() const {
    return statusText_;
}

QString StatusLine::connectionText() const {
    return connectionText_;
}
