#include "ui/StatusLine.h"

#include "screen/ScreenPara.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <cstdint>

StatusLine::StatusLine(QWidget* parent)
    : QStatusBar(parent), status_(new QLabel(this)), connection_(new QLabel(this)),
      progress_(new QProgressBar(this)), statusTimer_(new QTimer(this)) {
    setSizeGripEnabled(false);
    status_->setFixedWidth(kPaneWidths[0]);
    connection_->setFixedWidth(kPaneWidths[1]);
    // The last pane takes what the window leaves, as its 230 pixels would overfill a 755-pixel window
    // once the bar's own margins are counted.
    progress_->setMinimumWidth(kPaneWidths[2] / 2);
    for (QLabel* pane : {status_, connection_}) {
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setTextFormat(Qt::PlainText);
    }
    status_->setAccessibleName(tr("Status"));
    connection_->setAccessibleName(tr("Connection"));
    progress_->setAccessibleName(tr("Progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    addWidget(status_);
    addWidget(connection_);
    addWidget(progress_, 1);
    statusTimer_->setSingleShot(true);
    connect(statusTimer_, &QTimer::timeout, this, &StatusLine::showFileName);
}

void StatusLine::setPaneText(QLabel* pane, const QString& text) {
    const bool centred = text.startsWith(u'\t');
    pane->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    // A long path shows its end, where the file name is.
    const QString shown = text.trimmed();
    pane->setText(pane->fontMetrics().elidedText(shown, Qt::ElideLeft, pane->width() - 6));
    pane->setToolTip(shown);
}

void StatusLine::showStatusMessage(const QString& text) {
    putStatus(text);
    statusTimer_->start(kStatusMs);
}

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
    statusTimer_->stop();
    putStatus(u'\t' + (fileName_ ? fileName_() : QString()));
}

QString StatusLine::connectionInfo(const ScreenPara& screen) {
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
    connectionText_ = connectionInfo(screen);
    setPaneText(connection_, connectionText_);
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
