/*
 * Drives the editor's four card commands on top of CommandMachine. Each public call goes through
 * start, which refuses it while another command runs and otherwise calls begin. When begin reports
 * broadcasting, startBroadcast writes the frame itself and ends the command, or for a send paces
 * the blocks on the Pacing timer. Otherwise handshakeAnswered sends the command's frame, or
 * encodes the program for the geometry the handshake reply carries and hands the stream to
 * transfer_. answered, timeUp and takeOnReaderThread then move the command on until closeAndEnd;
 * ending drops the program and encoder pointers.
 */
#include "commands/EditorCommandMachine.h"

#include "commands/CardSessionListener.h"
#include "encode/ItemFileCheck.h"
#include "encode/ProgramEncoder.h"
#include "link/CardReply.h"
#include "link/ParameterReply.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"

#include <algorithm>

EditorCommandMachine::EditorCommandMachine(CardSessionListener& listener, CardLink& link,
                                           TimerService& timers, const ScreenPara& screen)
    : CommandMachine(listener, link, timers, screen) {}

EditorCommandMachine::~EditorCommandMachine() {
    endRegistration();
}

// Returns true, after telling the listener, only when state_.running; every caller returns at once
// on true.
bool EditorCommandMachine::refusedWhileRunning(CardJob job) {
    if (!state_.running)
        return false;
    // The running command keeps its state, controls and progress; only the refusal is told.
    listener_.jobRefused(job, CardRefusal::Busy, {});
    return true;
}

void EditorCommandMachine::checkTime() {
    start(CardJob::CheckTime);
}

void EditorCommandMachine::searchScreen() {
    start(CardJob::SearchScreen);
}

void EditorCommandMachine::initial() {
    start(CardJob::Initial);
}

// The checks run in order: busy, nothing to send, then the first item file problem. The pointers
// are stored and the command started only when all three pass.
void EditorCommandMachine::send(const ProgramList& program, ProgramEncoder& encoder, SendFrom from,
                                bool textsInMemory) {
    if (refusedWhileRunning(CardJob::Send))
        return;
    const auto& items = program.items();
    // From the toolbar at least one item must have check set; from the menu any item will do. For
    // example, three unchecked items pass from the menu but are refused from the toolbar.
    const bool nothing =
        from == SendFrom::Toolbar
            ? std::none_of(items.begin(), items.end(), [](const ProgramItem& i) { return i.check; })
            : program.itemCount() == 0;
    if (nothing) {
        listener_.jobRefused(CardJob::Send, CardRefusal::NothingToSend, {});
        return;
    }
    // A checked item whose file cannot be drawn would reach the sign as a blank page: nothing is
    // sent, and the refusal names the item and its file.
    const QString problem =
        textsInMemory ? ItemFileCheck::firstPictureProblem(program, encoder.pictures())
                      : ItemFileCheck::firstProblem(program, encoder.dataFolder(), encoder.pictures());
    if (!problem.isEmpty()) {
        listener_.jobRefused(CardJob::Send, CardRefusal::ItemFile, problem);
        return;
    }
    // Stored only after every check has passed; encode and sendPacedBlock read them through these
    // pointers until ending clears them.
    program_ = &program;
    encoder_ = &encoder;
    start(CardJob::Send);
}

// checkTime, searchScreen and initial come straight here, so the busy check is made here as well.
// A begin that does not broadcast leaves the command waiting for the handshake, which
// handshakeAnswered picks up.
void EditorCommandMachine::start(CardJob job) {
    if (!refusedWhileRunning(job) && begin(job) == Begun::Broadcasting)
        startBroadcast();
}

// Address 255 reaches every card and no card answers it: no handshake, no acknowledgement.
void EditorCommandMachine::startBroadcast() {
    const std::uint8_t all = CardFrame::kBroadcastAddress;
    switch (state_.job) {
    case CardJob::CheckTime:
        link_.write(CardFrame::time(all, CardTime::now()).report());
        // Nothing answers 255, so the command ends as soon as its frame is written.
        closeAndEnd(CommandStatus::TimeSet);
        return;
    case CardJob::Initial:
        link_.write(CardFrame::initial(all).report());
        closeAndEnd(CommandStatus::Initialised);
        return;
    case CardJob::SearchScreen:
        // A search is answered by the card's parameters, which 255 never brings.
        closeAndEnd(CommandStatus::SearchRefused);
        return;
    default:
        // A broadcast send has no handshake reply to read, so it encodes for the screen settings'
        // own colour mode, height and width; the casts keep the low 8 bits of the height and the
        // low 16 of the width.
        if (!encode(screen_.rgb, static_cast<std::uint8_t>(screen_.height()),
                    static_cast<std::uint16_t>(screen_.width())))
            return;
        // Progress starts at 0 of blockCount. The first block leaves after kFirstPacingMs, and
        // each sendPacedBlock arms the next.
        state_.blockIndex = 0;
        listener_.transferStarted(static_cast<int>(state_.blockCount));
        phase_ = Phase::Pacing;
        timers_.start(CommandTimer::Pacing, kFirstPacingMs);
        return;
    }
}

// Encodes the program into the encoder's stream for the given geometry. On failure it ends the
// command and returns false, so the caller stops. A geometry the encoder rejects ends as
// GeometryRefused. TooLarge, or a stream beyond kMaxStreamSize even when the encoder passed it,
// ends as ProgramTooLarge.
bool EditorCommandMachine::encode(std::uint8_t rgb, std::uint8_t height, std::uint16_t width) {
    SendGeometry geometry;
    geometry.rgb = rgb;
    geometry.height = height;
    geometry.width = width;
    const EncodeResult result = encoder_->encodeProgram(*program_, geometry);
    if (result.status == EncodeStatus::BadGeometry) {
        closeAndEnd(CommandStatus::GeometryRefused);
        return false;
    }
    if (result.status == EncodeStatus::TooLarge ||
        encoder_->stream().size() > ProgramEncoder::kMaxStreamSize) {
        closeAndEnd(CommandStatus::ProgramTooLarge);
        return false;
    }
    state_.blockCount = static_cast<std::uint32_t>(CardFrame::blockCount(encoder_->stream().size()));
    // Copied into the outcome so a failure can report how many of all the blocks were confirmed.
    outcome_.blockCount = static_cast<int>(state_.blockCount);
    return true;
}

// Runs once the card at screen_.hostAddr has answered the handshake. Each short command sends its
// one frame on the Reply timer and waits for answered.
void EditorCommandMachine::handshakeAnswered(const CardReply& reply) {
    const std::uint8_t addr = screen_.hostAddr;
    switch (state_.job) {
    case CardJob::CheckTime:
        channel_.send(CardFrame::time(addr, CardTime::now()), CommandTimer::Reply, kReplyTimeoutMs);
        return;
    case CardJob::Initial:
        channel_.send(CardFrame::initial(addr), CommandTimer::Reply, kReplyTimeoutMs);
        return;
    case CardJob::SearchScreen:
        channel_.send(CardFrame::bare(addr, FrameCommand::SearchScreen), CommandTimer::Reply,
                      kReplyTimeoutMs);
        return;
    default: {
        const auto& b = reply.bytes;
        // The handshake reply carries the card's own geometry: byte 8 the colour mode, byte 5 the
        // height, and bytes 6 and 7 the width as b[6] * 8 + b[7]. For example, 16 and 0 give a
        // width of 128.
        if (!encode(b[8], b[5], static_cast<std::uint16_t>(b[6] * 8 + b[7])))
            return;
        state_.blockIndex = 0;
        listener_.transferStarted(static_cast<int>(state_.blockCount));
        phase_ = Phase::Transfer;
        // The transfer starts with the resends left in state_ and the current clock.
        // followTransfer at once shows its first state and arms the Reply timer.
        transfer_.start(link_, screen_.hostAddr, encoder_->stream(), state_.resendsLeft, timers_.now());
        followTransfer();
        return;
    }
    }
}

void EditorCommandMachine::answered(const CardReply& reply) {
    const std::uint8_t code = reply.code();
    // During a transfer only BlockAck matters, and only as a cue to read progress; every other
    // code is dropped.
    if (phase_ == Phase::Transfer) {
        // The transfer counted this acknowledgement on the reader thread; it brings news only.
        if (code == ::code(FrameReply::BlockAck))
            followTransfer();
        return;
    }
    if (phase_ != Phase::AwaitReply)
        return;
    // Only the reply the running command waits for counts; any other code is a stray.
    if (state_.job == CardJob::CheckTime && code == ::code(FrameReply::TimeAck)) {
        timers_.stop(CommandTimer::Reply);
        closeAndEnd(CommandStatus::TimeSet);
    } else if (state_.job == CardJob::Initial && code == ::code(FrameReply::InitialAck)) {
        timers_.stop(CommandTimer::Reply);
        closeAndEnd(CommandStatus::Initialised);
    } else if (state_.job == CardJob::SearchScreen && code == ::code(FrameReply::SearchReply)) {
        const auto para = meaningfulParameters(reply);
        // A search reply without meaningful parameters is ignored and the Reply timer keeps
        // running, so a later reply or the timeout decides.
        if (!para)
            return;
        timers_.stop(CommandTimer::Reply);
        outcome_.parameters = para;
        listener_.screenFound(*para);
        closeAndEnd(CommandStatus::ScreenFound);
    }
}

// Runs on the reader thread. Any other code returns false. When transfer_.acknowledged accepts a
// BlockAck, this returns false, so the reply also reaches answered, which calls followTransfer. A
// BlockAck the transfer does not accept returns true.
bool EditorCommandMachine::takeOnReaderThread(const CardReply& reply) {
    if (reply.code() != ::code(FrameReply::BlockAck))
        return false;
    return !transfer_.acknowledged(reply, timers_.now());
}

// The transfer moves on by itself; this thread shows how far it got, runs its reply timer and
// ends the command when it has ended.
void EditorCommandMachine::followTransfer() {
    const BlockTransfer::Progress p = transfer_.progress();
    state_.blockIndex = p.blocksDone;
    state_.resendsLeft = p.resendsLeft;
    outcome_.blocksConfirmed = p.blocksDone;
    outcome_.resentBlocks = p.resentBlocks;
    listener_.transferProgress(p.blocksDone);
    if (!p.running) {
        closeAndEnd(p.end);
        return;
    }
    // Arms the Reply timer for the time left to the transfer's own deadline, never below zero. For
    // example, a deadline 300 ms ahead gives 300 ms; one already past gives 0, so timeUp hands it
    // to the transfer at once.
    timers_.start(CommandTimer::Reply, static_cast<int>(std::max(0LL, p.deadline - timers_.now())));
}

void EditorCommandMachine::timeUp(CommandTimer timer) {
    // Each timer is acted on only in the phase that uses it; one firing after its phase has ended
    // is ignored.
    if (timer == CommandTimer::Reply && phase_ == Phase::Transfer) {
        transfer_.timeUp(timers_.now());
        followTransfer();
    } else if (timer == CommandTimer::Pacing && phase_ == Phase::Pacing) {
        sendPacedBlock();
    }
}

// Blocks to 255 are not acknowledged; the card is given time to store each 4096-byte page.
void EditorCommandMachine::sendPacedBlock() {
    link_.write(CardFrame::block(CardFrame::kBroadcastAddress, encoder_->stream(), state_.blockIndex,
                                 static_cast<std::uint16_t>(state_.blockCount))
                    .report());
    int pause = kPacingMs;
    // The first block, and each block whose end reaches a page above highestPage, is followed by
    // kNewPagePacingMs; other blocks by kPacingMs. Block i ends at (i + 1) * kBlockPayload bytes.
    // For example, were the payload 1024 bytes, block 3 would end at 4096, page 1 > 0, so 150 ms
    // would follow it.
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
    // Blocks written to 255 are counted as confirmed when written, since no acknowledgement comes.
    ++state_.blockIndex;
    outcome_.blocksConfirmed = state_.blockIndex;
    listener_.transferProgress(state_.blockIndex);
    // The last block ends the command as ProgramSent without any wait.
    if (state_.blockIndex < state_.blockCount)
        timers_.start(CommandTimer::Pacing, pause);
    else
        closeAndEnd(CommandStatus::ProgramSent);
}

// The transfer writes nothing more; the link closes after what it wrote.
void EditorCommandMachine::ending() {
    transfer_.cancel();
    // The caller need keep the program and encoder only until the send ends, so the pointers must
    // not outlive it.
    program_ = nullptr;
    encoder_ = nullptr;
}
