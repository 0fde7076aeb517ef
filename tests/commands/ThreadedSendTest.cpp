// The send over the real link threads: the reader counts the acknowledgements and hands each
// next block to the writer, while the reply timer runs on the event loop.
#include "CommandFixture.h"
#include "EventLoopWaiter.h"
#include "SimulatedCardConfig.h"

#include "commands/QtTimerService.h"
#include "link/HidLink.h"

using namespace std::chrono_literals;

TEST(ThreadedSendTest, ASendEndsAsSentOnlyWhenEveryBlockIsConfirmed) {
    const struct {
        const char* faults;
        CommandStatus status;
    } cases[] = {
        {"", CommandStatus::ProgramSent},
        // Block 6 waits for block 5's late answer.
        {"late:block:5@1=1100", CommandStatus::ProgramSent},
        // Block 8's lost first sending is resent; its missing answer is given up 5 s later.
        {"late:block:5@1=1100,lose:block:8@1", CommandStatus::ProgramSent},
        // A repeat comes back to back with its original: more answers than sendings.
        {"twice:09", CommandStatus::ProgramUnconfirmed},
    };
    UiText texts(QStringLiteral(DRAVIK_SOURCE_DIR "/"));
    texts.loadUiTexts(UiText::kEnglish);
    ProgramList program;
    for (int i = 0; i < 28; ++i) // 72 blocks on a 16 x 64 screen
        program.createItem(ItemType::Time);
    ScreenPara screen;
    screen.port = 21;
    screen.hostAddr = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        SimulatedCardConfig config;
        config.para = ParaBlock{.addr = 1, .height = 16, .width = 64};
        config.faults = parseSimulatedFaults(c.faults).value();
        SimulatedCard::instance().reset(config);
        ProgramEncoder encoder;
        HidLink link;
        QtTimerService timers;
        QtTimerService idle;
        RecordingListener host(texts, screen);
        CardSession session(host, screen, {&link, &timers, &idle});

        session.send(program, encoder, EditorCommandMachine::SendFrom::Toolbar);
        EXPECT_TRUE(runEventsUntil([&] { return !session.isRunning(); }, 30s));
        EXPECT_EQ(session.editorMachine().state().status, c.status);
        EXPECT_EQ(host.progressPosition, 72);
        EXPECT_EQ(SimulatedCard::instance().lastProgram(), encoder.stream());
        EXPECT_TRUE(runEventsUntil([&] { return !link.isOpen(); }));
    }
}
