// Several simulated cards on one bus, each found and opened by its own path and serial number.
#include "SimCardFixture.h"
#include "SimulatedCardConfig.h"

#include "link/FrameCodes.h"

#include <map>
#include <sstream>
#include <string>

namespace {

// Puts three simulated cards on the bus for each test.
class SimBusTest : public SimCardTest {
protected:
    void SetUp() override {
        for (int n = 1; n <= 3; ++n) {
            SimulatedCardConfig config = cardConfig();
            // Cards 1 and 2 get serials A1 and B2. Card 3 gets an empty serial, to cover a card
            // without one.
            config.serial = n == 3 ? "" : std::string(1, static_cast<char>('A' + n - 1)) + std::to_string(n);
            SimulatedCard::card(n).reset(config);
        }
        // With three cards plugged, the tests below find cards 1 to 3, and plug(2) later leaves
        // card 3 unreachable.
        SimulatedCard::plug(3);
    }
    void TearDown() override {
        // The base teardown runs first. The bus then goes back to one plugged card, and each card
        // is reset without a configuration.
        SimCardTest::TearDown();
        SimulatedCard::plug(1);
        for (int n = 1; n <= 3; ++n)
            SimulatedCard::card(n).reset();
    }

    struct Listed {
        std::string path;
        std::wstring serial;
    };
    // Copies each path and serial out of the list before hid_free_enumeration releases the strings
    // they point into.
    static std::vector<Listed> enumerate() {
        std::vector<Listed> out;
        hid_device_info* all = hid_enumerate(SimulatedCard::kVendorId, SimulatedCard::kProductId);
        for (const hid_device_info* i = all; i != nullptr; i = i->next)
            out.push_back({i->path, i->serial_number});
        hid_free_enumeration(all);
        return out;
    }
    // Card n received exactly one accepted frame since its reset.
    static bool reached(int n) {
        // Used to show that a handshake reached this card and no other since SetUp reset it.
        const auto frames = SimulatedCard::card(n).received();
        return frames.size() == 1 && frames[0].accepted;
    }
};

} // namespace

TEST_F(SimBusTest, EnumeratesThePluggedCardsWithTheirPathsAndSerials) {
    const auto listed = enumerate();
    // Cards are listed in bus order. The first has the path simulated-card, and later ones add a
    // -n suffix.
    ASSERT_EQ(listed.size(), 3U);
    EXPECT_EQ(listed[0].path, "simulated-card");
    EXPECT_EQ(listed[1].path, "simulated-card-2");
    EXPECT_EQ(listed[1].serial, L"B2");
    EXPECT_EQ(listed[2].serial, L"");

    // Unplugged and absent cards are not on the bus.
    SimulatedCardConfig absent = cardConfig();
    absent.present = false;
    // With card 1 absent and only two cards plugged, card 2 is the only one listed, and card 3
    // cannot be opened by path.
    SimulatedCard::card(1).reset(absent);
    SimulatedCard::plug(2);
    const auto left = enumerate();
    ASSERT_EQ(left.size(), 1U);
    EXPECT_EQ(left[0].path, "simulated-card-2");
    EXPECT_EQ(hid_open_path("simulated-card-3"), nullptr);
}

TEST_F(SimBusTest, OpensTheCardItsPathOrSerialNames) {
    // Opening by serial must reach card 2 only; card 1 receives nothing.
    device_ = hid_open(SimulatedCard::kVendorId, SimulatedCard::kProductId, L"B2");
    ASSERT_NE(device_, nullptr);
    ASSERT_EQ(send(CardFrame::handshake(kAddress)), 65);
    EXPECT_TRUE(reply().has_value());
    EXPECT_TRUE(reached(2));
    EXPECT_TRUE(SimulatedCard::card(1).received().empty());
    wchar_t serial[8] = {};
    ASSERT_EQ(hid_get_serial_number_string(device_, serial, 8), 0);
    EXPECT_EQ(std::wstring(serial), L"B2");

    // Opens a second card by path while card 2 is still open. The handle is kept in others_ beside
    // the fixture's main one.
    hid_device* byPath = hid_open_path("simulated-card");
    ASSERT_NE(byPath, nullptr);
    others_.push_back(byPath);
    ASSERT_EQ(write(byPath, CardFrame::handshake(kAddress)), 65);
    EXPECT_TRUE(reached(1));
    EXPECT_TRUE(reached(2)) << "card 2 saw the frame for card 1";
}

TEST(SimulatedBusEnvironment, GivesEachCardItsSerialAndStateFile) {
    const std::map<std::string, std::string> environment{
        {"DRAVIK_SIM_CARDS", "3"},
        {"DRAVIK_SIM_SERIALS", "A1, ,C3"},
        {"DRAVIK_SIM_STATE", "/tmp/card.state"},
        {"DRAVIK_SIM_ADDR", "7"},
    };
    std::ostringstream warnings;
    // Looks names up in the map the way getenv would, returning null when a name is unset.
    const auto lookup = [&](const char* name) -> const char* {
        const auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    };
    const SimulatedBusConfig bus = simulatedBusConfigFromEnvironment(lookup, warnings);
    ASSERT_EQ(bus.cards.size(), 3U);
    EXPECT_EQ(bus.cards[0].serial, "A1");
    // The blank entry " " gives card 2 an empty serial.
    EXPECT_EQ(bus.cards[1].serial, "");
    EXPECT_EQ(bus.cards[2].serial, "C3");
    EXPECT_EQ(bus.cards[0].statePath, "/tmp/card.state");
    // Only the first card uses the state path as given. Later cards add their number, so card 3
    // gets -3.
    EXPECT_EQ(bus.cards[2].statePath, "/tmp/card.state-3");
    EXPECT_EQ(bus.cards[2].para.addr, 7);
    EXPECT_TRUE(warnings.str().empty());

    // Nine cards is too many, so the count falls back to one card and a warning names the
    // variable.
    const auto tooMany = simulatedBusConfigFromEnvironment(
        [](const char* name) { return std::string_view(name) == "DRAVIK_SIM_CARDS" ? "9" : nullptr; },
        warnings);
    EXPECT_EQ(tooMany.cards.size(), 1U);
    EXPECT_NE(warnings.str().find("DRAVIK_SIM_CARDS"), std::string::npos);
}
