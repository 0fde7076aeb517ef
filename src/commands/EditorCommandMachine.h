#pragma once

#include "commands/BlockTransfer.h"
#include "commands/CommandMachine.h"

#include <cstdint>

class ProgramEncoder;
class ProgramList;

// The editor's conversation with the card: check time, search screen, send and initial. Runs on
// the main thread, driven by the user's commands, the card's replies and its timers, and tells
// its listener what happens.
class EditorCommandMachine : public CommandMachine {
public:
    static constexpr int kFirstPacingMs = 10;
    static constexpr int kNewPagePacingMs = 150;
    static constexpr int kPacingMs = 40;
    static constexpr int kStreamPageSize = 4096;

    // Where Send was asked for: the toolbar needs a checked item, the Tool menu any item.
    enum class SendFrom { Toolbar, Menu };

    // Registers with `link`; the link, timers, screen and listener must outlive the machine.
    EditorCommandMachine(CardSessionListener& listener, CardLink& link, TimerService& timers,
                         const ScreenPara& screen);
    ~EditorCommandMachine() override;

    void checkTime();
    void searchScreen();
    void initial();
    // Compiles the checked items of `program` with `encoder` for the card's screen and sends them.
    // Both must stay until the send ends. Texts drawn from memory (given on a command line) have
    // no files to check.
    void send(const ProgramList& program, ProgramEncoder& encoder, SendFrom from, bool textsInMemory = false);

    // Block acknowledgements go straight to the running transfer, on the reader thread.
    bool takeOnReaderThread(const CardReply& reply) override;

private:
    bool refusedWhileRunning(CardJob job);
    void start(CardJob job);
    void startBroadcast();
    bool encode(std::uint8_t rgb, std::uint8_t height, std::uint16_t width);
    void followTransfer();
    void sendPacedBlock();
    void handshakeAnswered(const CardReply& reply) override;
    void answered(const CardReply& reply) override;
    void timeUp(CommandTimer timer) override;
    void ending() override;

    const ProgramList* program_ = nullptr;
    ProgramEncoder* encoder_ = nullptr;
    BlockTransfer transfer_;
};
