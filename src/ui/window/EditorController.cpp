#include "ui/window/EditorController.h"

#include "app/AppVersion.h"
#include "app/HelpManual.h"
#include "app/ImageEditor.h"
#include "encode/ProgramEncoder.h"
#include "link/CardDevice.h"
#include "link/ParameterReply.h"
#include "program/ProgramFile.h"
#include "screen/ScreenFile.h"
#include "ui/look/QtTranslations.h"
#include "ui/look/WindowLook.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/screen/ScreenParaDialog.h"
#include "ui/tree/ItemCommands.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/CommandActions.h"
#include "ui/window/CommandToolBar.h"
#include "ui/window/EditorCardSession.h"
#include "ui/window/MainMenu.h"
#include "ui/window/ProgramSaver.h"
#include "ui/window/QtFileChooser.h"
#include "ui/window/StatusLine.h"
#include "ui/window/StoreQuestion.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

// A text missing from the language file keeps the built-in English word.
QString orBuiltIn(const QString& text, const QString& builtIn) {
    return text.isEmpty() ? builtIn : text;
}

} // namespace

EditorController::EditorController(const QString& folder, FileChooser* files, QWidget& window)
    : window_(window), texts_(QString()), files_(files) {
    settings_.loadSettings(folder);
    texts_ = UiText(settings_.shareFolder);
    texts_.loadUiTexts(settings_.language);
    // Qt's own dialogs and buttons speak the editor's language too.
    qtTexts_ = std::make_unique<QtTranslations>();
    qtTexts_->use(settings_.language);
    // Before any view is made, so every one of them is built in the language's direction.
    QGuiApplication::setLayoutDirection(WindowLook::directionOf(settings_.language));
    program_.setDataFolder(settings_.dataFolder);
    if (!files_) {
        ownFiles_ = std::make_unique<QtFileChooser>(texts_);
        files_ = ownFiles_.get();
    }
    saver_ = std::make_unique<ProgramSaver>(document_, settings_, texts_, *files_, window_);
    actions_ = new CommandActions(this);
}

EditorController::~EditorController() = default;

const EditorCommandMachine& EditorController::commands() const {
    return card_->machine();
}

void EditorController::start(const EditorViews& views) {
    views_ = views;
    views_.statusLine->setFileNameSource([this] { return settings_.xmlFileName; });
    placePreview();
    views_.panel->setSelectedItem([this]() -> const ProgramItem* {
        const int row = views_.tree->selectedRow();
        return row < 0 ? nullptr : &document_.item(row);
    });
    connect(views_.panel, &ItemPropertyPanel::fileChosen, &views_.tree->commands(),
            &ItemCommands::changeFile);

    // The language's check mark and texts, the connection, the program, the card.
    actions_->checkLanguage(settings_.language);
    applyUiTexts();
    views_.statusLine->showConnectionInfo(settings_.screenPara);
    readStartProgram();
    encoder_ = std::make_unique<ProgramEncoder>(settings_.dataFolder);
    encoder_->setTextColor(settings_.color);
    card_ = std::make_unique<EditorCardSession>(
        settings_, texts_, program_, *encoder_, *views_.statusLine, *views_.toolBar,
        [this](const ParameterReply& reply) { takeOverSearchReply(reply); });
    // The card chosen in the connection pane: for this run's commands and the next start.
    card_->chooseCard(settings_.cardDevice);
    views_.statusLine->showChosenCard(settings_.cardDevice);
    views_.statusLine->setCardSource([] { return CardDevice::connected(); });
    connect(views_.statusLine, &StatusLine::cardChosen, this, [this](const QString& key) {
        settings_.cardDevice = key;
        card_->chooseCard(key);
        settings_.saveSettings();
    });
    screenDialog_ = std::make_unique<ScreenParaDialog>(settings_, texts_, &window_);
    card_->setScreenWindow(screenDialog_.get());
    connect(screenDialog_.get(), &ScreenParaDialog::applied, this, [this] {
        placePreview();
        views_.panel->refreshPreview();
    });
    views_.statusLine->startStatusTimer(StatusLine::kFirstStatusMs);
    if (!startMessage_.isEmpty())
        showFailure(startMessage_);
    connect(views_.panel, &ItemPropertyPanel::textUnreadable, this,
            [this](const QString& message) { showFailure(u'\t' + message); });
    // Whatever the user does next, a failure shown has been seen.
    connect(actions_, &CommandActions::commandStarted, views_.statusLine, &StatusLine::dismissFailure);
    connect(views_.tree, &ProgramTreePanel::nameRefused, this, [this](const QString& kept) {
        showFailure(u'\t' + texts_.lookup(QStringLiteral("nameEmpty")).arg(kept));
    });
    connectActions();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            // The session may end without a close: store now, asking only where the session allows it.
            const bool wasUnattended = saver_->unattended();
            saver_->setUnattended(wasUnattended || !manager.allowsInteraction());
            if (!storeAll())
                manager.cancel();
            saver_->setUnattended(wasUnattended);
        });
}

// The tree connects the item commands itself; the rest run here.
void EditorController::connectActions() {
    const auto on = [this](Command command, auto run) {
        connect(actions_->action(command), &QAction::triggered, this, run);
    };
    on(Command::New, [this] { newProgram(); });
    on(Command::Open, [this] { openProgram(); });
    on(Command::Save, [this] { saveProgram(); });
    on(Command::SaveAs, [this] { saveProgramAs(); });
    on(Command::Exit, [this] { window_.close(); });
    // A panel that cannot be stored (its rich-text file) stops a send; the panel said why.
    const auto commitPanel = [this] { return views_.tree->commitSelected(); };
    on(Command::UpdateFirmware, [this] { card_->updateFirmware(); });
    on(Command::Initial, [this] { card_->initial(); });
    on(Command::CheckTime, [this] { card_->checkTime(); });
    on(Command::SearchScreen, [this] { card_->searchScreen(); });
    on(Command::SendMenu, [this, commitPanel] { card_->send(true, commitPanel); });
    on(Command::Send, [this, commitPanel] { card_->send(false, commitPanel); });
    on(Command::Setting, [this] { screenDialog_->showFromMenu(); });
    on(Command::ImageEditor, [this] { startImageEditor(); });
    on(Command::ViewHelp, [this] { viewHelp(); });
    on(Command::UpdateSoftware,
       [this] { showStatusMessage(texts_.message(StatusMessage::NoSoftwareUpdate)); });
    on(Command::Version, [this] { showStatusMessage(u'\t' + AppVersion::aboutText()); });
    connect(actions_, &CommandActions::languageChosen, this, &EditorController::chooseLanguage);
}

void EditorController::readStartProgram() {
    if (!QFileInfo::exists(settings_.xmlFileName)) {
        document_.reset(settings_.xmlFileName);
        return;
    }
    ProgramFileRead read = readProgramFile(settings_.xmlFileName);
    if (read.refusal != ProgramFileRead::Refusal::None) {
        // Never written over: the program starts without a file, as after New.
        startMessage_ = saver_->refusalText(settings_.xmlFileName, read);
        settings_.xmlFileName.clear();
        document_.reset();
        return;
    }
    if (read.unread > 0)
        startMessage_ = u'\t' + texts_.lookup(QStringLiteral("unreadSkipped")).arg(read.unread);
    document_.take(settings_.xmlFileName, std::move(read));
}

void EditorController::applyUiTexts() {
    actions_->applyTexts(texts_);
    views_.menu->applyTexts(texts_);
    const ProgramLabels builtIn;
    ProgramLabels labels;
    labels.text = orBuiltIn(texts_.lookup(QStringLiteral("text")), builtIn.text);
    labels.image = orBuiltIn(texts_.lookup(QStringLiteral("image")), builtIn.image);
    labels.animation = orBuiltIn(texts_.lookup(QStringLiteral("animation")), builtIn.animation);
    labels.time = orBuiltIn(texts_.lookup(QStringLiteral("time")), builtIn.time);
    labels.programList = orBuiltIn(texts_.lookup(QStringLiteral("programList")), builtIn.programList);
    document_.setLabels(labels);
    views_.panel->applyTexts(texts_);
    views_.statusLine->setCardMenuTexts(texts_.lookup(QStringLiteral("anyCard")),
                                        texts_.lookup(QStringLiteral("noCard")));
    applyViewNames();
    emit textsApplied();
}

// What screen readers call the views, and the preview's description.
void EditorController::applyViewNames() {
    views_.statusLine->setPaneNames(
        texts_.lookup(QStringLiteral("statusPane")), texts_.lookup(QStringLiteral("connectionPane")),
        texts_.lookup(QStringLiteral("progressBar")), texts_.lookup(QStringLiteral("cardList")));
    views_.toolBar->setAccessibleName(texts_.lookup(QStringLiteral("toolBar")));
    views_.preview->applyTexts(texts_);
    const QString programList =
        orBuiltIn(texts_.lookup(QStringLiteral("programList")), ProgramLabels().programList);
    views_.tree->setTitle(programList);
}

void EditorController::chooseLanguage(int language) {
    actions_->checkLanguage(language);
    settings_.language = language;
    texts_.loadUiTexts(language);
    qtTexts_->use(language);
    QGuiApplication::setLayoutDirection(WindowLook::directionOf(language));
    applyUiTexts();
}

void EditorController::newProgram() {
    if (!views_.tree->commitSelected() || !saver_->storeFirst())
        return;
    views_.tree->forgetShown();
    document_.reset();
    settings_.xmlFileName.clear();
    // The executable's folder is read only when installed; the user's folder stands in for it.
    settings_.programFolder = settings_.userFolder;
    showStatusMessage(texts_.message(StatusMessage::ProgramCreated));
}

void EditorController::openProgram() {
    const QString path = files_->openProgram(&window_);
    if (!path.isEmpty())
        openProgramFile(path);
}

void EditorController::openProgramFile(const QString& path) {
    ProgramFileRead read = readProgramFile(path);
    if (read.refusal != ProgramFileRead::Refusal::None) {
        // The program being edited and its file name stay as they were.
        showFailure(saver_->refusalText(path, read));
        return;
    }
    if (!views_.tree->commitSelected() || !saver_->storeFirst())
        return;
    views_.tree->forgetShown();
    const int unread = read.unread;
    document_.take(path, std::move(read));
    saver_->takeFile(path);
    if (unread > 0)
        showFailure(u'\t' + texts_.lookup(QStringLiteral("unreadSkipped")).arg(unread));
    else
        showStatusMessage(texts_.message(StatusMessage::ProgramOpened));
}

void EditorController::saveProgram() {
    if (!views_.tree->commitSelected())
        return;
    if (settings_.xmlFileName.isEmpty()) {
        const QString path = files_->saveProgram(&window_, settings_.programFolder);
        // Nothing was saved, so nothing is reported as saved.
        if (path.isEmpty())
            return;
        saver_->takeFile(path);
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

void EditorController::saveProgramAs() {
    if (!views_.tree->commitSelected())
        return;
    const QString path = files_->saveProgram(&window_, settings_.programFolder);
    if (path.isEmpty())
        return;
    // A complete copy: the original program and its texts stay as they are.
    QString reason;
    if (!document_.saveCopy(path, &reason)) {
        showFailure(u'\t' + texts_.lookup(QStringLiteral("saveFailed")).arg(path) +
                    QStringLiteral(" (%1)").arg(reason));
        return;
    }
    saver_->takeFile(path);
    showStatusMessage(texts_.message(StatusMessage::ProgramSavedAs));
}

bool EditorController::writeProgram(const QString& path) {
    QString reason;
    if (document_.save(path, &reason))
        return true;
    showFailure(u'\t' + texts_.lookup(QStringLiteral("saveFailed")).arg(path) +
                QStringLiteral(" (%1)").arg(reason));
    return false;
}

void EditorController::stopAsking() {
    saver_->setUnattended(true);
}

void EditorController::viewHelp() {
    const QString path = settings_.shareFolder + HelpManual::fileFor(settings_.language);
    if (!QFileInfo::exists(path))
        showFailure(texts_.message(StatusMessage::HelpMissing));
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showFailure(u'\t' + texts_.lookup(QStringLiteral("helpNotOpened")).arg(path));
}

// Started unwatched, its arguments as a list: the setting never goes through a shell.
void EditorController::startImageEditor() {
    const auto editor = ImageEditor::choose(settings_.imageEditor);
    if (!editor)
        showFailure(u'\t' + texts_.lookup(QStringLiteral("noImageEditor")).arg(settings_.iniPath));
    else if (!ImageEditor::start(*editor))
        showFailure(
            u'\t' +
            texts_.lookup(QStringLiteral("imageEditorFailed")).arg(editor->program, settings_.iniPath));
}

void EditorController::showStatusMessage(const QString& text) {
    views_.statusLine->showStatusMessage(text);
}

void EditorController::showFailure(const QString& text, const QStringList& details) {
    views_.statusLine->showFailure(text, details);
}

void EditorController::takeOverSearchReply(const ParameterReply& reply) {
    settings_.screenPara.takeReply(reply);
    settings_.color = 0x0000FF;
    encoder_->setTextColor(settings_.color);
    views_.panel->applyDefaultFormat();
    placePreview();
    refreshPreview();
    views_.statusLine->showConnectionInfo(settings_.screenPara);
    refreshPreview();
}

// The picture's size follows the screen; the window's layout gives it its room again.
void EditorController::placePreview() {
    views_.preview->placeFor(settings_.screenPara);
    views_.preview->updateGeometry();
}

void EditorController::refreshPreview() {
    views_.panel->refreshPreview();
}

bool EditorController::closeSteps() {
    card_->stop();
    screenDialog_->endExchange();
    return storeAll();
}

// Stores the panel into its item, then the program, the settings and the screen list. A file that
// cannot be written stops none of the others; every one is reported at the end. False when the
// person chose to keep the window open.
bool EditorController::storeAll() {
    FileFailures failures;
    if (const int row = views_.tree->shownRow(); row >= 0) {
        ProgramItem values = document_.item(row);
        views_.panel->commitForClose(values, failures);
        document_.changeItem(row, values);
    }
    const std::size_t beforeProgram = failures.size();
    if (!saver_->storeFirst(&failures))
        return false;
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
        std::fprintf(stderr, "dravik: not stored:\n%s\n", qUtf8Printable(lines.join(u'\n')));
        return true;
    }
    const auto answer = StoreQuestion::ask(
        &window_, texts_.lookup(QStringLiteral("filesNotWritten")) + u'\n' + lines.join(u'\n'), texts_,
        programFailed, false);
    if (answer == StoreQuestion::Answer::Discard)
        return true;
    return answer == StoreQuestion::Answer::SaveAs && saver_->saveCopyAsked();
}
