/*
 * Builds and runs the screen set-up window. The constructor creates the saved set-up table, the
 * choice panel, the code box and host list, the buttons and the status bar. It then lays them out
 * and appends the rows read from the screen file. Typing the access code swaps the code widgets
 * for the host widgets and unlocks the controls. Whether controls are enabled depends on two
 * flags, the panel's own wish and the main window's command lock, which enableControls combines.
 * Read and send run through the dialog's own CardSession, which calls back jobStarted,
 * parametersRead and jobEnded. Apply copies the lists into the shared settings, rewrites the
 * summary and emits applied.
 */
#include "ui/screen/ScreenParaDialog.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "commands/CardOutcome.h"
#include "commands/CardSession.h"
#include "commands/CardWords.h"
#include "commands/FailureHints.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenPara.h"
#include "ui/look/WindowLook.h"
#include "ui/screen/AccessCodeBox.h"
#include "ui/screen/SavedSetupTable.h"
#include "ui/screen/ScreenChoicePanel.h"
#include "ui/window/ClickWatch.h"
#include "ui/window/StatusPane.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

// The classic window's measures at the default font: margins and gaps of 10 pixels, the code
// and host address captions 80 pixels wide, buttons 80.
constexpr int kGap = 10;
constexpr int kCaptionWidth = 80;
constexpr int kButtonWidth = 80;
// The unlock compares no more than this much of the box, whatever it holds.
constexpr int kCodeCompared = 9;

// Both arrays are indexed by the Button enum, so their order must stay Add, Edit, Delete, Apply,
// GetPara, SendPara. The keys are looked up in the texts, and the English words are the captions
// until applyTexts runs.
constexpr const char* kButtonKeys[] = {"add", "edit", "del", "apply", "getPara", "sendPara"};
constexpr const char* kButtonEnglish[] = {"Add", "Edit", "Delete", "Apply", "Read params", "Send params"};
// Columns whose heading follows the language; the others keep their fixed words.
constexpr const char* kColumnKeys[] = {"port", "addr", "height", "width", "", "", "data", "bright", "bat"};
// Both arrays are indexed by field number, and an empty key marks a heading that keeps its fixed
// word, so the RGB and OE columns read the same in every language.
constexpr const char* kColumnWords[] = {"Port", "Address", "Height",     "Width",  "RGB",
                                        "OE",   "Data",    "Brightness", "Battery"};

// With null texts, as at construction, every column gets its English word. Otherwise only columns
// with a non-empty key are looked up: column 0 asks for "port", while column 5 stays "OE".
QStringList headings(const UiText* texts) {
    QStringList words;
    for (int column = 0; column < ScreenParaEntry::kFieldCount; ++column) {
        const bool fixed = *kColumnKeys[column] == '\0' || texts == nullptr;
        words << (fixed ? QString::fromLatin1(kColumnWords[column])
                        : texts->lookup(QString::fromLatin1(kColumnKeys[column])));
    }
    return words;
}

} // namespace

ScreenParaDialog::ScreenParaDialog(AppSettings& settings, const UiText& texts, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      settings_(settings), texts_(texts) {
    setModal(false);
    WindowLook::paintBackground(this);

    // Created in the order a keyboard user tabs through them.
    buildSavedList();
    choices_ = new ScreenChoicePanel(this);
    buildCodeAndHost();
    buildButtons();
    buildStatusBar();
    buildLayout();

    session_ = std::make_unique<CardSession>(*this, settings_.screenPara);
    statusFade_ = new QTimer(this);
    statusFade_->setSingleShot(true);
    // An empty note clears the pane and also disarms the click watch through showPanelStatus.
    connect(statusFade_, &QTimer::timeout, this, [this] { showPanelStatus({}); });

    // Controls start disabled; only checkCode enables them, once the access code matches.
    setPanelControlsEnabled(false);
    loadFromSettings();
    writeSummary();
    std::vector<ScreenParaEntry> list;
    // Rows are appended in the order loadScreenFile puts them into the list, after the lists and
    // summary already show the settings.
    loadScreenFile(settings_.screenParaPath, list);
    for (const ScreenParaEntry& entry : list)
        saved_->appendRow(entry);
}

// The session goes first, telling nobody: a running exchange stops, its replies are dropped.
ScreenParaDialog::~ScreenParaDialog() {
    session_.reset();
}

QTableWidget* ScreenParaDialog::savedList() const {
    return saved_;
}

QLineEdit* ScreenParaDialog::codeBox() const {
    return codeBox_;
}

void ScreenParaDialog::buildSavedList() {
    saved_ = new SavedSetupTable(this);
    // English headings for now; applyTexts replaces the ones with keys when the window is shown.
    saved_->setHeadings(headings(nullptr));
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field)
        saved_->setColumnTexts(field, ScreenChoicePanel::entries(field));
    // Choosing a saved row loads it into the choice panel; loadRow ignores rows out of range.
    connect(saved_, &SavedSetupTable::rowChosen, this, &ScreenParaDialog::loadRow);
}

void ScreenParaDialog::buildCodeAndHost() {
    codeLabel_ = new QLabel(QStringLiteral("Access code"), this);
    codeBox_ = new AccessCodeBox(this);
    codeBox_->setAccessibleName(codeLabel_->text());
    codeLabel_->setBuddy(codeBox_);
    // Every edit of the box rechecks the code; after the first match checkCode returns at once.
    connect(codeBox_, &QLineEdit::textChanged, this, &ScreenParaDialog::checkCode);

    hostLabel_ = new QLabel(QStringLiteral("Host address"), this);
    hostList_ = new QComboBox(this);
    hostList_->addItems(ScreenPara::hostAddrLabels());
    hostList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    hostList_->setAccessibleName(hostLabel_->text());
    hostLabel_->setBuddy(hostList_);
    for (QLabel* label : {codeLabel_, hostLabel_})
        label->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // The host widgets stay hidden until checkCode shows them in place of the code widgets.
    hostLabel_->hide();
    hostList_->hide();
    // Frames go to the new address from now on, without "Apply".
    connect(hostList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A combo box reports -1 when it has no current item, and that would be stored as 255 by
        // the cast, so it is skipped.
        if (index >= 0)
            settings_.screenPara.hostAddr = static_cast<std::uint8_t>(index);
    });
}

void ScreenParaDialog::buildButtons() {
    for (int b = 0; b < kButtonCount; ++b) {
        auto* button = new QPushButton(QString::fromLatin1(kButtonEnglish[b]), this);
        // Return in a list or the code box must not press a button.
        button->setAutoDefault(false);
        buttons_[b] = button;
    }
    connect(buttons_[Add], &QPushButton::clicked, this, &ScreenParaDialog::addRow);
    connect(buttons_[Edit], &QPushButton::clicked, this, &ScreenParaDialog::editRow);
    connect(buttons_[Delete], &QPushButton::clicked, this, &ScreenParaDialog::deleteRow);
    connect(buttons_[Apply], &QPushButton::clicked, this, &ScreenParaDialog::apply);
    // The session reports back through jobStarted, parametersRead and jobEnded on this dialog.
    connect(buttons_[GetPara], &QPushButton::clicked, this, [this] { session_->getPara(); });
    // The block is built from the lists as they stand at the click, not from the applied settings.
    connect(buttons_[SendPara], &QPushButton::clicked, this,
            [this] { session_->sendPara(paraBlockFromLists()); });
}

void ScreenParaDialog::buildStatusBar() {
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    statusPane_ = new StatusPane(statusBar_);
    statusPane_->setLabel(tr("Status"));
    summaryPane_ = new StatusPane(statusBar_);
    summaryPane_->setLabel(tr("Screen set-up"));
    // The callback empties the pane; showPanelStatus arms the watch only while a failure is shown
    // and disarms it otherwise.
    clicks_ = new ClickWatch(
        this, [this] { showPanelStatus({}); }, this);
    summaryPane_->setKeepsWhole(true);
    // Each pane keeps its share as the window grows.
    statusBar_->addWidget(statusPane_, kStatusPaneWidth);
    statusBar_->addWidget(summaryPane_, kSummaryPaneWidth);
}

void ScreenParaDialog::buildLayout() {
    // The saved set-ups beside the group; the group's caption stands above its frame, in the
    // margin over the list, so its rows line up with the list's top as on the classic window.
    auto* listColumn = new QVBoxLayout;
    listColumn->setContentsMargins(0, kGap, 0, 0);
    listColumn->addWidget(saved_);
    auto* top = new QHBoxLayout;
    top->setSpacing(kGap);
    top->addLayout(listColumn, 1);
    // AlignTop keeps the group at its own height, while the list column takes the stretch factor
    // of 1.
    top->addWidget(choices_, 0, Qt::AlignTop);

    // The host address takes the access code's place once the code is typed. Minimum widths
    // belong to the columns, so a longer caption still widens its own.
    auto* bottom = new QGridLayout;
    bottom->setHorizontalSpacing(kGap);
    bottom->addWidget(codeLabel_, 0, 0);
    // The code and host widgets share cells (0,0) and (0,1); only one pair is shown at a time, so
    // both fit the same columns.
    bottom->addWidget(hostLabel_, 0, 0);
    bottom->addWidget(codeBox_, 0, 1);
    bottom->addWidget(hostList_, 0, 1);
    bottom->setColumnMinimumWidth(0, kCaptionWidth);
    for (int b = 0; b < kButtonCount; ++b) {
        bottom->addWidget(buttons_[b], 0, 2 + b);
        bottom->setColumnMinimumWidth(2 + b, kButtonWidth);
    }
    // An empty stretching column after the last button, column 8, takes the extra width and keeps
    // the buttons packed at the left.
    bottom->setColumnStretch(2 + kButtonCount, 1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kGap, 0, kGap, kGap);
    body->setSpacing(kGap);
    body->addLayout(top, 1);
    body->addLayout(bottom);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    // The body takes all extra height; the status bar sits flush at the bottom with no margins.
    window->addLayout(body, 1);
    window->addWidget(statusBar_);

    // Reading order: the saved set-ups, the group's lists, the code or host address, the buttons.
    QWidget* previous = saved_;
    for (int field = 0; field < ScreenChoicePanel::kFieldCount; ++field) {
        setTabOrder(previous, choices_->list(field));
        previous = choices_->list(field);
    }
    // Both widgets are in the chain, and Qt skips whichever is hidden when tabbing.
    for (QWidget* next : {static_cast<QWidget*>(codeBox_), static_cast<QWidget*>(hostList_)}) {
        setTabOrder(previous, next);
        previous = next;
    }
    for (QPushButton* button : buttons_) {
        setTabOrder(previous, button);
        previous = button;
    }
}

void ScreenParaDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A desktop switching between light and dark takes the window's background along.
    if (event->type() == QEvent::ApplicationPaletteChange)
        WindowLook::paintBackground(this);
}

void ScreenParaDialog::showFromMenu() {
    applyTexts();
    if (!isVisible()) {
        // New captions may need more room; a window the user made larger keeps its size.
        layout()->activate();
        // The first showing takes the size hint. Later ones keep the user's size but grow it to
        // the minimum hint: 500×300 against a new minimum of 560×280 becomes 560×300.
        resize(placed_ ? size().expandedTo(minimumSizeHint()) : sizeHint());
        WindowLook::placeOver(this, parentWidget());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    // The lists are locked while an exchange reads them or fills them.
    if (!session_->isRunning())
        loadFromSettings();
    // The summary is rewritten even while an exchange runs, from the settings as they stand.
    writeSummary();
}

void ScreenParaDialog::applyTexts() {
    setWindowTitle(texts_.message(StatusMessage::ScreenParameters).trimmed());
    // Captions in reading order take their letters first.
    mnemonic_.clear();
    choices_->applyTexts(texts_, mnemonic_);
    codeLabel_->setText(mnemonic_.mark(texts_.lookup(QStringLiteral("pass")), QStringLiteral("Access code")));
    // The accessible name gets the caption without its mnemonic marker.
    codeBox_->setAccessibleName(Mnemonic::plain(codeLabel_->text()));
    hostLabel_->setText(
        mnemonic_.mark(texts_.lookup(QStringLiteral("hostAddr")), QStringLiteral("Host address")));
    hostList_->setAccessibleName(Mnemonic::plain(hostLabel_->text()));
    for (int b = 0; b < kButtonCount; ++b)
        buttons_[b]->setText(mnemonic_.mark(texts_.lookup(QString::fromLatin1(kButtonKeys[b])),
                                            QString::fromLatin1(kButtonEnglish[b])));
    saved_->setHeadings(headings(&texts_));
    saved_->setAccessibleName(texts_.lookup(QStringLiteral("savedSetups")));
    statusPane_->setLabel(texts_.lookup(QStringLiteral("statusPane")));
    summaryPane_->setLabel(texts_.lookup(QStringLiteral("screenSetup")));
}

void ScreenParaDialog::loadFromSettings() {
    choices_->chooseFrom(settings_.screenPara);
    // hostAddr is used directly as the list index, the same index the list's change handler stores
    // back.
    hostList_->setCurrentIndex(settings_.screenPara.hostAddr);
}

// Each label is taken by the setting's index from its list. QStringList::value gives an empty
// string for an index out of range, so such a field comes out empty. The width labels depend on
// the height, so xIndex is looked up in the list for s.height().
QString ScreenParaDialog::summary(const ScreenPara& s) {
    const QStringList widths = ScreenPara::widthLabels(s.height());
    return u'\t' + ScreenPara::portLabels().value(s.port) + u',' + ScreenPara::addrLabels().value(s.addr) +
           u',' + ScreenPara::heightLabels().value(s.yIndex) + u'*' + widths.value(s.xIndex) + u',' +
           ScreenPara::rgbLabels().value(s.rgb) + u',' + ScreenPara::oeLabels().value(s.oe) + u',' +
           ScreenPara::dataLabels().value(s.polarity) + u',' + ScreenPara::brightLabels().value(s.bright) +
           u',' + ScreenPara::batLabels().value(s.bat);
}

void ScreenParaDialog::writeSummary() {
    summaryText_ = summary(settings_.screenPara);
    summaryPane_->setStatusText(summaryText_);
}

void ScreenParaDialog::checkCode() {
    // The box's first nine characters are compared with the whole stored code, so characters typed
    // after the ninth never stop a nine-character code from matching.
    if (unlocked_ || codeBox_->text().left(kCodeCompared) != settings_.accessCode)
        return;
    unlocked_ = true;
    // Focus is read before the box is hidden, since hiding a focused widget moves the focus
    // elsewhere.
    const bool focused = codeBox_->hasFocus();
    codeLabel_->hide();
    codeBox_->hide();
    hostLabel_->show();
    hostList_->show();
    // A main-window command still keeps the controls locked, because enableControls also requires
    // commandLocked_ to be false.
    setPanelControlsEnabled(true);
    if (focused)
        hostList_->setFocus();
}

void ScreenParaDialog::setPanelControlsEnabled(bool enabled) {
    controlsWanted_ = enabled;
    enableControls();
}

void ScreenParaDialog::lockForCardCommand(bool locked) {
    commandLocked_ = locked;
    enableControls();
}

void ScreenParaDialog::enableControls() {
    // Both flags must agree. An exchange ending while a main-window command runs leaves everything
    // disabled until lockForCardCommand(false). The code box is not touched here.
    const bool enabled = controlsWanted_ && !commandLocked_;
    saved_->setEnabled(enabled);
    for (int field = 0; field < ScreenChoicePanel::kFieldCount; ++field)
        choices_->list(field)->setEnabled(enabled);
    hostList_->setEnabled(enabled);
    for (QPushButton* button : buttons_)
        button->setEnabled(enabled);
}

void ScreenParaDialog::showPanelStatus(const StatusNote& note) {
    statusText_ = note.text;
    statusPane_->setStatusText(note.text, note.details);
    // A click clears a failure, but not a running or a done message.
    if (note.kind == StatusKind::Failed)
        clicks_->arm();
    else
        clicks_->disarm();
}

ParaBlock ScreenParaDialog::paraBlockFromLists() const {
    return choices_->paraBlock(settings_.screenPara.max_buffer_size);
}

void ScreenParaDialog::jobStarted(CardJob job) {
    // The end of an earlier exchange must not clear this one's message.
    statusFade_->stop();
    showPanelStatus({CardWords::running(job, texts_), StatusKind::Running, {}});
    // The controls stay disabled until jobEnded, so the buttons cannot start a second exchange
    // meanwhile.
    setPanelControlsEnabled(false);
}

void ScreenParaDialog::parametersRead(const ParameterReply& reply) {
    choices_->showReply(reply);
}

void ScreenParaDialog::jobEnded(const CardOutcome& outcome) {
    // The controls come back for every outcome, before any message is chosen.
    setPanelControlsEnabled(true);
    // As with the editor's commands, no message says "stopped": the pane is emptied.
    if (outcome.status == CommandStatus::Stopped) {
        showPanelStatus({});
        return;
    }
    if (!succeeded(outcome.status)) {
        // A failure shows its hints as details and stays until the next exchange or a click in the
        // window.
        showPanelStatus({CardWords::ended(outcome, texts_), StatusKind::Failed,
                         FailureHints::explain(outcome, settings_.screenPara, settings_.iniPath, texts_,
                                               FailureHints::Audience::Editor)});
        return;
    }
    showPanelStatus({CardWords::ended(outcome, texts_), StatusKind::Done, {}});
    // Only a success starts the fade, which clears the pane after kStatusFadeMs, that is 2000 ms.
    statusFade_->start(kStatusFadeMs);
}

void ScreenParaDialog::addRow() {
    // The new entry goes at the end, and the row at rowCount() - 1 is then marked.
    saved_->appendRow(choices_->entry());
    saved_->markRow(saved_->rowCount() - 1);
}

void ScreenParaDialog::editRow() {
    const int row = saved_->currentRow();
    // Without a current row, nothing changes.
    if (row >= 0)
        saved_->setRow(row, choices_->entry());
}

void ScreenParaDialog::deleteRow() {
    const int row = saved_->currentRow();
    // The row removeMarkedRow returns is loaded into the panel; a negative or out-of-range one
    // leaves the panel as it was.
    if (row >= 0)
        loadRow(saved_->removeMarkedRow(row));
}

void ScreenParaDialog::loadRow(int row) {
    if (row < 0 || row >= saved_->rowCount())
        return;
    choices_->chooseEntry(saved_->rowEntry(row));
}

void ScreenParaDialog::apply() {
    // Frames built from the settings use the new values from now on; applied tells listeners the
    // screen size may have changed.
    choices_->takeInto(settings_.screenPara);
    writeSummary();
    emit applied();
}

std::vector<ScreenParaEntry> ScreenParaDialog::entries() const {
    return saved_->entries();
}

bool ScreenParaDialog::saveScreenList() const {
    // Saves the table's rows, not the current settings.
    return saveScreenFile(settings_.screenParaPath, entries());
}

void ScreenParaDialog::endExchange() {
    session_->stop();
}

void ScreenParaDialog::done(int result) {
    // Escape and the close button end any running exchange before the window hides.
    endExchange();
    QDialog::done(result);
}
