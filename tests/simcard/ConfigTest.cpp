/*
 * Tests how a simulated card's configuration is read from DRAVIK_SIM_ variables and fault strings.
 * It also tests that the card's state and its frame log outlive one open through their files.
 * fromEnvironment answers lookups from a map and collects the warnings the parser writes, and
 * linesOf reads a log back line by line. The file tests use the SimCardTest fixture: they open the
 * card, send frames, then close and reopen it the way a new process would.
 */
#include "SimCardFixture.h"
#include "SimulatedCardConfig.h"

#include "link/FrameCodes.h"

#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using Action = SimulatedFault::Action;
using Environment = std::map<std::string, std::string>;

// Warnings go to a local stream and are copied out only when a caller asks for them.
SimulatedCardConfig fromEnvironment(const Environment& environment, std::string* warnings = nullptr) {
    std::ostringstream out;
    const auto config = simulatedCardConfigFromEnvironment(
        [&](const char* name) -> const char* {
            const auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        },
        out);
    if (warnings != nullptr)
        *warnings = out.str();
    return config;
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Lines come back without their newline, and a missing file gives no lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(SimulatedCardEnvironment, ReadsEveryVariable) {
    // Address 254 and width 2047 are the largest accepted values, since the malformed cases reject
    // 255 and 2048.
    const auto config = fromEnvironment({
        {"DRAVIK_SIM_ABSENT", "1"},
        {"DRAVIK_SIM_INIT_FAILS", "1"},
        {"DRAVIK_SIM_ADDR", "254"},
        {"DRAVIK_SIM_HEIGHT", "12"},
        {"DRAVIK_SIM_WIDTH", "2047"},
        {"DRAVIK_SIM_RGB", "2"},
        {"DRAVIK_SIM_OE", "1"},
        {"DRAVIK_SIM_POLARITY", "1"},
        {"DRAVIK_SIM_BRIGHT", "1"},
        {"DRAVIK_SIM_BAT", "1"},
        {"DRAVIK_SIM_DELAY_MS", "250"},
        {"DRAVIK_SIM_SILENT", "1"},
        {"DRAVIK_SIM_VANISH_AFTER", "0"},
        {"DRAVIK_SIM_FAULTS", "drop:08:3"},
        {"DRAVIK_SIM_STATE", "/tmp/card.state"},
        {"DRAVIK_SIM_LOG", "/tmp/card.log"},
    });
    // DRAVIK_SIM_ABSENT=1 clears present.
    EXPECT_FALSE(config.present);
    EXPECT_TRUE(config.initFails);
    EXPECT_EQ(config.para.addr, 254);
    EXPECT_EQ(config.para.height, 12);
    EXPECT_EQ(config.para.width, 2047);
    EXPECT_EQ(config.para.rgb, 2);
    EXPECT_EQ(config.para.oe, 1);
    EXPECT_EQ(config.para.polarity, 1);
    EXPECT_EQ(config.para.bright, 1);
    EXPECT_EQ(config.para.bat, 1);
    EXPECT_EQ(config.replyDelayMs, 250);
    EXPECT_TRUE(config.silent);
    EXPECT_EQ(config.vanishAfterFrames, 0);
    ASSERT_EQ(config.faults.size(), 1U);
    // The fault string drop:08:3 gives one fault, on block 3.
    EXPECT_EQ(config.faults[0].blockIndex, 3);
    EXPECT_EQ(config.statePath, "/tmp/card.state");
    EXPECT_EQ(config.logPath, "/tmp/card.log");
}

TEST(SimulatedCardEnvironment, MalformedVariablesWarnOnceAndKeepTheirDefaults) {
    // Each case sets a single variable out of range or in the wrong form. Hex, a trailing space, a
    // sign, a fraction, a word, a flag other than 0 or 1, and an unknown fault action all count as
    // malformed.
    const Environment cases[] = {
        {{"DRAVIK_SIM_ADDR", "255"}},
        {{"DRAVIK_SIM_ADDR", "-1"}},
        {{"DRAVIK_SIM_ADDR", "0x10"}},
        {{"DRAVIK_SIM_ADDR", "3 "}},
        {{"DRAVIK_SIM_WIDTH", "2048"}},
        {{"DRAVIK_SIM_HEIGHT", "sixteen"}},
        {{"DRAVIK_SIM_SILENT", "yes"}},
        {{"DRAVIK_SIM_ABSENT", "2"}},
        {{"DRAVIK_SIM_DELAY_MS", "1.5"}},
        {{"DRAVIK_SIM_VANISH_AFTER", "-1"}},
        {{"DRAVIK_SIM_FAULTS", "drop:08:3,explode:09"}},
    };
    const SimulatedCardConfig defaults;
    for (const auto& environment : cases) {
        SCOPED_TRACE(environment.begin()->first + "=" + environment.begin()->second);
        std::string warnings;
        const auto config = fromEnvironment(environment, &warnings);
        // Each bad variable gives one warning line, which names the variable.
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
        EXPECT_NE(warnings.find(environment.begin()->first), std::string::npos);
        EXPECT_EQ(config.para.toBytes(), defaults.para.toBytes());
        EXPECT_EQ(config.silent, defaults.silent);
        EXPECT_EQ(config.present, defaults.present);
        EXPECT_EQ(config.replyDelayMs, defaults.replyDelayMs);
        EXPECT_EQ(config.vanishAfterFrames, defaults.vanishAfterFrames);
        // A fault list with one bad entry is dropped whole, including its valid drop:08:3.
        EXPECT_TRUE(config.faults.empty());
    }
    std::string warnings;
    // An empty value gives no warning, unlike the malformed ones.
    fromEnvironment({{"DRAVIK_SIM_ADDR", ""}}, &warnings);
    EXPECT_EQ(warnings, "") << "an empty variable counts as unset";
}

TEST(SimulatedCardEnvironment, ParsesFaultLists) {
    // From the cases, ProgramBlock's code is 08, Handshake's is 01 and Initial's is 0x0b.
    const auto block = code(FrameCommand::ProgramBlock);
    const auto handshake = code(FrameCommand::Handshake);
    struct Case {
        const char* text;
        std::vector<SimulatedFault> faults;
    };
    // From the cases, the form is action:command[:block][@occurrence][=ms]. The command may be a
    // hex code, its reply code or a name, and entries are separated by a comma with optional
    // spaces. Omitted parts give block -1, occurrence 0 and 0 ms.
    const Case good[] = {
        {"", {}},
        {"drop:08:3", {{Action::Drop, block, 3, 0, 0}}},
        {"drop:09:3", {{Action::Drop, block, 3, 0, 0}}}, // a reply code names its command
        {"twice:block", {{Action::Twice, block, -1, 0, 0}}},
        {"garble:01@2", {{Action::Garble, handshake, -1, 2, 0}}},
        {"late:09:5=700", {{Action::Late, block, 5, 0, 700}}},
        {"late:search@3=20", {{Action::Late, code(FrameCommand::SearchScreen), -1, 3, 20}}},
        {"lose:block:8@1", {{Action::Lose, block, 8, 1, 0}}},
        {"drop:0x0b, twice:sendpara",
         {{Action::Drop, code(FrameCommand::Initial), -1, 0, 0},
          {Action::Twice, code(FrameCommand::SendPara), -1, 0, 0}}},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseSimulatedFaults(c.text);
        ASSERT_TRUE(parsed);
        ASSERT_EQ(parsed->size(), c.faults.size());
        for (std::size_t i = 0; i < c.faults.size(); ++i) {
            EXPECT_EQ((*parsed)[i].action, c.faults[i].action);
            EXPECT_EQ((*parsed)[i].command, c.faults[i].command);
            EXPECT_EQ((*parsed)[i].blockIndex, c.faults[i].blockIndex);
            EXPECT_EQ((*parsed)[i].occurrence, c.faults[i].occurrence);
            EXPECT_EQ((*parsed)[i].lateMs, c.faults[i].lateMs);
        }
    }
    // Each string is rejected for one reason: a missing or unknown command (0e, 100), an unknown
    // action, or a block index on the handshake. The others are a non-numeric or second block
    // index, occurrence 0, late without a delay, a delay on twice, or an empty entry.
    for (const char* bad : {"drop", "drop:", "drop:0e", "drop:100", "explode:08", "drop:01:3", "drop:08:x",
                            "drop:08:1:2", "drop:08@0", "late:09", "twice:09=5", "drop:08,,twice:09"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseSimulatedFaults(bad));
    }
}

TEST_F(SimCardTest, StateOutlivesTheCardThroughItsFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto config = cardConfig();
    // The state file sits in the temporary directory and is removed with it.
    config.statePath = dir.filePath("card.state").toStdString();
    openCard(config);

    ParaBlock p;
    p.addr = 8;
    p.height = 12;
    p.width = 36;
    p.bat = 1;
    p.maxBuffer = 200;
    CardTime clock;
    clock.year = 2027;
    clock.minute = 42;
    const std::uint8_t stream[] = {5, 6, 7, 8, 9};
    // Sets the clock, stores a one-block program and sends new parameters, all of which the
    // reopened card must still hold.
    send(CardFrame::time(kAddress, clock));
    send(CardFrame::block(kAddress, stream, 0, 1));
    send(CardFrame::parameters(kAddress, FrameCommand::SendPara, p));

    // As a new process would: the configured parameters give way to the kept ones.
    hid_close(device_);
    openCard(config);
    // The kept address 8 and height 12 replace the configured parameters.
    EXPECT_EQ(card().para().toBytes(), p.toBytes());
    ASSERT_TRUE(card().clockSet());
    EXPECT_EQ(card().clockSet()->year, 2027);
    EXPECT_EQ(card().clockSet()->minute, 42);
    EXPECT_EQ(card().lastProgram(), std::vector<std::uint8_t>(std::begin(stream), std::end(stream)));
    // The card now answers at address 8, not kAddress. Bytes 4 and 5 of its reply carry that
    // address and height.
    send(CardFrame::bare(8, FrameCommand::GetPara));
    const auto r = reply();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[4], 8);
    EXPECT_EQ((*r)[5], 12);

    // Without its file the card starts from its configuration.
    hid_close(device_);
    // Nothing has been written to this new state path yet.
    config.statePath = dir.filePath("other.state").toStdString();
    openCard(config);
    EXPECT_EQ(card().para().toBytes(), cardConfig().para.toBytes());
    EXPECT_FALSE(card().clockSet());
}

TEST_F(SimCardTest, LogsEveryFrameWithItsFate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto config = cardConfig();
    config.logPath = dir.filePath("card.log").toStdString();
    openCard(config);
    // Flipping the low bit of the last byte makes the card ignore the frame with a CRC fate.
    auto badCrc = CardFrame::handshake(kAddress).bytes();
    badCrc[63] ^= 1;
    send(CardFrame::handshake(kAddress));
    sendBytes(badCrc);
    // A handshake to another address is logged too, but ignored.
    send(CardFrame::handshake(kAddress + 1));

    const auto lines = linesOf(config.logPath);
    ASSERT_EQ(lines.size(), 3U);
    const char* fates[] = {"accepted", "ignored crc", "ignored address"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i]);
        // Each line holds the milliseconds, then the 64 frame bytes as 128 hex digits, then the
        // fate, which may contain a space.
        std::istringstream fields(lines[i]);
        long long ms = 0;
        std::string hex, fate;
        fields >> ms >> hex;
        std::getline(fields >> std::ws, fate);
        // The lower bound shows the count is wall-clock time rather than time since the card
        // opened.
        EXPECT_GT(ms, 1'600'000'000'000LL);
        EXPECT_EQ(hex.size(), 128U);
        EXPECT_EQ(fate, fates[i]);
    }
    // The hex field of the accepted handshake starts with these four bytes.
    EXPECT_EQ(lines[0].substr(lines[0].find(' ') + 1, 8), "03000100");
}
