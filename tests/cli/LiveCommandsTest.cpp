// Every card command end to end through HidLink's threads, Qt's timers and event loop, and the
// simulated card: the ok paths and the card's faults. Each must end with the right status and
// message and leave the card closed.
#include "EventLoopWaiter.h"
#include "SimulatedCard.h"
#include "SimulatedCardConfig.h"

#include "app/UiText.h"
#include "commands/CardSession.h"
#include "commands/CardSessionListener.h"
#include "commands/CardWords.h"
#include "commands/QtTimerService.h"
#include "encode/ProgramEncoder.h"
#include "link/HidLink.h"
#include "link/ParameterReply.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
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

// A window as the session sees it: how the command ended, in words.
struct Listener : CardSessionListener {
    explicit Listener(const UiText& texts) : texts(texts) {}
    const UiText& texts;
    QString message;
    std::optional<CardOutcome> end;
    std::vector<ParameterReply> takenOver;
    std::vector<ParameterReply> shown;
    void jobStarted(CardJob) override {}
    void jobRefused(CardJob, CardRefusal, const QString&) override {}
    void screenFound(const ParameterReply& reply) override { takenOver.push_back(reply); }
    void parametersRead(const ParameterReply& reply) override { shown.push_back(reply); }
    void jobEnded(const CardOutcome& outcome) override {
        end = outcome;
        message = CardWords::ended(outcome, texts);
    }
};

class LiveCommandsTest : public ::testing::TestWithParam<LiveCase> {
protected:
    LiveCommandsTest() : texts(QStringLiteral(DRAVIK_SOURCE_DIR "/")), listener(texts) {
        texts.loadUiTexts(UiText::kEnglish);
        screen.rgb = 0;             // paced sends compile for a red screen of 16 x 64, as the card reports
        for (int i = 0; i < 5; ++i) // 5 clock records of 138 bytes: 13 blocks
            program.createItem(ItemType::Time);
    }

    static SimulatedCard& card() { return SimulatedCard::instance(); }

    // The end status; the command has ended by then.
    CommandStatus run(Cmd r) {
        switch (r) {
        case Cmd::CheckTime:
            session.checkTime();
            break;
        case Cmd::Initial:
            session.initial();
            break;
        case Cmd::SearchScreen:
            session.searchScreen();
            break;
        case Cmd::Send:
            session.send(program, encoder, EditorCommandMachine::SendFrom::Toolbar);
            break;
        case Cmd::GetPara:
            session.getPara();
            break;
        case Cmd::SendPara:
            session.sendPara(lists);
            break;
        }
        // A lost frame's answer is given up 5 s after its resend.
        EXPECT_TRUE(runEventsUntil([&] { return listener.end.has_value(); }, 20s))
            << "the command never ended";
        return listener.end ? listener.end->status : CommandStatus::None;
    }

    UiText texts;
    HidLink link;
    QtTimerService timers;
    QtTimerService panelTimers;
    Listener listener;
    ScreenPara screen;
    ProgramList program;
    ProgramEncoder encoder;
    ParaBlock lists{.addr = 1, .height = 12, .width = 48, .rgb = 1, .oe = 1, .bat = 1};
    CardSession session{listener, screen, {&link, &timers, &panelTimers}};
};

// What the end shows: the status message, or for a card that opened and stayed silent, its own.
QString expectedMessage(const UiText& texts, const CardOutcome& end) {
    switch (end.status) {
    case CommandStatus::LinkFailed:
        return end.trouble == LinkTrouble::NoHandshake ? u'\t' + texts.lookup(QStringLiteral("cardSilent"))
                                                       : texts.message(5);
    case CommandStatus::NoReply:
        return texts.message(6);
    case CommandStatus::TimeSet:
        return texts.message(3);
    case CommandStatus::ProgramSent:
        return texts.message(4);
    case CommandStatus::Initialised:
        return texts.message(21);
    case CommandStatus::ScreenFound:
        return texts.message(24);
    case CommandStatus::ParaRead:
        return texts.message(16);
    case CommandStatus::ParaSent:
        return texts.message(17);
    case CommandStatus::ParaRefused:
    case CommandStatus::SearchRefused:
        return texts.message(18);
    case CommandStatus::ProgramUnconfirmed:
        return texts.message(25);
    default:
        return {};
    }
}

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
    ASSERT_TRUE(listener.end);
    // After a send with a resend, the message goes on with the blocks sent again.
    EXPECT_TRUE(listener.message.startsWith(expectedMessage(texts, *listener.end)))
        << listener.message.toStdString();

    // The card is closed; the HID library stays up until the program ends.
    EXPECT_TRUE(runEventsUntil([&] { return !link.isOpen(); }, 2s));
    EXPECT_FALSE(card().isOpen());
    EXPECT_EQ(card().openCount(), card().closeCount());
    EXPECT_EQ(card().exitCount(), 0);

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
        ASSERT_EQ(listener.takenOver.size(), 1u);
        EXPECT_EQ(listener.takenOver[0].addr, c.cardAddr);
        EXPECT_EQ(listener.takenOver[0].width, 64);
        break;
    case Cmd::Send:
        EXPECT_EQ(card().lastProgram(), encoder.stream());
        EXPECT_EQ(encoder.stream().size(), 5u * (10 + 128)); // the card's 16 x 64 red screen
        break;
    case Cmd::GetPara:
        ASSERT_EQ(listener.shown.size(), 1u);
        EXPECT_EQ(listener.shown[0].height, c.cardHeight);
        break;
    case Cmd::SendPara:
        EXPECT_EQ(card().para().height, lists.height);
        EXPECT_EQ(card().para().width, lists.width);
        EXPECT_EQ(card().para().rgb, lists.rgb);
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
    // A repeat is an answer no sending can have caused: the count is in doubt.
    {"AcknowledgementsTwice", Cmd::Send, S::ProgramUnconfirmed, "twice:09"},
    {"AcknowledgementLateAfterResend", Cmd::Send, S::ProgramSent, "late:block:2@1=700"},
    {"ClockAcknowledgedLate", Cmd::CheckTime, S::TimeSet, "late:time@1=700"},
    {"ParametersTwice", Cmd::GetPara, S::ParaRead, "twice:getpara"},
    {"UnknownHandshakeCode", Cmd::SearchScreen, S::LinkFailed, "garble:handshake"},
    {"UnknownInitialCode", Cmd::Initial, S::NoReply, "garble:initial"},
    {"UnknownParameterCode", Cmd::GetPara, S::NoReply, "garble:getpara"},
    // A garbled acknowledgement is no answer: block 4 is resent, and the answer still missing is
    // given up once no card could still send it.
    {"OneUnknownAcknowledgement", Cmd::Send, S::ProgramSent, "garble:block:4@1"},
    {"LateAcknowledgementThenALostBlock", Cmd::Send, S::ProgramSent, "late:block:2@1=1100,lose:block:4@1"},
    {"ScreenNoCardHas", Cmd::SearchScreen, S::NoReply, "", 1, 1, -1, 13},
    {"VanishesMidTransfer", Cmd::Send, S::NoReply, "", 1, 1, 6},
    {"VanishesAfterHandshake", Cmd::GetPara, S::NoReply, "", 1, 1, 2},
    {"CardAnswersAnotherAddress", Cmd::CheckTime, S::LinkFailed, "", 1, 2},
    {"PanelCardAnswersAnotherAddress", Cmd::SendPara, S::LinkFailed, "", 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Card, LiveCommandsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LiveCase>& info) { return info.param.name; });

} // namespace
