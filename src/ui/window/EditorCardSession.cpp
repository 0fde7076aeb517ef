#include "ui/window/EditorCardSession.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "commands/CardWords.h"
#include "commands/FailureHints.h"
#include "encode/ProgramEncoder.h"
#include "encode/UnlitItems.h"
#include "program/ProgramList.h"
#include "ui/screen/ScreenParaDialog.h"
#include "ui/window/CommandToolBar.h"
#include "ui/window/StatusLine.h"

EditorCardSession::EditorCardSession(AppSettings& settings, const UiText& texts, const ProgramList& program,
                                     ProgramEncoder& encoder, StatusLine& statusLine, CommandToolBar& toolBar,
                                     std::function<void(const ParameterReply&)> screenFound)
    : settings_(settings), texts_(texts), program_(program), encoder_(encoder), statusLine_(statusLine),
      toolBar_(toolBar), screenFound_(std::move(screenFound)), session_(*this, settings.screenPara) {}

void EditorCardSession::send(bool fromMenu, const std::function<bool()>& commitPanel) {
    // The running send keeps its list of items that light nothing, and the panel is not stored.
    if (session_.isRunning()) {
        jobRefused(CardJob::Send, CardRefusal::Busy, {});
        return;
    }
    if (!commitPanel())
        return;
    encoder_.setTextColor(settings_.color);
    unlitNames_.clear();
    session_.send(program_, encoder_,
                  fromMenu ? EditorCommandMachine::SendFrom::Menu : EditorCommandMachine::SendFrom::Toolbar);
}

void EditorCardSession::updateFirmware() {
    if (session_.isRunning()) {
        jobRefused(CardJob::None, CardRefusal::Busy, {});
        return;
    }
    statusLine_.endRunning();
    statusLine_.showStatusMessage(texts_.message(StatusMessage::NoFirmwareUpdate));
}

void EditorCardSession::setControlsEnabled(bool enabled) {
    // The whole toolbar waits, its item buttons too; the menus stay, so a card command asked for
    // from the Tool menu or by its key hears why it cannot run now.
    toolBar_.setEnabled(enabled);
    // The running command reads the host address and the screen for every block.
    if (screenWindow_)
        screenWindow_->lockForCardCommand(!enabled);
}

void EditorCardSession::jobStarted(CardJob job) {
    // A bar left from the last transfer says nothing of this command.
    statusLine_.clearProgress();
    statusLine_.putStatus(CardWords::running(job, texts_));
    setControlsEnabled(false);
}

void EditorCardSession::jobRefused(CardJob, CardRefusal why, const QString& detail) {
    // A refusal while a command runs shows over that command's text, which comes back after it.
    if (!session_.isRunning())
        statusLine_.endRunning();
    statusLine_.showFailure(CardWords::refused(why, detail, texts_));
}

void EditorCardSession::transferStarted(int blocks) {
    statusLine_.setProgressRange(blocks);
    statusLine_.setProgressPosition(0);
    // The program was compiled just now: the stream matches the list.
    unlitNames_.clear();
    const auto& items = program_.items();
    for (const std::size_t i : unlitItems(items, encoder_.stream(), encoder_.geometry()))
        unlitNames_.append(items[i].name);
}

void EditorCardSession::transferProgress(int blocksDone) {
    statusLine_.setProgressPosition(blocksDone);
}

void EditorCardSession::screenFound(const ParameterReply& reply) {
    screenFound_(reply);
}

void EditorCardSession::jobEnded(const CardOutcome& outcome) {
    setControlsEnabled(true);
    // No message says a command was stopped: its text goes, and the window says the rest.
    if (outcome.status == CommandStatus::Stopped) {
        statusLine_.putStatus(QString());
        return;
    }
    statusLine_.endRunning();
    const QString message = CardWords::ended(outcome, texts_);
    if (!succeeded(outcome.status)) {
        statusLine_.showFailure(message,
                                FailureHints::explain(outcome, settings_.screenPara, settings_.iniPath,
                                                      texts_, FailureHints::Audience::Editor));
        return;
    }
    // Sent, but some checked items will show a dark screen: say so with the end status.
    if (outcome.status == CommandStatus::ProgramSent && !unlitNames_.isEmpty()) {
        const QString names = unlitNames_.join(QStringLiteral(", "));
        unlitNames_.clear();
        statusLine_.showStatusMessage(message.trimmed().prepend(u'\t') + QStringLiteral(" - ") +
                                      texts_.lookup(QStringLiteral("unlitItem")).arg(names));
        return;
    }
    statusLine_.showStatusMessage(message);
}
