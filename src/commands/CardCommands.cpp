#include "commands/CardCommands.h"

#include "app/UiText.h"
#include "commands/CardCommandHost.h"
#include "encode/ItemFileCheck.h"
#include "encode/ProgramEncoder.h"
#include "link/CardLink.h"
#include "link/ParameterReply.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"

#include <algorithm>

CardCommands::CardCommands(CardCommandHost& host, CardLink& link, TimerService& timers,
                           const ScreenPara& screen, const UiText& texts, const ProgramList& program,
                           ProgramEncoder& encoder)
    : host_(host), link_(link), timers_(timers), screen_(screen), texts_(texts), program_(program),
      encoder_(encoder), channel_(link, timers, state_) {}

void CardCommands::putInPane(StatusMessage message) {
    host_.showStatus({texts_.message(message), StatusKind::Running, {}});
}

bool CardCommands::refusedWhileRunning() {
    if (!state_.running)
        return false;
    // The running command keeps its state, toolbar and progress; only the pane says no.
    host_.showStatus({u'\t' + texts_.lookup(QStringLiteral("busy")), StatusKind::Failed, {}});
    return true;
}

void CardCommands::checkTime() {
    start(kCheckTime, StatusMessage::SettingClock);
}

void CardCommands::searchScreen() {
    start(kSearchScreen, StatusMessage::Searching);
}

void CardCommands::initial() {
    start(kInitial, StatusMessage::Initialising);
}

void CardCommands::updateFirmware() {
    if (refusedWhileRunning())
        return;
    host_.showStatus({texts_.message(StatusMessage::NoFirmwareUpdate), StatusKind::Done, {}});
}

void CardCommands::sendFromToolbar() {
    if (refusedWhileRunning())
        return;
    host_.commitSelected();
    const auto& items = program_.items();
    if (std::none_of(items.begin(), items.end(), [](const ProgramItem& i) { return i.check; })) {
        host_.showStatus({texts_.message(StatusMessage::NothingToSend), StatusKind::Failed, {}});
        return;
    }
    if (refusedForItemFiles())
        return;
    start(kSend, StatusMessage::Sending);
}

void CardCommands::sendFromMenu() {
    if (refusedWhileRunning())
        return;
    host_.commitSelected();
    if (program_.itemCount() == 0) {
        host_.showStatus({texts_.message(StatusMessage::NothingToSend), StatusKind::Failed, {}});
        return;
    }
    if (refusedForItemFiles())
        return;
    start(kSend, StatusMessage::Sending);
}

// A checked item whose file cannot be drawn would reach the sign as a blank page: nothing is sent,
// and the message names the item and its file.
bool CardCommands::refusedForItemFiles() {
    const QString problem =
        textsInMemory_ ? ItemFileCheck::firstPictureProblem(program_, encoder_.pictures())
                       : ItemFileCheck::firstProblem(program_, encoder_.dataFolder(), encoder_.pictures());
    if (problem.isEmpty())
        return false;
    host_.showStatus(
        {u'\t' + texts_.lookup(QStringLiteral("sendRefused")).arg(problem), StatusKind::Failed, {}});
    return true;
}

void CardCommands::start(std::uint8_t command, StatusMessage startMessage) {
    if (refusedWhileRunning())
        return;
    facts_ = {};
    putInPane(startMessage);
    host_.setToolbarEnabled(false);
    switch (channel_.open(this, screen_)) {
    case CommandChannel::Opening::Opened:
        break;
    case CommandChannel::Opening::LinkBusy:
        // A link held by the panel's exchange refuses this start and leaves the exchange as it is.
        endBusy();
        return;
    case CommandChannel::Opening::CardNotOpened:
        facts_.openFailed = true;
        facts_.openFailure = link_.openFailure();
        end(CommandStatus::LinkFailed);
        return;
    case CommandChannel::Opening::PortNotUsb:
        end(CommandStatus::LinkFailed);
        return;
    }
    state_.command = command;
    state_.running = true;
    if (screen_.hostAddr != CardFrame::kBroadcastAddress) {
        phase_ = Phase::AwaitHandshake;
        channel_.send(CardFrame::handshake(screen_.hostAddr), CommandTimer::Handshake, kHandshakeTimeoutMs);
        return;
    }
    startBroadcast();
}

// Address 255 reaches every card and no card answers it: no handshake, no acknowledgement.
void CardCommands::startBroadcast() {
    const std::uint8_t all = CardFrame::kBroadcastAddress;
    switch (state_.command) {
    case kCheckTime:
        link_.write(CardFrame::time(all, CardTime::now()).report());
        closeAndEnd(CommandStatus::TimeSet);
        return;
    case kInitial:
        link_.write(CardFrame::initial(all).report());
        closeAndEnd(CommandStatus::Initialised);
        return;
    case kSearchScreen:
        // A search is answered by the card's parameters, which 255 never brings.
        closeAndEnd(CommandStatus::SearchRefused);
        return;
    default:
        if (!encode(screen_.rgb, static_cast<std::uint8_t>(screen_.height()),
                    static_cast<std::uint16_t>(screen_.width())))
            return;
        state_.blockIndex = 0;
        host_.setProgressRange(static_cast<int>(state_.blockCount));
        host_.setProgressPosition(0);
        phase_ = Phase::Pacing;
        timers_.start(CommandTimer::Pacing, kFirstPacingMs);
        return;
    }
}

bool CardCommands::encode(std::uint8_t rgb, std::uint8_t height, std::uint16_t width) {
    SendGeometry geometry;
    geometry.rgb = rgb;
    geometry.height = height;
    geometry.width = width;
    const EncodeResult result = encoder_.encodeProgram(program_, geometry);
    if (result.status == EncodeStatus::BadGeometry) {
        closeAndEnd(CommandStatus::GeometryRefused);
        return false;
    }
    if (result.status == EncodeStatus::TooLarge ||
        encoder_.stream().size() > ProgramEncoder::kMaxStreamSize) {
        closeAndEnd(CommandStatus::ProgramTooLarge);
        return false;
    }
    state_.blockCount = static_cast<std::uint32_t>(CardFrame::blockCount(encoder_.stream().size()));
    return true;
}

void CardCommands::cardReply(const CardReply& reply) {
    if (!state_.running || !channel_.mayAnswer(reply))
        return;
    const std::uint8_t code = reply.code();
    if (phase_ == Phase::AwaitHandshake) {
        if (code != ::code(CardReplyCode::HandshakeReply))
            return;
        timers_.stop(CommandTimer::Handshake);
        facts_.handshake = ParameterReply::decode(reply);
        state_.resendsLeft = 2;
        phase_ = Phase::AwaitReply;
        const std::uint8_t addr = screen_.hostAddr;
        switch (state_.command) {
        case kCheckTime:
            channel_.send(CardFrame::time(addr, CardTime::now()), CommandTimer::Reply, kReplyTimeoutMs);
            return;
        case kInitial:
            channel_.send(CardFrame::initial(addr), CommandTimer::Reply, kReplyTimeoutMs);
            return;
        case kSearchScreen:
            channel_.send(CardFrame::bare(addr, CardCommand::SearchScreen), CommandTimer::Reply,
                          kReplyTimeoutMs);
            return;
        default: {
            const auto& b = reply.bytes;
            if (!encode(b[8], b[5], static_cast<std::uint16_t>(b[6] * 8 + b[7])))
                return;
            state_.blockIndex = 0;
            host_.setProgressRange(static_cast<int>(state_.blockCount));
            host_.setProgressPosition(0);
            phase_ = Phase::Transfer;
            transfer_.start(link_, screen_.hostAddr, encoder_.stream(), state_.resendsLeft, timers_.now());
            followTransfer();
            return;
        }
        }
    }
    if (phase_ == Phase::Transfer) {
        // The transfer counted this acknowledgement on the reader thread; it brings news only.
        if (code == ::code(CardReplyCode::BlockAck))
            followTransfer();
        return;
    }
    if (phase_ != Phase::AwaitReply)
        return;
    // Only the reply the running command waits for counts; any other code is a stray.
    if (state_.command == kCheckTime && code == ::code(CardReplyCode::TimeAck)) {
        timers_.stop(CommandTimer::Reply);
        closeAndEnd(CommandStatus::TimeSet);
    } else if (state_.command == kInitial && code == ::code(CardReplyCode::InitialAck)) {
        timers_.stop(CommandTimer::Reply);
        closeAndEnd(CommandStatus::Initialised);
    } else if (state_.command == kSearchScreen && code == ::code(CardReplyCode::SearchReply)) {
        // A screen no card can have is no answer: the reply timer and its resends go on.
        const auto para = ParameterReply::decode(reply);
        if (!para || !para->meaningful()) {
            if (para)
                facts_.impossibleScreen = para;
            return;
        }
        timers_.stop(CommandTimer::Reply);
        host_.takeOverSearchReply(*para);
        closeAndEnd(CommandStatus::ScreenFound);
    }
}

bool CardCommands::takeOnReaderThread(const CardReply& reply) {
    if (reply.code() != ::code(CardReplyCode::BlockAck))
        return false;
    return !transfer_.acknowledged(reply, timers_.now());
}

// The transfer moves on by itself; this thread shows how far it got, runs its reply timer and
// ends the command when it has ended.
void CardCommands::followTransfer() {
    const BlockTransfer::Progress p = transfer_.progress();
    state_.blockIndex = p.blocksDone;
    state_.resendsLeft = p.resendsLeft;
    host_.setProgressPosition(p.blocksDone);
    if (!p.running) {
        closeAndEnd(p.end);
        return;
    }
    timers_.start(CommandTimer::Reply, static_cast<int>(std::max(0LL, p.deadline - timers_.now())));
}

void CardCommands::timerFired(CommandTimer timer) {
    if (!state_.running)
        return;
    switch (timer) {
    case CommandTimer::Handshake:
        if (phase_ == Phase::AwaitHandshake)
            closeAndEnd(CommandStatus::LinkFailed);
        return;
    case CommandTimer::Reply:
        if (phase_ == Phase::Transfer) {
            transfer_.timeUp(timers_.now());
            followTransfer();
            return;
        }
        if (phase_ != Phase::AwaitReply)
            return;
        if (!channel_.resend())
            closeAndEnd(CommandStatus::NoReply);
        return;
    case CommandTimer::Pacing:
        if (phase_ == Phase::Pacing)
            sendPacedBlock();
        return;
    case CommandTimer::Status:
        return;
    }
}

// Blocks to 255 are not acknowledged; the card is given time to store each 4096-byte page.
void CardCommands::sendPacedBlock() {
    link_.write(CardFrame::block(CardFrame::kBroadcastAddress, encoder_.stream(), state_.blockIndex,
                                 static_cast<std::uint16_t>(state_.blockCount))
                    .report());
    int pause = kPacingMs;
    if (state_.blockIndex == 0) {
        state_.highestPage = 0;
        pause = kNewPagePacingMs;
    } else {
        const auto page = static_cast<std::uint16_t>((std::uint32_t{state_.blockIndex} + 1) *
                                                     CardFrame::kBlockPayload / kStreamPageSize);
        if (page > state_.highestPage) {
            state_.highestPage = page;
            pause = kNewPagePacingMs;
        }
    }
    ++state_.blockIndex;
    host_.setProgressPosition(state_.blockIndex);
    if (state_.blockIndex < state_.blockCount)
        timers_.start(CommandTimer::Pacing, pause);
    else
        closeAndEnd(CommandStatus::ProgramSent);
}

// No end message says that a command was stopped; its progress text must not outlive it, and
// the callers (a window that closes, an interrupted dravikctl) say so their own way.
void CardCommands::stop() {
    if (!state_.running)
        return;
    // Stopped first: it writes nothing more, and the link closes only after what it wrote.
    transfer_.cancel();
    channel_.close({CommandTimer::Handshake, CommandTimer::Reply, CommandTimer::Pacing});
    state_.running = false;
    phase_ = Phase::Idle;
    state_.status = CommandStatus::Stopped;
    host_.showStatus({QString(), StatusKind::Running, {}});
    host_.setToolbarEnabled(true);
}

void CardCommands::closeAndEnd(CommandStatus status) {
    transfer_.cancel();
    channel_.close({CommandTimer::Handshake, CommandTimer::Reply, CommandTimer::Pacing});
    state_.running = false;
    phase_ = Phase::Idle;
    end(status);
}

void CardCommands::end(CommandStatus status) {
    state_.status = status;
    facts_.status = status;
    if (succeeded(status))
        host_.showStatus({texts_.message(messageFor(status)), StatusKind::Done, {}});
    else
        host_.showStatus({texts_.message(messageFor(status)), StatusKind::Failed,
                          FailureHints::explain(facts_, screen_, settingsPath_, texts_)});
    host_.setToolbarEnabled(true);
}

// The link is held by the other window's exchange (or still closing after a command): that is
// no fault of the card, and the message says what to do.
void CardCommands::endBusy() {
    state_.status = CommandStatus::LinkFailed;
    facts_.status = CommandStatus::LinkFailed;
    host_.showStatus({u'\t' + texts_.lookup(QStringLiteral("busy")), StatusKind::Failed, {}});
    host_.setToolbarEnabled(true);
}
