#include "commands/CardCommands.h"

#include "app/UiText.h"
#include "commands/CardCommandHost.h"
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
    host_.showStatus(texts_.message(message), false);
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
    host_.showStatus(texts_.message(StatusMessage::NoFirmwareUpdate), true);
}

void CardCommands::sendFromToolbar() {
    host_.commitSelected();
    const auto& items = program_.items();
    if (std::none_of(items.begin(), items.end(), [](const ProgramItem& i) { return i.check; })) {
        host_.showStatus(texts_.message(StatusMessage::NothingToSend), true);
        return;
    }
    start(kSend, StatusMessage::Sending);
}

void CardCommands::sendFromMenu() {
    host_.commitSelected();
    if (program_.itemCount() == 0) {
        host_.showStatus(texts_.message(StatusMessage::NothingToSend), true);
        return;
    }
    start(kSend, StatusMessage::Sending);
}

void CardCommands::start(std::uint8_t command, StatusMessage startMessage) {
    putInPane(startMessage);
    host_.setToolbarEnabled(false);
    // A refused start leaves a running command, its link and its timers as they are.
    if (!channel_.open(this, screen_)) {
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
        state_.report = CardFrame::time(all, CardTime::now()).report();
        link_.write(state_.report);
        closeAndEnd(CommandStatus::TimeSet);
        return;
    case kInitial:
        state_.report = CardFrame::initial(all).report();
        link_.write(state_.report);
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
    state_.blockSize = CardFrame::kBlockPayload;
    state_.blockCount = static_cast<std::uint32_t>(CardFrame::blockCount(encoder_.stream().size()));
    return true;
}

void CardCommands::sendBlock() {
    channel_.send(CardFrame::block(screen_.hostAddr, encoder_.stream(), state_.blockIndex,
                                   static_cast<std::uint16_t>(state_.blockCount)),
                  CommandTimer::Reply, kReplyTimeoutMs);
}

void CardCommands::cardReply(const CardReply& reply) {
    if (!state_.running)
        return;
    const std::uint8_t code = reply.code();
    if (phase_ == Phase::AwaitHandshake) {
        if (code != ::code(CardReplyCode::HandshakeReply))
            return;
        timers_.stop(CommandTimer::Handshake);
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
            sendBlock();
            return;
        }
        }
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
    } else if (state_.command == kSend && code == ::code(CardReplyCode::BlockAck)) {
        timers_.stop(CommandTimer::Reply);
        ++state_.blockIndex;
        host_.setProgressPosition(state_.blockIndex);
        if (state_.blockIndex < state_.blockCount)
            sendBlock();
        else
            closeAndEnd(CommandStatus::ProgramSent);
    } else if (state_.command == kSearchScreen && code == ::code(CardReplyCode::SearchReply)) {
        // A screen no card can have is no answer: the reply timer and its resends go on.
        const auto para = ParameterReply::decode(reply);
        if (!para || !para->meaningful())
            return;
        timers_.stop(CommandTimer::Reply);
        host_.takeOverSearchReply(*para);
        closeAndEnd(CommandStatus::ScreenFound);
    }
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
    state_.report = CardFrame::block(CardFrame::kBroadcastAddress, encoder_.stream(), state_.blockIndex,
                                     static_cast<std::uint16_t>(state_.blockCount))
                        .report();
    link_.write(state_.report);
    if (state_.blockIndex == 0) {
        state_.highestPage = 0;
        state_.pacingPeriod = kNewPagePacingMs;
    } else {
        const auto page = static_cast<std::uint16_t>((std::uint32_t{state_.blockIndex} + 1) *
                                                     CardFrame::kBlockPayload / kStreamPageSize);
        if (page > state_.highestPage) {
            state_.highestPage = page;
            state_.pacingPeriod = kNewPagePacingMs;
        } else {
            state_.pacingPeriod = kPacingMs;
        }
    }
    ++state_.blockIndex;
    host_.setProgressPosition(state_.blockIndex);
    if (state_.blockIndex < state_.blockCount)
        timers_.start(CommandTimer::Pacing, state_.pacingPeriod);
    else
        closeAndEnd(CommandStatus::ProgramSent);
}

void CardCommands::closeAndEnd(CommandStatus status) {
    channel_.close({CommandTimer::Handshake, CommandTimer::Reply, CommandTimer::Pacing});
    state_.running = false;
    phase_ = Phase::Idle;
    end(status);
}

void CardCommands::end(CommandStatus status) {
    state_.status = status;
    host_.showStatus(texts_.message(messageFor(status)), true);
    host_.setToolbarEnabled(true);
}
