#pragma once

#include "SimulatedCard.h"
#include "link/CardCrc.h"
#include "link/CardFrame.h"

#include <gtest/gtest.h>
#include <hidapi.h>

#include <optional>
#include <span>
#include <vector>

// Drives the simulated card through the hidapi C API, as the host does.
class SimCardTest : public ::testing::Test {
protected:
    static constexpr std::uint8_t kAddress = 3;

    // A card whose parameter bytes all differ, so a misplaced byte shows.
    static SimulatedCardConfig cardConfig() {
        SimulatedCardConfig config;
        config.para.addr = kAddress;
        config.para.height = 14;
        config.para.width = 70;
        config.para.rgb = 2;
        config.para.oe = 1;
        config.para.polarity = 0;
        config.para.bright = 1;
        config.para.bat = 1;
        return config;
    }

    SimulatedCard& card() { return SimulatedCard::instance(); }

    void openCard(const SimulatedCardConfig& config = cardConfig()) {
        card().reset(config);
        ASSERT_EQ(hid_init(), 0);
        device_ = hid_open(SimulatedCard::kVendorId, SimulatedCard::kProductId, nullptr);
        ASSERT_NE(device_, nullptr);
    }

    // Another handle on the open card, as the host's writer has; closed at the end of the test.
    hid_device* openAnother() {
        hid_device* other = hid_open(SimulatedCard::kVendorId, SimulatedCard::kProductId, nullptr);
        EXPECT_NE(other, nullptr);
        if (other != nullptr)
            others_.push_back(other);
        return other;
    }

    void TearDown() override {
        for (hid_device* other : others_)
            hid_close(other);
        if (device_ != nullptr)
            hid_close(device_);
        hid_exit();
    }

    static int write(hid_device* device, const CardFrame& frame) {
        const auto report = frame.report();
        return hid_write(device, report.data(), report.size());
    }

    int send(const CardFrame& frame) { return write(device_, frame); }

    int sendBytes(const CardFrame::Bytes& bytes) {
        CardFrame::Report report{};
        std::copy(bytes.begin(), bytes.end(), report.begin() + 1);
        return hid_write(device_, report.data(), report.size());
    }

    // A frame with any command code and a valid CRC.
    static CardFrame::Bytes sealed(std::uint8_t address, std::uint8_t command) {
        CardFrame::Bytes b{};
        b[0] = address;
        b[1] = command;
        b[2] = CardFrame::kMarker;
        const auto crc = cardCrc16(std::span(b).first(CardFrame::kCrcOffset));
        b[62] = static_cast<std::uint8_t>(crc & 0xFF);
        b[63] = static_cast<std::uint8_t>(crc >> 8);
        return b;
    }

    std::optional<CardFrame::Bytes> reply(int timeoutMs = 300) {
        CardFrame::Bytes b{};
        const int n = hid_read_timeout(device_, b.data(), b.size(), timeoutMs);
        if (n <= 0)
            return std::nullopt;
        EXPECT_EQ(n, 64);
        return b;
    }

    // Reply codes until the card stays quiet for `quietMs`.
    std::vector<int> replyCodes(int quietMs = 150) {
        std::vector<int> codes;
        while (const auto r = reply(quietMs))
            codes.push_back((*r)[1]);
        return codes;
    }

    hid_device* device_ = nullptr;
    std::vector<hid_device*> others_;
};
