#include "link/CardFrame.h"
#include "link/FrameCodes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <hidapi.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>

namespace {

// The hidapi functions of one loaded copy of the preloadable card.
struct LoadedCard {
    decltype(&hid_init) init = nullptr;
    decltype(&hid_open) open = nullptr;
    decltype(&hid_write) write = nullptr;
    decltype(&hid_read_timeout) read = nullptr;
    decltype(&hid_close) close = nullptr;

    // Each copy is its own card with its own first use, as in a process of its own. The library
    // stays loaded: the host's threads may use a card until the process ends.
    static LoadedCard load(const std::filesystem::path& file) {
        void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library, nullptr) << dlerror();
        LoadedCard card;
        if (library == nullptr)
            return card;
        card.init = reinterpret_cast<decltype(&hid_init)>(dlsym(library, "hid_init"));
        card.open = reinterpret_cast<decltype(&hid_open)>(dlsym(library, "hid_open"));
        card.write = reinterpret_cast<decltype(&hid_write)>(dlsym(library, "hid_write"));
        card.read = reinterpret_cast<decltype(&hid_read_timeout)>(dlsym(library, "hid_read_timeout"));
        card.close = reinterpret_cast<decltype(&hid_close)>(dlsym(library, "hid_close"));
        return card;
    }

    // The reply to one frame, or an all-zero frame when none came.
    CardFrame::Bytes exchange(const CardFrame& frame) const {
        CardFrame::Bytes reply{};
        hid_device* device = open(0x8888, 0x0006, nullptr);
        EXPECT_NE(device, nullptr);
        if (device == nullptr)
            return reply;
        const auto report = frame.report();
        EXPECT_EQ(write(device, report.data(), report.size()), 65);
        read(device, reply.data(), reply.size(), 500);
        close(device);
        return reply;
    }
};

std::filesystem::path preloadLibrary() {
    // The test programs sit in tests/ of the build folder, the library at its top.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "libdravik-simcard.so";
}

} // namespace

TEST(SimulatedCardPreload, ReadsTheEnvironmentAndKeepsParametersAcrossProcesses) {
    const auto library = preloadLibrary();
    ASSERT_TRUE(std::filesystem::exists(library)) << library << " missing: build dravik_simcard_preload";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::copy_file(library, folder / "first.so");
    std::filesystem::copy_file(library, folder / "second.so");
    setenv("DRAVIK_SIM_ADDR", "7", 1);
    setenv("DRAVIK_SIM_WIDTH", "96", 1);
    setenv("DRAVIK_SIM_STATE", (folder / "card.state").c_str(), 1);

    const auto first = LoadedCard::load(folder / "first.so");
    ASSERT_NE(first.open, nullptr);
    ASSERT_EQ(first.init(), 0);
    const auto handshake = first.exchange(CardFrame::handshake(7));
    EXPECT_EQ(handshake[1], 0x01);
    EXPECT_EQ(handshake[6] * 8 + handshake[7], 96);
    ParaBlock p;
    p.addr = 8;
    p.height = 12;
    p.width = 36;
    EXPECT_EQ(first.exchange(CardFrame::parameters(7, FrameCommand::SendPara, p))[1], 0x07);

    const auto second = LoadedCard::load(folder / "second.so");
    ASSERT_NE(second.open, nullptr);
    EXPECT_EQ(second.exchange(CardFrame::handshake(7))[1], 0) << "the kept address wins over the variable";
    const auto para = second.exchange(CardFrame::bare(8, FrameCommand::GetPara));
    EXPECT_EQ(para[1], 0x05);
    EXPECT_EQ(para[4], 8);
    EXPECT_EQ(para[5], 12);
    EXPECT_EQ(para[6] * 8 + para[7], 36);
}
