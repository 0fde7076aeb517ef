/*
 * Runs the screen-parameter dialog: a table of saved screen set-ups, a ScreenChoicePanel with one
 * list per parameter, an access-code box, buttons and a two-pane status bar. Choosing a row loads
 * its texts into the lists, Add and Edit write the lists back as a row, and Apply copies the lists
 * into the settings and emits applied. Reading and sending go through a ParameterExchange, which
 * is built with the dialog itself and receives timer events through timerRelay_. The lists and
 * buttons start disabled, open only after the access code matches, and are locked again while a
 * card command runs.
 */
#include "ui/ScreenParaDialog.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "commands/ParameterExchange.h"
#include "commands/QtTimerService.h"
#include "link/HidLink.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenPara.h"
#include "ui/ScreenChoicePanel.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

const QColor kBackground(188, 197, 230);
// Left, top, width, height in window pixels.
const QRect kSavedListRect(10, 10, 480, 280);
// The host label and list take the same place as the code label and box, and replace them once the
// code unlocks.
const QRect kCodeLabelRect(10, 300, 80, 20);
const QRect kCodeBoxRect(100, 302, 50, 16);
const QRect kHostListRect(100, 300, 50, 20);
// Six buttons in a row from x 160, one every 90 pixels: the last starts at 160 + 5 × 90 = 610 and
// ends at 690.
constexpr int kFirstButtonLeft = 160;
constexpr int kButtonStep = 90;
constexpr QSize kButtonSize(80, 20);
// The status pane has a fixed width; the summary pane takes the rest.
constexpr int kStatusPaneWidth = 425;
// The unlock compares no more than this much of the box, whatever it holds.
constexpr int kCodeCompared = 9;

// Also the buttons' first captions, until applyTexts looks them up.
constexpr const char* kButtonKeys[] = {"add", "edit", "del", "apply", "getPara", "sendPara"};
// Columns whose heading follows the language; the others keep their fixed words.
constexpr struct {
    int column;
    const char* key;
} kColumnKeys[] = {{0, "port"}, {1, "addr"}, {2, "height"}, {3, "width"}, {7, "bright"}, {8, "bat"}};

// A text that starts with a tab is centred in its pane, as on the main window's status line.
void setPaneText(QLabel* pane, const QString& text) {
    // trimmed() below removes the tab, so the tab only chooses the alignment.
    pane->setAlignment((text.startsWith(u'\t') ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    pane->setText(text.trimmed());
}

QLabel* newPane(QStatusBar* bar, const QString& name) {
    auto* pane = new QLabel(bar);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    // Plain text, so a summary containing "<" isn't read as markup.
    pane->setTextFormat(Qt::PlainText);
    pane->setAccessibleName(name);
    return pane;
}

} // namespace

ScreenParaDialog::ScreenParaDialog(AppSettings& settings, const UiText& texts, HidLink& link, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      settings_(settings), texts_(texts), link_(link) {
    // Modeless: the main window stays usable while this one is open.
    setModal(false);
    setFixedSize(kWidth, kHeight);
    // Centred on the primary screen; with no screen, the window stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    // Created in the order a keyboard user tabs through them.
    buildSavedList();
    choices_ = new ScreenChoicePanel(this);
    buildCodeAndHost();
    buildButtons();
    buildStatusBar();

    // The timer service reports to the relay, which forwards to the exchange only once setClient
    // below names it; the exchange needs the timers, so it is built after them.
    timers_ = std::make_unique<QtTimerService>(timerRelay_);
    exchange_ = std::make_unique<ParameterExchange>(*this, link_, *timers_, settings_.screenPara, texts_);
    timerRelay_.setClient(exchange_.get());

    // Locked until checkCode accepts the access code.
    setPanelControlsEnabled(false);
    loadFromSettings();
    writeSummary();
    std::vector<ScreenParaEntry> list;
    // Rows come from the file named in the settings, in file order.
    loadScreenFile(settings_.screenParaPath, list);
    for (const ScreenParaEntry& entry : list) {
        const int row = saved_->rowCount();
        saved_->insertRow(row);
        setRow(row, entry);
    }
}

ScreenParaDialog::~ScreenParaDialog() {
    // The relay is cut first, so no timer reaches the exchange while it stops; then the link
    // forgets the exchange before it is freed.
    timerRelay_.setClient(nullptr);
    exchange_->stop();
    link_.forget(exchange_.get());
}

void ScreenParaDialog::buildSavedList() {
    // One column per ScreenParaEntry field; setRow and rowEntry use the field index as the column.
    saved_ = new QTableWidget(0, ScreenParaEntry::kFieldCount, this);
    saved_->setGeometry(kSavedListRect);
    saved_->setAccessibleName(tr("Saved screen set-ups"));
    saved_->setHorizontalHeaderLabels({QStringLiteral("Port"), QStringLiteral("Address"),
                                       QStringLiteral("Height"), QStringLiteral("Width"),
                                       QStringLiteral("RGB"), QStringLiteral("OE"), QStringLiteral("Data"),
                                       QStringLiteral("Brightness"), QStringLiteral("Battery")});
    saved_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    // A column can be dragged to half its width but no narrower.
    saved_->horizontalHeader()->setMinimumSectionSize(kColumnWidth / 2);
    saved_->verticalHeader()->hide();
    saved_->setShowGrid(true);
    saved_->setWordWrap(false);
    // Rows change only through the buttons.
    saved_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    saved_->setSelectionBehavior(QAbstractItemView::SelectRows);
    saved_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list instead of walking its cells.
    saved_->setTabKeyNavigation(false);
    // The chosen row stays white on the selection colour when another control has the focus.
    QPalette palette = saved_->palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    // The Inactive group copies the Active highlight, so the selection keeps its look when focus
    // leaves.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
    }
    saved_->setPalette(palette);

    connect(saved_, &QTableWidget::cellClicked, this, [this] { loadRow(saved_->currentRow()); });
    connect(saved_, &QTableWidget::activated, this, [this] { loadRow(saved_->currentRow()); });
    // Moving through the rows with the keyboard loads them as clicks do.
    connect(saved_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // selecting_ is set while the dialog moves the current row itself, after Add for example,
        // so the row just written isn't loaded back.
        if (!selecting_)
            loadRow(row);
    });
}

void ScreenParaDialog::buildCodeAndHost() {
    codeLabel_ = new QLabel(QStringLiteral("Access code"), this);
    codeLabel_->setGeometry(kCodeLabelRect);
    codeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    codeBox_ = new QLineEdit(this);
    codeBox_->setGeometry(kCodeBoxRect);
    // The box accepts kCodeLength characters; checkCode compares only the first kCodeCompared.
    codeBox_->setMaxLength(kCodeLength);
    codeBox_->setEchoMode(QLineEdit::Password);
    codeBox_->setAccessibleName(codeLabel_->text());
    codeLabel_->setBuddy(codeBox_);
    // Checked on every keystroke; no Return is needed.
    connect(codeBox_, &QLineEdit::textChanged, this, &ScreenParaDialog::checkCode);

    hostLabel_ = new QLabel(QStringLiteral("Host address"), this);
    hostLabel_->setGeometry(kCodeLabelRect);
    hostLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hostList_ = new QComboBox(this);
    hostList_->setGeometry(kHostListRect);
    hostList_->addItems(ScreenPara::hostAddrLabels());
    hostList_->setAccessibleName(hostLabel_->text());
    hostLabel_->setBuddy(hostList_);
    // Hidden until the code is accepted.
    hostLabel_->hide();
    hostList_->hide();
    // Frames go to the new address from now on, without "Apply".
    connect(hostList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 (no selection) leaves the setting as it is.
        if (index >= 0)
            settings_.screenPara.hostAddr = static_cast<std::uint8_t>(index);
    });
}

void ScreenParaDialog::buildButtons() {
    for (int b = 0; b < kButtonCount; ++b) {
        auto* button = new QPushButton(QString::fromLatin1(kButtonKeys[b]), this);
        // All buttons sit at y 300, the row of the code box.
        button->setGeometry(QRect(QPoint(kFirstButtonLeft + b * kButtonStep, 300), kButtonSize));
        // Return in a list or the code box must not press a button.
        button->setAutoDefault(false);
        buttons_[b] = button;
    }
    connect(buttons_[Add], &QPushButton::clicked, this, &ScreenParaDialog::addRow);
    connect(buttons_[Edit], &QPushButton::clicked, this, &ScreenParaDialog::editRow);
    connect(buttons_[Delete], &QPushButton::clicked, this, &ScreenParaDialog::deleteRow);
    connect(buttons_[Apply], &QPushButton::clicked, this, &ScreenParaDialog::apply);
    connect(buttons_[GetPara], &QPushButton::clicked, this, [this] { exchange_->getPara(); });
    connect(buttons_[SendPara], &QPushButton::clicked, this, [this] { exchange_->sendPara(); });
}

void ScreenParaDialog::buildStatusBar() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    statusPane_ = newPane(statusBar_, tr("Status"));
    statusPane_->setFixedWidth(kStatusPaneWidth);
    summaryPane_ = newPane(statusBar_, tr("Screen set-up"));
    // The second pane takes what is left once the bar's margins are counted.
    statusBar_->addWidget(statusPane_);
    // Stretch 1 gives the summary pane all remaining width.
    statusBar_->addWidget(summaryPane_, 1);
}

void ScreenParaDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Pinned to the bottom edge at full width on each resize, since no layout places it.
    const int h = statusBar_->sizeHint().height();
    statusBar_->setGeometry(0, height() - h, width(), h);
}

void ScreenParaDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!sizeKept_) {
        sizeKept_ = true;
        // Deferred by one event-loop turn so the frame can be measured after the window is shown;
        // sizeKept_ makes this happen on the first show only.
        QTimer::singleShot(0, this, &ScreenParaDialog::keepOuterSize);
    }
}

// The window's outer size, frame included, is fixed; a window manager's frame comes off the inside.
void ScreenParaDialog::keepOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    // When either frame dimension is zero or less, the size stays as it is.
    if (frame.isEmpty())
        return;
    // A frame 8 wide and 31 high shrinks the client area by that much, so the outer size stays
    // kWidth by kHeight.
    setFixedSize(kWidth - frame.width(), kHeight - frame.height());
}

void ScreenParaDialog::showFromMenu() {
    // Texts first, so the window shows in the current language.
    applyTexts();
    show();
    raise();
    activateWindow();
    // The lists are locked while an exchange reads them or fills them.
    if (!exchange_->isRunning())
        loadFromSettings();
    writeSummary();
}

void ScreenParaDialog::applyTexts() {
    // Trimmed, as a message may carry a leading tab for centring.
    setWindowTitle(texts_.message(StatusMessage::ScreenParameters).trimmed());
    choices_->applyTexts(texts_);
    codeLabel_->setText(texts_.lookup(QStringLiteral("pass")));
    codeBox_->setAccessibleName(codeLabel_->text());
    hostLabel_->setText(texts_.lookup(QStringLiteral("hostAddr")));
    hostList_->setAccessibleName(hostLabel_->text());
    for (int b = 0; b < kButtonCount; ++b)
        buttons_[b]->setText(texts_.lookup(QString::fromLatin1(kButtonKeys[b])));
    for (const auto& c : kColumnKeys) {
        // Only these columns follow the language, and their widths are reset to kColumnWidth each
        // time.
        saved_->horizontalHeaderItem(c.column)->setText(texts_.lookup(QString::fromLatin1(c.key)));
        saved_->setColumnWidth(c.column, kColumnWidth);
    }
    // A heading longer than its narrow column is read in full from its tip.
    for (int column = 0; column < saved_->columnCount(); ++column) {
        QTableWidgetItem* heading = saved_->horizontalHeaderItem(column);
        heading->setToolTip(heading->text());
    }
}

void ScreenParaDialog::loadFromSettings() {
    choices_->chooseFrom(settings_.screenPara);
    // Changing the index fires the host list's handler, which writes the same value back to the
    // settings.
    hostList_->setCurrentIndex(settings_.screenPara.hostAddr);
}

QString ScreenParaDialog::summary(const ScreenPara& s) {
    const QStringList widths = ScreenPara::widthLabels(s.height());
    // The leading tab centres the text in its pane. QStringList::value gives an empty string for
    // an index outside a list, so an unknown port prints nothing before its comma.
    return u'\t' + ScreenPara::portLabels().value(s.port) + u',' + ScreenPara::addrLabels().value(s.addr) +
           u',' + ScreenPara::heightLabels().value(s.yIndex) + u'*' + widths.value(s.xIndex) + u',' +
           ScreenPara::rgbLabels().value(s.rgb) + u',' + ScreenPara::oeLabels().value(s.oe) + u',' +
           ScreenPara::dataLabels().value(s.polarity) + u',' + ScreenPara::brightLabels().value(s.bright) +
           u',' + ScreenPara::batLabels().value(s.bat);
}

void ScreenParaDialog::writeSummary() {
    summaryText_ = summary(settings_.screenPara);
    setPaneText(summaryPane_, summaryText_);
}

void ScreenParaDialog::checkCode() {
    // Compares only the first kCodeCompared characters, so characters typed after a match still
    // unlock; once unlocked, later edits do nothing.
    if (unlocked_ || codeBox_->text().left(kCodeCompared) != settings_.accessCode)
        return;
    unlocked_ = true;
    // Focus is read before hiding, because hiding the focused box moves focus elsewhere.
    const bool focused = codeBox_->hasFocus();
    codeLabel_->hide();
    codeBox_->hide();
    hostLabel_->show();
    hostList_->show();
    // Controls stay locked if a card command holds the lock; enableControls combines both flags.
    setPanelControlsEnabled(true);
    if (focused)
        hostList_->setFocus();
}

void ScreenParaDialog::setPanelControlsEnabled(bool enabled) {
    // Kept apart from commandLocked_, so unlocking during a command, or a command ending before
    // unlock, still gives the right state.
    controlsWanted_ = enabled;
    enableControls();
}

void ScreenParaDialog::lockForCardCommand(bool locked) {
    commandLocked_ = locked;
    enableControls();
}

void ScreenParaDialog::enableControls() {
    // Unlocking during a read leaves controls disabled until lockForCardCommand(false).
    const bool enabled = controlsWanted_ && !commandLocked_;
    saved_->setEnabled(enabled);
    for (int field = 0; field < ScreenChoicePanel::kFieldCount; ++field)
        choices_->list(field)->setEnabled(enabled);
    hostList_->setEnabled(enabled);
    for (QPushButton* button : buttons_)
        button->setEnabled(enabled);
}

void ScreenParaDialog::showPanelStatus(const QString& text) {
    statusText_ = text;
    setPaneText(statusPane_, text);
}

ParaBlock ScreenParaDialog::paraBlockFromLists() const {
    // The lists give the geometry; the buffer size comes from the stored settings, not from the
    // lists.
    return choices_->paraBlock(settings_.screenPara.max_buffer_size);
}

void ScreenParaDialog::showParameterReply(const ParameterReply& reply) {
    choices_->showReply(reply);
}

void ScreenParaDialog::setRow(int row, const ScreenParaEntry& entry) {
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field) {
        auto* item = new QTableWidgetItem(entry.text(field));
        item->setTextAlignment(Qt::AlignCenter);
        // Selectable but not editable.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // setItem takes ownership and replaces any item already in that cell.
        saved_->setItem(row, field, item);
    }
}

void ScreenParaDialog::selectRow(int row) {
    // The guard stops currentCellChanged from loading this row back into the lists.
    selecting_ = true;
    saved_->setCurrentCell(row, 0);
    selecting_ = false;
}

void ScreenParaDialog::addRow() {
    const int row = saved_->rowCount();
    saved_->insertRow(row);
    // The new row at the end holds the lists' current texts and is made current without a reload.
    setRow(row, choices_->entry());
    selectRow(row);
}

void ScreenParaDialog::editRow() {
    const int row = saved_->currentRow();
    // With no current row, nothing changes.
    if (row >= 0)
        setRow(row, choices_->entry());
}

void ScreenParaDialog::deleteRow() {
    const int row = saved_->currentRow();
    if (row < 0)
        return;
    // Removing a row moves the current cell; the guard stops that move from loading a row before
    // the chosen one is set.
    selecting_ = true;
    saved_->removeRow(row);
    selecting_ = false;
    if (saved_->rowCount() == 0)
        return;
    // The row now at the deleted position, or the last row when the end was deleted: deleting row
    // 4 of 5 selects row 3.
    const int next = std::min(row, saved_->rowCount() - 1);
    selectRow(next);
    // Loaded here because selectRow suppresses the load.
    loadRow(next);
}

void ScreenParaDialog::loadRow(int row) {
    // Out-of-range rows, such as -1 from an empty table, are ignored.
    if (row < 0 || row >= saved_->rowCount())
        return;
    // Rows are matched to list entries by label text, not by position.
    choices_->chooseEntry(rowEntry(row));
}

ScreenParaEntry ScreenParaDialog::rowEntry(int row) const {
    ScreenParaEntry entry;
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field)
        if (const QTableWidgetItem* item = saved_->item(row, field))
            entry.setText(field, item->text());
    return entry;
}

void ScreenParaDialog::apply() {
    // The lists reach the settings only here; the summary pane then shows the new set-up.
    choices_->takeInto(settings_.screenPara);
    writeSummary();
    emit applied();
}

std::vector<ScreenParaEntry> ScreenParaDialog::entries() const {
    std::vector<ScreenParaEntry> list;
    for (int row = 0; row < saved_->rowCount(); ++row)
        list.push_back(rowEntry(row));
    return list;
}

bool ScreenParaDialog::saveScreenList() const {
    // Saves every row as it is shown, in table order, and reports whether the file was written.
    return saveScreenFile(settings_.screenParaPath, entries());
}

void ScreenParaDialog::endExchange() {
    exchange_->stop();
}

void ScreenParaDialog::done(int result) {
    // A running exchange stops before the dialog closes, whether through a button, Escape or the
    // close button.
    endExchange();
    QDialog::done(result);
}
