/*
 * Runs the editor's status bar. Pane 0 moves between a running command's text, timed messages,
 * failures that wait for a click, and the program file name. Pane 1 joins the screen's connection
 * summary with the chosen card, and pane 2 shows transfer progress. A single-shot timer and a
 * ClickWatch decide when pane 0 falls back through showUnderneath, and failureShown_ tells which
 * of them applies. The file name and the card list come from callbacks the owner sets.
 */
#include "ui/window/StatusLine.h"

#include "screen/ScreenPara.h"
#include "ui/window/ClickWatch.h"
#include "ui/window/StatusPane.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>

#include <cstdint>

StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent), status_(new StatusPane(this)), connection_(new StatusPane(this)),
      progress_(new QProgressBar(this)), statusTimer_(new QTimer(this)) {
    setSizeGripEnabled(false);
    connection_->setKeepsWhole(true);
    status_->setLabel(tr("Status"));
    connection_->setLabel(tr("Connection"));
    progress_->setAccessibleName(tr("Progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    // A quarter of its 230-pixel share, 57 pixels, so the bar stays visible in a narrow window.
    progress_->setMinimumWidth(kPaneWidths[2] / 4);
    // Each pane keeps its share of the bar as the window grows; at the editor's own width the shares
    // come to the panes' widths, less the bar's margins.
    addWidget(status_, kPaneWidths[0]);
    addWidget(connection_, kPaneWidths[1]);
    addWidget(progress_, kPaneWidths[2]);
    statusTimer_->setSingleShot(true);
    // Precise: a coarse timer may run 5% past the 2 s people are promised.
    statusTimer_->setTimerType(Qt::PreciseTimer);
    connect(statusTimer_, &QTimer::timeout, this, &StatusLine::showUnderneath);
    // The filter turns clicks on the connection pane into the card menu (see eventFilter).
    connection_->installEventFilter(this);
    // Once showFailure arms the watch, it calls dismissFailure; every other text change in pane 0
    // disarms it.
    clicks_ = new ClickWatch(
        this, [this] { dismissFailure(); }, this);
}

void StatusLine::showStatusMessage(const QString& text) {
    // A new message replaces any failure shown, so a pending click must no longer clear it.
    clicks_->disarm();
    failureShown_ = false;
    statusText_ = text;
    status_->setStatusText(text);
    statusTimer_->start(statusMs_);
}

void StatusLine::showFailure(const QString& text, const QStringList& details) {
    // No timer: a failure read only after it vanished was never read.
    statusTimer_->stop();
    statusText_ = text;
    status_->setStatusText(text, details);
    failureShown_ = true;
    clicks_->arm();
}

void StatusLine::dismissFailure() {
    clicks_->disarm();
    // A watch that fires after the failure has already given way changes nothing.
    if (!failureShown_)
        return;
    failureShown_ = false;
    showUnderneath();
}

void StatusLine::putStatus(const QString& text) {
    // An earlier message's timer must not take the running command's text away.
    statusTimer_->stop();
    clicks_->disarm();
    failureShown_ = false;
    runningText_ = text;
    statusText_ = text;
    status_->setStatusText(text);
}

void StatusLine::showUnderneath() {
    if (runningText_.isEmpty()) {
        showFileName();
        return;
    }
    statusText_ = runningText_;
    status_->setStatusText(runningText_);
}

void StatusLine::startStatusTimer(int ms) {
    statusTimer_->start(ms);
}

bool StatusLine::statusTimerActive() const {
    return statusTimer_->isActive();
}

int StatusLine::statusTimerRemaining() const {
    return statusTimer_->remainingTime();
}

void StatusLine::showFileName() {
    statusTimer_->stop();
    // The tab centres the name; with no source set, the pane holds only the tab and shows empty.
    statusText_ = u'\t' + (fileName_ ? fileName_() : QString());
    status_->setStatusText(statusText_);
}

QString StatusLine::connectionInfo(const ScreenPara& screen) {
    // Example: height 16, xIndex 1 and port 0 give w = 16 × 4 = 64 and "\tAUTO,<addr>,16*64"; port
    // 5 gives "\tCOM5,…", and port 21 or more gives "\tUSB,…".
    const std::uint16_t h = static_cast<std::uint16_t>(screen.height());
    const std::uint16_t w = static_cast<std::uint16_t>(h * (screen.xIndex + 3));
    const QString geometry = QStringLiteral("%1,%2*%3").arg(screen.addr).arg(h).arg(w);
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
    // Rebuilt from both parts each time, so a new screen setting keeps the chosen card and a new
    // card keeps the screen setting.
    connectionText_ = screenText_;
    if (!chosenCard_.isEmpty())
        connectionText_ += QStringLiteral(" @") + CardDevice::shownKey(chosenCard_);
    connection_->setStatusText(connectionText_);
}

void StatusLine::setPaneNames(const QString& status, const QString& connection, const QString& progress,
                              const QString& cards) {
    // The panes' names are their texts; what each pane is goes to its label.
    status_->setLabel(status);
    connection_->setLabel(connection);
    progress_->setAccessibleName(progress);
    cardsName_ = cards;
}

void StatusLine::setCardMenuTexts(const QString& anyCard, const QString& noCard) {
    anyCardText_ = anyCard;
    noCardText_ = noCard;
}

QMenu* StatusLine::cardMenu() {
    const std::vector<CardDevice> cards = cards_ ? cards_() : std::vector<CardDevice>();
    // One card and no choice made: the card is the one, there is nothing to choose.
    if (cards.size() < 2 && chosenCard_.isEmpty())
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setAccessibleName(cardsName_);
    // The group makes the entries exclusive; the checked one is the entry whose key equals
    // chosenCard_, and the empty key is the first-found entry.
    auto* group = new QActionGroup(menu);
    const auto add = [this, menu, group](const QString& text, const QString& key) {
        QAction* action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(key == chosenCard_);
        group->addAction(action);
        // The pane is updated before cardChosen is emitted, so receivers already see the new text.
        connect(action, &QAction::triggered, this, [this, key] {
            showChosenCard(key);
            emit cardChosen(key);
        });
    };
    add(anyCardText_.isEmpty() ? QStringLiteral("First card found") : anyCardText_, QString());
    menu->addSeparator();
    if (cards.empty())
        menu->addAction(noCardText_.isEmpty() ? QStringLiteral("No card connected") : noCardText_)
            ->setEnabled(false);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardDevice& card = cards[i];
        // Entries are numbered from 1 in the order the source gives, then the path, then the
        // serial and USB location when known.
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
    // A left press and a context-menu request both open the menu; with nothing to choose, the
    // event goes on to QStatusBar.
    if (watched == connection_ && (click || event->type() == QEvent::ContextMenu)) {
        if (QMenu* menu = cardMenu()) {
            // The menu is parented to the bar, so deleting it on close keeps each opening from
            // leaving one behind.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // Placed so its bottom edge meets the pane's top-left corner, above the status bar.
            menu->popup(connection_->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
            return true;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void StatusLine::setProgressRange(int maximum) {
    // An empty range would turn the bar into a busy indicator.
    progress_->setRange(0, maximum > 0 ? maximum : 1);
}

void StatusLine::clearProgress() {
    progress_->setRange(0, 100);
    progress_->setValue(0);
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
