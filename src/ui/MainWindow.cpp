/*
 * Builds and runs the editor's main window. The constructor wires together the settings, texts,
 * program document, widgets, card link and card commands in an order where each part exists before
 * the parts that use it. runCommand is the single dispatch point for the menu and the toolbar.
 * File commands go through the tree panel's commit, ProgramSaver and ProgramDocument, and card
 * commands go to CardCommands, which reports back through the CardCommandHost overrides. Closing
 * and session end both go through storeAll, which can keep the window open.
 */
#include "ui/MainWindow.h"

#include "app/HelpManual.h"
#include "app/ImageEditor.h"
#include "commands/CardCommands.h"
#include "commands/CommandStatus.h"
#include "commands/QtTimerService.h"
#include "encode/ProgramEncoder.h"
#include "encode/UnlitItems.h"
#include "link/CardDevice.h"
#include "link/HidLink.h"
#include "program/ProgramFile.h"
#include "screen/ScreenFile.h"
#include "ui/AppIcon.h"
#include "ui/CommandToolBar.h"
#include "ui/ItemPropertyPanel.h"
#include "ui/MainMenu.h"
#include "ui/PagesWindow.h"
#include "ui/PreviewPicture.h"
#include "ui/ProgramSaver.h"
#include "ui/ProgramTreePanel.h"
#include "ui/QtFileChooser.h"
#include "ui/ScreenParaDialog.h"
#include "ui/StatusLine.h"
#include "ui/StoreQuestion.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// Fill colour of the client area, applied in buildClientArea.
const QColor kBackground(188, 197, 230);
// Left, top, right and bottom edges; the right and bottom edges are outside.
const QRect kTreeRect(10, 80, 230 - 10, 343 - 80);

// A text missing from the language file keeps the built-in English word.
QString orBuiltIn(const QString& text, const QString& builtIn) {
    // Used per label in applyUiTexts, so one missing key affects only its own label.
    return text.isEmpty() ? builtIn : text;
}

} // namespace

MainWindow::MainWindow(const QString& folder, FileChooser* files, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      texts_(QString()), files_(files) {
    setWindowIcon(AppIcon::icon());

    // Main state: size, place and title, the settings and the texts.
    resize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the window on the primary screen. For a 1920x1080 screen at 0,0 this is x =
        // (1920-755)/2 = 582 and y = (1080-433)/2 = 323. Without a primary screen the window keeps
        // its default place.
        move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
    }
    setWindowTitle(QString::fromLatin1(kTitle));
    settings_.loadSettings(folder);
    // Needs the loaded settings: the share folder locates the texts, and the language chooses
    // which texts to load.
    texts_ = UiText(settings_.shareFolder);
    texts_.loadUiTexts(settings_.language);
    program_.setDataFolder(settings_.dataFolder);
    if (!files_) {
        // ownFiles_ keeps the fallback chooser alive. files_ points at it or at the caller's
        // chooser.
        ownFiles_ = std::make_unique<QtFileChooser>();
        files_ = ownFiles_.get();
    }
    // The saver holds references to the document, settings, texts, chooser and window, all
    // declared before saver_, so they outlive it.
    saver_ = std::make_unique<ProgramSaver>(document_, settings_, texts_, *files_, *this);

    menu_ = new MainMenu(this);
    setMenuBar(menu_);
    connect(menu_, &MainMenu::command, this, &MainWindow::runCommand);
    buildClientArea();
    statusLine_ = new StatusLine(this);
    // The lambda reads the file name at each call, so later renames show without further wiring.
    statusLine_->setFileNameSource([this] { return settings_.xmlFileName; });
    setStatusBar(statusLine_);
    // preview_ exists only after buildClientArea, so this placement comes after it.
    preview_->placeFor(settings_.screenPara);

    tree_ = new ProgramTreePanel(program_, *panel_, *files_, client_);
    tree_->setGeometry(kTreeRect);
    // The selected item is looked up again at each call. A node with no matching item gives null.
    panel_->setSelectedItem([this]() -> ProgramItem* {
        const auto it = program_.findByNode(tree_->selectedNode());
        return it == program_.end() ? nullptr : &*it;
    });
    connect(panel_, &ItemPropertyPanel::previewRefreshed, preview_, &PreviewPicture::setPicture);
    // The pages window is made on first use, so before then only the preview is refreshed.
    connect(panel_, &ItemPropertyPanel::previewRefreshed, this, [this] {
        if (pagesWindow_)
            pagesWindow_->scheduleUpdate();
    });
    connect(preview_, &PreviewPicture::doubleClicked, this, &MainWindow::openPagesWindow);
    tree_->itemMenu()->addSeparator();
    // Adds an "all pages" entry, after a separator, to the tree's item popup menu.
    allPagesAction_ = tree_->itemMenu()->addAction(texts_.lookup(QStringLiteral("allPages")));
    connect(allPagesAction_, &QAction::triggered, this, &MainWindow::openPagesWindow);

    // Finish: the language's check mark and texts, the connection, the program, the card.
    menu_->checkLanguage(settings_.language);
    // Runs after the tree and the all-pages entry exist, since applyUiTexts sets texts on both.
    applyUiTexts();
    statusLine_->showConnectionInfo(settings_.screenPara);
    QString startMessage;
    if (QFileInfo::exists(settings_.xmlFileName)) {
        ProgramFileRead read = readProgramFile(settings_.xmlFileName);
        if (read.refusal != ProgramFileRead::Refusal::None) {
            // Never written over: the program starts without a file, as after New.
            startMessage = saver_->refusalText(settings_.xmlFileName, read);
            // Clearing the name makes a later Save ask for a path rather than write to the refused
            // file.
            settings_.xmlFileName.clear();
            document_.reset();
        } else {
            if (read.unread > 0)
                startMessage = u'\t' + texts_.lookup(QStringLiteral("unreadSkipped")).arg(read.unread);
            document_.take(settings_.xmlFileName, std::move(read));
        }
    } else {
        // settings_ keep the name, so the first Save writes to this path without a dialog.
        document_.reset(settings_.xmlFileName);
    }
    encoder_ = std::make_unique<ProgramEncoder>(settings_.dataFolder);
    encoder_->setTextColor(settings_.color);
    link_ = std::make_unique<HidLink>();
    // The card chosen in the connection pane: for this run's commands and the next start.
    link_->chooseCard(settings_.cardDevice);
    // The chosen card is saved to the settings file as soon as it changes, not only at close.
    statusLine_->showChosenCard(settings_.cardDevice);
    statusLine_->setCardSource([] { return CardDevice::connected(); });
    connect(statusLine_, &StatusLine::cardChosen, this, [this](const QString& key) {
        settings_.cardDevice = key;
        link_->chooseCard(key);
        settings_.saveSettings();
    });
    // The link's threads wait until a command opens it, so the screen window can come after them.
    screenDialog_ = std::make_unique<ScreenParaDialog>(settings_, texts_, *link_, this);
    connect(screenDialog_.get(), &ScreenParaDialog::applied, this, [this] {
        preview_->placeFor(settings_.screenPara);
        panel_->refreshPreview();
    });
    // Timer events flow from timers_ through timerRelay_ to commands_. The relay gets its client
    // only once commands_ exists, and loses it first in the destructor.
    timers_ = std::make_unique<QtTimerService>(timerRelay_);
    commands_ = std::make_unique<CardCommands>(*this, *link_, *timers_, settings_.screenPara, texts_,
                                               program_, *encoder_);
    timerRelay_.setClient(commands_.get());
    statusLine_->startStatusTimer(StatusLine::kFirstStatusMs);
    if (!startMessage.isEmpty())
        showStatusMessage(startMessage);
    connect(panel_, &ItemPropertyPanel::textUnreadable, this,
            [this](const QString& message) { showStatusMessage(u'\t' + message); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            // The session may end without a close: store now, asking only where the session allows it.
            const bool wasUnattended = saver_->unattended();
            // Unattended is raised only for this store and then restored, so a session that allows
            // interaction still gets questions. storeAll returning false asks the session manager
            // to cancel the shutdown.
            saver_->setUnattended(wasUnattended || !manager.allowsInteraction());
            if (!storeAll())
                manager.cancel();
            saver_->setUnattended(wasUnattended);
        });
}

MainWindow::~MainWindow() {
    // Stops timer events and link callbacks from reaching commands_ and the program observer while
    // members are destroyed.
    timerRelay_.setClient(nullptr);
    if (link_ && commands_)
        link_->forget(commands_.get());
    program_.setObserver(nullptr);
}

void MainWindow::buildClientArea() {
    client_ = new QWidget(this);
    client_->setAccessibleName(tr("Program editor"));
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kBackground);
    client_->setPalette(palette);
    // Without auto-fill the palette colour would not be painted behind the child widgets.
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    toolBar_ = new CommandToolBar(client_);
    toolBar_->move(0, 0);
    // Toolbar buttons go to the same runCommand as the menu, so one id behaves the same from
    // either place.
    connect(toolBar_, &CommandToolBar::command, this, &MainWindow::runCommand);
    preview_ = new PreviewPicture(client_);
    // The panel is built here, before the tree, because the tree's constructor takes it by
    // reference.
    panel_ = new ItemPropertyPanel(settings_, *files_, client_);
}

void MainWindow::applyUiTexts() {
    menu_->applyTexts(texts_);
    toolBar_->applyTexts(texts_);
    const ProgramLabels builtIn;
    // Each label falls back separately to the ProgramLabels default.
    ProgramLabels labels;
    labels.text = orBuiltIn(texts_.lookup(QStringLiteral("text")), builtIn.text);
    labels.image = orBuiltIn(texts_.lookup(QStringLiteral("image")), builtIn.image);
    labels.animation = orBuiltIn(texts_.lookup(QStringLiteral("animation")), builtIn.animation);
    labels.time = orBuiltIn(texts_.lookup(QStringLiteral("time")), builtIn.time);
    labels.programList = orBuiltIn(texts_.lookup(QStringLiteral("programList")), builtIn.programList);
    program_.setLabels(labels);
    panel_->applyTexts(texts_);
    tree_->applyTexts(texts_);
    statusLine_->setCardMenuTexts(texts_.lookup(QStringLiteral("anyCard")),
                                  texts_.lookup(QStringLiteral("noCard")));
    // Both checks guard against pieces that do not exist yet: the all-pages entry before it is
    // made, and the pages window before its first use.
    if (allPagesAction_)
        allPagesAction_->setText(texts_.lookup(QStringLiteral("allPages")));
    if (pagesWindow_)
        pagesWindow_->applyTexts(texts_);
}

void MainWindow::runCommand(CommandId id) {
    const int n = static_cast<int>(id);
    // The language commands form one continuous id range, and the offset from LanguageAuto is the
    // language number. For example, LanguageAuto + 3 chooses language 3.
    if (n >= static_cast<int>(CommandId::LanguageAuto) && n <= static_cast<int>(CommandId::LanguageLast)) {
        chooseLanguage(n - static_cast<int>(CommandId::LanguageAuto));
        return;
    }
    switch (id) {
    case CommandId::New:
        newProgram();
        break;
    case CommandId::Open:
        openProgram();
        break;
    case CommandId::Save:
        saveProgram();
        break;
    case CommandId::SaveAs:
        saveProgramAs();
        break;
    case CommandId::Exit:
        close();
        break;
    case CommandId::UpdateFirmware:
        commands_->updateFirmware();
        break;
    case CommandId::Initial:
        commands_->initial();
        break;
    case CommandId::CheckTimeMenu:
    // The menu and toolbar versions of Check time do the same thing. Send differs only in the
    // fromMenu flag.
    case CommandId::CheckTime:
        commands_->checkTime();
        break;
    case CommandId::SendMenu:
        send(true);
        break;
    case CommandId::Send:
        send(false);
        break;
    case CommandId::SearchScreen:
        commands_->searchScreen();
        break;
    case CommandId::Setting:
        screenDialog_->showFromMenu();
        break;
    case CommandId::ImageEditor:
        startImageEditor();
        break;
    case CommandId::ViewHelp:
        viewHelp();
        break;
    case CommandId::UpdateSoftware:
        showStatusMessage(texts_.message(StatusMessage::NoSoftwareUpdate));
        break;
    case CommandId::Version:
        showStatusMessage(u'\t' + QString::fromLatin1(kVersionText));
        break;
    case CommandId::AddText:
        tree_->addItem(ItemType::Text);
        break;
    case CommandId::AddImage:
        tree_->addItem(ItemType::Image);
        break;
    case CommandId::AddAnimation:
        tree_->addItem(ItemType::Animation);
        break;
    case CommandId::AddTime:
        tree_->addItem(ItemType::Time);
        break;
    case CommandId::DeleteSelected:
        tree_->deleteSelected();
        break;
    case CommandId::EditTags:
        tree_->editTags();
        break;
    case CommandId::MoveUp:
        tree_->moveUp();
        break;
    case CommandId::MoveDown:
        tree_->moveDown();
        break;
    // Unknown ids are ignored.
    default:
        break;
    }
}

void MainWindow::chooseLanguage(int language) {
    menu_->checkLanguage(language);
    // The language is only kept in settings_ here. It reaches the settings file at the next
    // storeAll.
    settings_.language = language;
    texts_.loadUiTexts(language);
    applyUiTexts();
}

void MainWindow::newProgram() {
    // The panel is committed to its item first, then the saver stores or asks about the current
    // program. Either one failing leaves everything as it was.
    if (!tree_->commitSelected() || !saver_->storeFirst())
        return;
    tree_->forgetShown();
    document_.reset();
    settings_.xmlFileName.clear();
    // The executable's folder is read only when installed; the user's folder stands in for it.
    settings_.programFolder = settings_.userFolder;
    showStatusMessage(texts_.message(StatusMessage::ProgramCreated));
}

void MainWindow::openProgram() {
    const QString path = files_->openProgram(this);
    if (path.isEmpty())
        return;
    // The file is read and checked before anything is committed or stored, so a refused file costs
    // the current program nothing.
    ProgramFileRead read = readProgramFile(path);
    if (read.refusal != ProgramFileRead::Refusal::None) {
        // The program being edited and its file name stay as they were.
        showStatusMessage(saver_->refusalText(path, read));
        return;
    }
    // If the person gives up at this point, the file already read is dropped and the current
    // program stays.
    if (!tree_->commitSelected() || !saver_->storeFirst())
        return;
    tree_->forgetShown();
    // Taken before `read` is moved into the document.
    const int unread = read.unread;
    document_.take(path, std::move(read));
    takeFileName(path);
    QString message = texts_.message(StatusMessage::ProgramOpened);
    if (unread > 0)
        message = u'\t' + texts_.lookup(QStringLiteral("unreadSkipped")).arg(unread);
    showStatusMessage(message);
}

void MainWindow::saveProgram() {
    if (!tree_->commitSelected())
        return;
    // With no file name the person picks a path. Otherwise saveQuestion decides whether to ask
    // before writing, and only the remaining case writes directly.
    if (settings_.xmlFileName.isEmpty()) {
        const QString path = files_->saveProgram(this, settings_.programFolder);
        // Nothing was saved, so nothing is reported as saved.
        if (path.isEmpty())
            return;
        takeFileName(path);
    } else if (const QString question = saver_->saveQuestion(); !question.isEmpty()) {
        // The file holds what this program does not, or someone else changed it: ask first.
        // Saved only when the file now holds the program, not when the person gave it up.
        if (saver_->resolve(question, true, settings_.xmlFileName) && saver_->saveQuestion().isEmpty() &&
            !document_.isModified())
            showStatusMessage(texts_.message(StatusMessage::ProgramSaved));
        return;
    }
    if (writeProgram(settings_.xmlFileName))
        showStatusMessage(texts_.message(StatusMessage::ProgramSaved));
}

void MainWindow::saveProgramAs() {
    if (!tree_->commitSelected())
        return;
    const QString path = files_->saveProgram(this, settings_.programFolder);
    if (path.isEmpty())
        return;
    // A complete copy: the original program and its texts stay as they are.
    QString reason;
    // On failure the file name stays unchanged, and the reason is shown in parentheses after the
    // path.
    if (!document_.saveCopy(path, &reason)) {
        showStatusMessage(u'\t' + texts_.lookup(QStringLiteral("saveFailed")).arg(path) +
                          QStringLiteral(" (%1)").arg(reason));
        return;
    }
    takeFileName(path);
    showStatusMessage(texts_.message(StatusMessage::ProgramSavedAs));
}

bool MainWindow::writeProgram(const QString& path) {
    QString reason;
    if (document_.save(path, &reason))
        return true;
    // The status line gets the failing path followed by the reason, for example "<saveFailed text>
    // (reason)".
    showStatusMessage(u'\t' + texts_.lookup(QStringLiteral("saveFailed")).arg(path) +
                      QStringLiteral(" (%1)").arg(reason));
    return false;
}

void MainWindow::takeFileName(const QString& path) {
    saver_->takeFile(path);
}

void MainWindow::stopAsking() {
    saver_->setUnattended(true);
}

void MainWindow::send(bool fromMenu) {
    // The running send keeps its list of items that light nothing.
    if (commands_->isRunning())
        return;
    // A panel that cannot be stored (its rich-text file) stops the send; the panel said why.
    if (!tree_->commitSelected())
        return;
    // The colour is applied again because settings_.color can change between sends, for example
    // after a screen search.
    encoder_->setTextColor(settings_.color);
    unlitNames_.clear();
    // Raised only for the duration of the call, so the host's commitSelected callback does not
    // commit the panel a second time.
    committedForSend_ = true;
    if (fromMenu)
        commands_->sendFromMenu();
    else
        commands_->sendFromToolbar();
    committedForSend_ = false;
}

void MainWindow::viewHelp() {
    // The help file name depends on the language. A missing file and a file the desktop could not
    // open give different messages.
    const QString path = settings_.shareFolder + HelpManual::fileFor(settings_.language);
    if (!QFileInfo::exists(path))
        showStatusMessage(texts_.message(StatusMessage::HelpMissing));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showStatusMessage(u'\t' + texts_.lookup(QStringLiteral("helpNotOpened")).arg(path));
}

// Started unwatched, its arguments as a list: the setting never goes through a shell.
void MainWindow::startImageEditor() {
    const auto editor = ImageEditor::choose(settings_.imageEditor);
    if (!editor)
        showStatusMessage(u'\t' + texts_.lookup(QStringLiteral("noImageEditor")).arg(settings_.iniPath));
    else if (!ImageEditor::start(*editor))
        showStatusMessage(
            u'\t' +
            texts_.lookup(QStringLiteral("imageEditorFailed")).arg(editor->program, settings_.iniPath));
}

void MainWindow::showStatusMessage(const QString& text) {
    statusLine_->showStatusMessage(text);
}

void MainWindow::showStatus(const QString& text, bool timed) {
    if (!timed) {
        // Untimed text is put on the status line as it stands, without the unlit-item check.
        statusLine_->putStatus(text);
        return;
    }
    // Only the timed end status of a finished send carries the unlit names.
    if (commands_ && commands_->state().status == CommandStatus::ProgramSent && !unlitNames_.isEmpty()) {
        noteUnlitItems();
        return;
    }
    statusLine_->showStatusMessage(text);
}

// Sent, but some checked items will show a dark screen: say so with the end status.
void MainWindow::noteUnlitItems() {
    // Clearing the names makes them appear once only. With items "A" and "B" the message reads
    // "<sent text> - <unlitItem text with "A, B">".
    const QString names = unlitNames_.join(QStringLiteral(", "));
    unlitNames_.clear();
    // The sent text is trimmed and then given one leading tab, so any whitespace it had before is
    // replaced by a single tab.
    statusLine_->showStatusMessage(texts_.message(StatusMessage::ProgramSent).trimmed().prepend(u'\t') +
                                   QStringLiteral(" - ") +
                                   texts_.lookup(QStringLiteral("unlitItem")).arg(names));
}

void MainWindow::setToolbarEnabled(bool enabled) {
    toolBar_->setEnabled(enabled);
    // The toolbar and the Tool menu are switched together, so neither can start a second card
    // command while one runs.
    menu_->setCardCommandsEnabled(enabled);
    // The running command reads the host address and the screen for every block.
    if (screenDialog_)
        screenDialog_->lockForCardCommand(!enabled);
}

void MainWindow::setProgressRange(int maximum) {
    statusLine_->setProgressRange(maximum);
    // The range is set right after the program was compiled: the stream matches the list now.
    if (commands_ && commands_->state().command == CardCommands::kSend) {
        // Rebuilt from scratch: unlitItems returns indices into the same item list, and they are
        // turned into names.
        unlitNames_.clear();
        const auto& items = program_.items();
        for (const std::size_t i : unlitItems(items, encoder_->stream(), encoder_->geometry()))
            unlitNames_.append(items[i].name);
    }
}

void MainWindow::setProgressPosition(int position) {
    statusLine_->setProgressPosition(position);
}

void MainWindow::commitSelected() {
    // Skipped during send, which has already committed the panel itself.
    if (!committedForSend_)
        tree_->commitSelected();
}

void MainWindow::takeOverSearchReply(const ParameterReply& reply) {
    settings_.screenPara.takeReply(reply);
    // The text colour is reset and given to the encoder before the panel and the preview redraw
    // with it.
    settings_.color = 0x0000FF;
    encoder_->setTextColor(settings_.color);
    panel_->applyDefaultFormat();
    preview_->placeFor(settings_.screenPara);
    refreshPreview();
    statusLine_->showConnectionInfo(settings_.screenPara);
    refreshPreview();
}

void MainWindow::refreshPreview() {
    panel_->refreshPreview();
}

QFrame* MainWindow::panelFrame() const {
    return panel_;
}

void MainWindow::openPagesWindow() {
    if (!pagesWindow_) {
        // The shown item with the panel's edits, never the stored one: nothing is stored here.
        auto edited = [this]() -> std::optional<ProgramItem> {
            const auto it = program_.findByNode(tree_->shownNode());
            if (it == program_.end())
                return std::nullopt;
            ProgramItem item = *it;
            panel_->storeControls(item);
            return item;
        };
        pagesWindow_ = new PagesWindow(
            edited, [this] { return &panel_->previewedText(); }, program_, settings_, this);
        pagesWindow_->applyTexts(texts_);
    }
    // Also brings back an existing window that was hidden or covered.
    pagesWindow_->show();
    pagesWindow_->raise();
    pagesWindow_->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when storing was cancelled.
    if (closeSteps())
        event->accept();
    else
        event->ignore();
}

// Ends a running command, then stores everything. False when the window must stay open, so
// nothing is lost.
bool MainWindow::closeSteps() {
    if (commands_->isRunning())
        commands_->stop();
    screenDialog_->endExchange();
    return storeAll();
}

// Stores the panel into its item, then the program, the settings and the screen list. A file that
// cannot be written stops none of the others; every one is reported at the end. False when the
// person chose to keep the window open.
bool MainWindow::storeAll() {
    FileFailures failures;
    // Nothing is committed when the selected node has no item.
    if (const auto item = program_.findByNode(tree_->selectedNode()); item != program_.end())
        panel_->commitForClose(*item, failures);
    const std::size_t beforeProgram = failures.size();
    // A false result means the person chose to keep the window open, so the settings and the
    // screen list are not written either.
    if (!saver_->storeFirst(&failures))
        return false;
    // Comparing failure counts tells whether the program itself failed, as opposed to the panel's
    // commit.
    const bool programFailed = failures.size() > beforeProgram;
    if (settings_.xmlFileName.isEmpty() && !programFailed)
        settings_.xmlFileName = saver_->target();
    QString reason;
    if (!settings_.saveSettings(&reason))
        failures.push_back({settings_.iniPath, reason});
    if (!saveScreenFile(settings_.screenParaPath, screenDialog_->entries(), &reason))
        failures.push_back({settings_.screenParaPath, reason});
    if (failures.empty())
        return true;

    QStringList lines;
    for (const FileFailure& f : failures)
        lines.append(f.path + QStringLiteral(": ") + f.reason);
    if (saver_->unattended()) {
        // With no one to ask, the failures go to the error output and the window closes anyway.
        std::fprintf(stderr, "dravik: not stored:\n%s\n", qUtf8Printable(lines.join(u'\n')));
        return true;
    }
    const auto answer =
        StoreQuestion::ask(this, texts_.lookup(QStringLiteral("filesNotWritten")) + u'\n' + lines.join(u'\n'),
                           texts_, programFailed, false);
    if (answer == StoreQuestion::Answer::Discard)
        return true;
    return answer == StoreQuestion::Answer::SaveAs && saver_->saveCopyAsked();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only on the first show. The zero delay waits until the event loop has run, when the frame
    // size can be read.
    if (!sizeKept_) {
        sizeKept_ = true;
        QTimer::singleShot(0, this, &MainWindow::keepOuterSize);
    }
}

// The window's outer size, frame included, is fixed; a window manager's frame comes off the inside.
void MainWindow::keepOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty() || frame == QSize(0, 0))
        return;
    // If the frame adds 2 pixels in width and 30 in height, the inside becomes 753x403, so the
    // outside stays 755x433.
    resize(kWidth - frame.width(), kHeight - frame.height());
}
