// Every card command end to end through HidLink's threads, Qt's timers and event loop, and the
// simulated card: the ok paths and the card's faults. Each must end with the right status and
// message and leave the card closed.
#include "EventLoopWaiter.h"
#include "SimulatedCard.h"
#include "SimulatedCardConfig.h"

#include "app/UiText.h"
#include "commands/CardCommandHost.h"
#include "commands/CardCommands.h"
#include "commands/ParameterExchange.h"
#include "commands/ParameterExchangeHost.h"
#include "commands/QtTimerService.h"
#include "encode/ProgramEncoder.h"
#include "link/HidLink.h"
#include "link/ParameterReply.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

using namespace std::chrono_literals;

namespace {

enum class Cmd { CheckTime, Initial, SearchScreen, Send, GetPara, SendPara };

struct LiveCase {
    const char* name;
    Cmd run;
    CommandStatus expected;
    const char* faults = "";
    std::uint8_t hostAddr = 1;
    std::uint8_t cardAddr = 1;
    int vanishAfter = -1;
    std::uint8_t cardHeight = 16;
    bool present = true;
};

void PrintTo(const LiveCase& c, std::ostream* os) {
    *os << c.name;
}

struct Relay : TimerClient {
    TimerClient* to = nullptr;
    void timerFired(CommandTimer timer) override { to->timerFired(timer); }
};

struct WindowHost : CardCommandHost {
    QString lastTimed;
    bool ended = false;
    std::vector<ParameterReply> takenOver;
    void showStatus(const StatusNote& note) override {
        if (note.kind != StatusKind::Running)
            lastTimed = note.text;
    }
    void setToolbarEnabled(bool enabled) override { ended |= enabled; }
    void setProgressRange(int) override {}
    void setProgressPosition(int) override {}
    void commitSelected() override {}
    void takeOverSearchReply(const ParameterReply& reply) override { takenOver.push_back(reply); }
};

struct PanelHost : ParameterExchangeHost {
    QString last;
    bool ended = false;
    ParaBlock lists{.addr = 1, .height = 12, .width = 48, .rgb = 1, .oe = 1, .bat = 1};
    std::vector<ParameterReply> shown;
    void showPanelStatus(const StatusNote& note) override {
        if (!note.text.isEmpty())
            last = note.text;
    }
    void setPanelControlsEnabled(bool enabled) override { ended |= enabled; }
    ParaBlock paraBlockFromLists() const override { return lists; }
    void showParameterReply(const ParameterReply& reply) override { shown.push_back(reply); }
};

class LiveCommandsTest : public ::testing::TestWithParam<LiveCase> {
protected:
    LiveCommandsTest()
        : texts(QStringLiteral(DRAVIK_SOURCE_DIR "/")), timers(relay), panelTimers(panelRelay),
          commands(host, link, timers, screen, texts, program, encoder),
          exchange(panel, link, panelTimers, screen, texts) {
        relay.to = &commands;
        panelRelay.to = &exchange;
        texts.loadUiTexts(UiText::kEnglish);
        screen.rgb = 0;             // paced sends compile for a red screen of 16 x 64, as the card reports
        for (int i = 0; i < 5; ++i) // 5 clock records of 138 bytes: 13 blocks
            program.createItem(ItemType::Time);
    }
    ~LiveCommandsTest() override {
        link.forget(&commands);
        link.forget(&exchange);
    }

    static SimulatedCard& card() { return SimulatedCard::instance(); }

    // The end status; the command has ended by then.
    CommandStatus run(Cmd r) {
        bool* ended = r >= Cmd::GetPara ? &panel.ended : &host.ended;
        switch (r) {
        case Cmd::CheckTime:
            commands.checkTime();
            break;
        case Cmd::Initial:
            commands.initial();
            break;
        case Cmd::SearchScreen:
            commands.searchScreen();
            break;
        case Cmd::Send:
            commands.sendFromToolbar();
            break;
        case Cmd::GetPara:
            exchange.getPara();
            break;
        case Cmd::SendPara:
            exchange.sendPara();
            break;
        }
        EXPECT_TRUE(runEventsUntil([&] { return *ended; }, 10s)) << "the command never ended";
        return r >= Cmd::GetPara ? exchange.state().status : commands.state().status;
    }

    UiText texts;
    Relay relay;
    Relay panelRelay;
    HidLink link;
    QtTimerService timers;
    QtTimerService panelTimers;
    WindowHost host;
    PanelHost panel;
    ScreenPara screen;
    ProgramList program;
    ProgramEncoder encoder;
    CardCommands commands;
    ParameterExchange exchange;
};

TEST_P(LiveCommandsTest, EndsCleanlyWithTheRightMessage) {
    const LiveCase& c = GetParam();
    SimulatedCardConfig config;
    config.present = c.present;
    config.para = ParaBlock{.addr = c.cardAddr, .height = c.cardHeight, .width = 64};
    config.vanishAfterFrames = c.vanishAfter;
    const auto faults = parseSimulatedFaults(c.faults);
    ASSERT_TRUE(faults) << c.faults;
    config.faults = *faults;
    card().reset(config);
    screen.hostAddr = c.hostAddr;

    const CommandStatus status = run(c.run);
    EXPECT_EQ(status, c.expected);
    const QString& shown = c.run >= Cmd::GetPara ? panel.last : host.lastTimed;
    EXPECT_EQ(shown, texts.message(messageFor(c.expected)));

    // The card is closed, and every hid_init has its hid_exit.
    EXPECT_TRUE(runEventsUntil([&] { return !link.isOpen(); }, 2s));
    EXPECT_FALSE(card().isOpen());
    EXPECT_EQ(card().openCount(), card().closeCount());
    EXPECT_EQ(card().initCount(), card().exitCount());

    // A frame goes out again unchanged only after its reply time-out.
    std::map<CardFrame::Bytes, std::chrono::steady_clock::time_point> lastSent;
    for (const ReceivedFrame& f : card().received()) {
        if (const auto it = lastSent.find(f.bytes); it != lastSent.end()) {
            EXPECT_GE(f.at - it->second, 450ms)
                << "command 0x" << std::hex << int{f.bytes[1]} << " resent early";
        }
        lastSent[f.bytes] = f.at;
    }

    if (!succeeded(status))
        return;
    switch (c.run) {
    case Cmd::CheckTime:
        EXPECT_TRUE(card().clockSet());
        break;
    case Cmd::Initial:
        EXPECT_EQ(card().initialCount(), 1);
        break;
    case Cmd::SearchScreen:
        ASSERT_EQ(host.takenOver.size(), 1u);
        EXPECT_EQ(host.takenOver[0].addr, c.cardAddr);
        EXPECT_EQ(host.takenOver[0].width, 64);
        break;
    case Cmd::Send:
        EXPECT_EQ(card().lastProgram(), encoder.stream());
        EXPECT_EQ(encoder.stream().size(), 5u * (10 + 128)); // the card's 16 x 64 red screen
        break;
    case Cmd::GetPara:
        ASSERT_EQ(panel.shown.size(), 1u);
        EXPECT_EQ(panel.shown[0].height, c.cardHeight);
        break;
    case Cmd::SendPara:
        EXPECT_EQ(card().para().height, panel.lists.height);
        EXPECT_EQ(card().para().width, panel.lists.width);
        EXPECT_EQ(card().para().rgb, panel.lists.rgb);
        break;
    }
}

using S = CommandStatus;
const LiveCase kCases[] = {
    {"CheckTime", Cmd::CheckTime, S::TimeSet},
    {"Initial", Cmd::Initial, S::Initialised},
    {"SearchScreen", Cmd::SearchScreen, S::ScreenFound},
    {"Send", Cmd::Send, S::ProgramSent},
    {"GetPara", Cmd::GetPara, S::ParaRead},
    {"SendPara", Cmd::SendPara, S::ParaSent},
    {"CheckTimeToEveryCard", Cmd::CheckTime, S::TimeSet, "", 255},
    {"SendPacedToEveryCard", Cmd::Send, S::ProgramSent, "", 255},
    {"SearchScreenToEveryCard", Cmd::SearchScreen, S::SearchRefused, "", 255},
    {"GetParaFromEveryCard", Cmd::GetPara, S::ParaRefused, "", 255},
    {"NoCard", Cmd::Initial, S::LinkFailed, "", 1, 1, -1, 16, false},
    {"SilentAfterHandshakeFrame", Cmd::CheckTime, S::LinkFailed, "drop:handshake"},
    {"PanelSilentAfterHandshakeFrame", Cmd::SendPara, S::LinkFailed, "drop:handshake"},
    {"SilentAfterBlock3", Cmd::Send, S::NoReply, "drop:block:3"},
    {"SilentAfterSendPara", Cmd::SendPara, S::NoReply, "drop:sendpara"},
    {"AcknowledgementsTwice", Cmd::Send, S::ProgramSent, "twice:09"},
    {"AcknowledgementLateAfterResend", Cmd::Send, S::ProgramSent, "late:block:2@1=700"},
    {"ClockAcknowledgedLate", Cmd::CheckTime, S::TimeSet, "late:time@1=700"},
    {"ParametersTwice", Cmd::GetPara, S::ParaRead, "twice:getpara"},
    {"UnknownHandshakeCode", Cmd::SearchScreen, S::LinkFailed, "garble:handshake"},
    {"UnknownInitialCode", Cmd::Initial, S::NoReply, "garble:initial"},
    {"UnknownParameterCode", Cmd::GetPara, S::NoReply, "garble:getpara"},
    // A garbled acknowledgement is no answer: block 4 got there, but its first sending stays
    // unanswered, and an answer coming later could be taken for another block's.
    {"OneUnknownAcknowledgement", Cmd::Send, S::ProgramUnconfirmed, "garble:block:4@1"},
    {"LateAcknowledgementThenALostBlock", Cmd::Send, S::ProgramUnconfirmed,
     "late:block:2@1=1100,lose:block:4@1"},
    {"ScreenNoCardHas", Cmd::SearchScreen, S::NoReply, "", 1, 1, -1, 13},
    {"VanishesMidTransfer", Cmd::Send, S::NoReply, "", 1, 1, 6},
    {"VanishesAfterHandshake", Cmd::GetPara, S::NoReply, "", 1, 1, 2},
    {"CardAnswersAnotherAddress", Cmd::CheckTime, S::LinkFailed, "", 1, 2},
    {"PanelCardAnswersAnotherAddress", Cmd::SendPara, S::LinkFailed, "", 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Card, LiveCommandsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LiveCase>& info) { return info.param.name; });

} // namespace
