#include "cli/CliCardSession.h"

#include "app/AppSettings.h"
#include "cli/ProgressPrinter.h"

namespace {
constexpr std::uint32_t kRed = 0x0000FF;
} // namespace

CliCardSession::CliCardSession(AppSettings& settings, const UiText& texts, const ProgramList& program,
                               TextItemRenderer* textRenderer, const QString& dataFolder)
    : settings_(settings), encoder_(makeEncoder(settings, textRenderer, dataFolder)),
      commands_(*this, link_, commandTimers_, settings.screenPara, texts, program, encoder_),
      exchange_(*this, link_, panelTimers_, settings.screenPara, texts) {
    commandRelay_.setClient(&commands_);
    panelRelay_.setClient(&exchange_);
    commands_.setTextsInMemory(textRenderer != nullptr);
}

ProgramEncoder CliCardSession::makeEncoder(const AppSettings& settings, TextItemRenderer* textRenderer,
                                           const QString& dataFolder) {
    if (textRenderer)
        return ProgramEncoder(dataFolder, *textRenderer);
    return ProgramEncoder(settings.dataFolder);
}

// Every end requests the close. Frames handed over before it (a clock sent to address 255, the
// last block) still reach the card: the link, destroyed after this, writes them before it closes.
CliCardSession::~CliCardSession() {
    hidLink_.forget(&link_);
}

CliCardSession::Outcome CliCardSession::checkTime() {
    return run([this] { commands_.checkTime(); }, [this] { return commands_.state().status; });
}

CliCardSession::Outcome CliCardSession::initial() {
    return run([this] { commands_.initial(); }, [this] { return commands_.state().status; });
}

CliCardSession::Outcome CliCardSession::searchScreen() {
    return run([this] { commands_.searchScreen(); }, [this] { return commands_.state().status; });
}

CliCardSession::Outcome CliCardSession::send() {
    encoder_.setTextColor(settings_.color);
    return run([this] { commands_.sendFromToolbar(); }, [this] { return commands_.state().status; });
}

CliCardSession::Outcome CliCardSession::getPara() {
    return run([this] { exchange_.getPara(); }, [this] { return exchange_.state().status; });
}

CliCardSession::Outcome CliCardSession::sendPara(const ParaBlock& para) {
    para_ = para;
    return run([this] { exchange_.sendPara(); }, [this] { return exchange_.state().status; });
}

CliCardSession::Outcome CliCardSession::run(const std::function<void()>& start,
                                            const std::function<CommandStatus()>& status) {
    outcome_ = Outcome();
    finished_ = false;
    start();
    // A command refused at once has already ended.
    if (!finished_)
        loop_.exec();
    if (progress_)
        progress_->finish();
    outcome_.status = status();
    outcome_.openFailed = link_.openFailed();
    outcome_.openFailure = outcome_.openFailed ? hidLink_.openFailure() : CardOpenFailure::Unknown;
    outcome_.handshake = link_.handshake();
    outcome_.impossibleScreen = link_.impossibleScreen();
    return outcome_;
}

void CliCardSession::finish() {
    finished_ = true;
    loop_.quit();
}

void CliCardSession::showStatus(const StatusNote& note) {
    // The texts shown while a command runs are not its outcome.
    if (note.kind == StatusKind::Running)
        return;
    outcome_.message = note.text;
    finish();
}

void CliCardSession::setToolbarEnabled(bool) {}

void CliCardSession::setProgressRange(int maximum) {
    if (progress_)
        progress_->setRange(maximum);
}

void CliCardSession::setProgressPosition(int position) {
    if (progress_)
        progress_->setPosition(position);
}

void CliCardSession::takeOverSearchReply(const ParameterReply& reply) {
    // The search reply becomes the configured screen, and texts start red, as in the window.
    if (!settings_.screenPara.takeReply(reply))
        return;
    settings_.color = kRed;
    outcome_.parameters = reply;
    outcome_.settingsSaved = settings_.saveSettings();
}

void CliCardSession::showPanelStatus(const StatusNote& note) {
    // The panel's status timer empties the pane later; the message shown stays the outcome.
    if (!note.text.isEmpty())
        outcome_.message = note.text;
}

void CliCardSession::setPanelControlsEnabled(bool enabled) {
    // The panel's controls come back when its exchange has ended.
    if (enabled)
        finish();
}

void CliCardSession::showParameterReply(const ParameterReply& reply) {
    outcome_.parameters = reply;
}
