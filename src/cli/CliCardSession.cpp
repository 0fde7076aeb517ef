#include "cli/CliCardSession.h"

#include "app/AppSettings.h"
#include "cli/ProgressPrinter.h"
#include "commands/CardWords.h"

namespace {
constexpr std::uint32_t kRed = 0x0000FF;
} // namespace

CliCardSession::CliCardSession(AppSettings& settings, const UiText& texts, const ProgramList& program,
                               TextItemRenderer* textRenderer, const QString& dataFolder)
    : settings_(settings), texts_(texts), program_(program), textsInMemory_(textRenderer != nullptr),
      encoder_(makeEncoder(settings, textRenderer, dataFolder)), session_(*this, settings.screenPara) {}

ProgramEncoder CliCardSession::makeEncoder(const AppSettings& settings, TextItemRenderer* textRenderer,
                                           const QString& dataFolder) {
    if (textRenderer)
        return ProgramEncoder(dataFolder, *textRenderer);
    return ProgramEncoder(settings.dataFolder);
}

CliCardSession::Outcome CliCardSession::checkTime() {
    return run([this] { session_.checkTime(); });
}

CliCardSession::Outcome CliCardSession::initial() {
    return run([this] { session_.initial(); });
}

CliCardSession::Outcome CliCardSession::searchScreen() {
    return run([this] { session_.searchScreen(); });
}

CliCardSession::Outcome CliCardSession::send() {
    encoder_.setTextColor(settings_.color);
    return run([this] {
        session_.send(program_, encoder_, EditorCommandMachine::SendFrom::Toolbar, textsInMemory_);
    });
}

CliCardSession::Outcome CliCardSession::getPara() {
    return run([this] { session_.getPara(); });
}

CliCardSession::Outcome CliCardSession::sendPara(const ParaBlock& para) {
    return run([this, para] { session_.sendPara(para); });
}

// Every end requests the close. Frames handed over before it (a clock sent to address 255, the
// last block) still reach the card: the link writes them before it closes, also when it goes.
CliCardSession::Outcome CliCardSession::run(const std::function<void()>& start) {
    outcome_ = Outcome();
    finished_ = false;
    start();
    // A command refused at once has already ended.
    if (!finished_)
        loop_.exec();
    if (progress_)
        progress_->finish();
    return outcome_;
}

void CliCardSession::finish() {
    finished_ = true;
    loop_.quit();
}

void CliCardSession::jobStarted(CardJob) {}

void CliCardSession::jobRefused(CardJob job, CardRefusal why, const QString& detail) {
    outcome_.job = job;
    // Nothing was opened and no status was reached: the refusal is the whole outcome.
    outcome_.message = CardWords::refused(why, detail, texts_);
    finish();
}

void CliCardSession::transferStarted(int blocks) {
    if (progress_)
        progress_->setRange(blocks);
}

void CliCardSession::transferProgress(int blocksDone) {
    if (progress_)
        progress_->setPosition(blocksDone);
}

void CliCardSession::screenFound(const ParameterReply& reply) {
    // The search reply becomes the configured screen, and texts start red, as in the window.
    if (!settings_.screenPara.takeReply(reply))
        return;
    settings_.color = kRed;
    outcome_.settingsSaved = settings_.saveSettings();
}

void CliCardSession::jobEnded(const CardOutcome& outcome) {
    static_cast<CardOutcome&>(outcome_) = outcome;
    outcome_.message = CardWords::ended(outcome, texts_);
    finish();
}
