/*
 * Turns DRAVIK_SIM_* environment variables into card and bus configurations, and keeps a card's
 * parameters, clock, program and frame log in files. Every variable is optional: an unset or empty
 * one keeps the default, and a malformed one is reported on the warnings stream and also keeps it.
 * Fault lists are parsed item by item, and one bad item rejects the whole list. State files hold
 * key=value lines that loading reads back over a fallback ParaBlock; they and the program file are
 * replaced through a temporary file.
 */
#include "SimulatedCardConfig.h"

#include "link/FrameCodes.h"

#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <utility>

namespace {

constexpr const char* kWarningPrefix = "dravik-simcard: ";

// Accepts only a whole decimal string within low..high: "12x", "" and "+5" fail, and "-3" passes
// only if low allows it; from_chars also rejects leading spaces.
std::optional<long> parseDecimal(std::string_view text, long low, long high) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

// Removes spaces and tabs only, at both ends.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A command by name, or by its own code or its reply's code in hex ("08" and "09" both mean blocks).
std::optional<std::uint8_t> parseFaultCommand(std::string_view what) {
    // Names are matched exactly and case-sensitively before any hex reading.
    static constexpr std::pair<std::string_view, FrameCommand> kNames[] = {
        {"handshake", FrameCommand::Handshake}, {"time", FrameCommand::SetTime},
        {"getpara", FrameCommand::GetPara},     {"sendpara", FrameCommand::SendPara},
        {"block", FrameCommand::ProgramBlock},  {"initial", FrameCommand::Initial},
        {"search", FrameCommand::SearchScreen},
    };
    for (const auto& [name, command] : kNames)
        if (what == name)
            return code(command);
    // Otherwise the text is hex of one or two digits with an optional 0x prefix: "0x9" and "09"
    // both read as 9.
    if (what.starts_with("0x") || what.starts_with("0X"))
        what.remove_prefix(2);
    unsigned value = 0;
    const char* end = what.data() + what.size();
    const auto [stop, error] = std::from_chars(what.data(), end, value, 16);
    if (what.empty() || what.size() > 2 || error != std::errc{} || stop != end ||
        value > code(FrameReply::SearchReply))
        return std::nullopt;
    return static_cast<std::uint8_t>(value & ~1U); // every even code up to 0x0C is a command
}

// Parses action:command[:block][@occurrence][=ms]. The delay is split off first, then the
// occurrence, so "late:block@2=700" parses but "late:block=700@2" fails on "700@2".
std::optional<SimulatedFault> parseFault(std::string_view item) {
    SimulatedFault fault;
    bool hasDelay = false;
    if (const auto eq = item.find('='); eq != std::string_view::npos) {
        const auto ms = parseDecimal(item.substr(eq + 1), 0, 3'600'000);
        if (!ms)
            return std::nullopt;
        fault.lateMs = static_cast<int>(*ms);
        hasDelay = true;
        item = item.substr(0, eq);
    }
    if (const auto at = item.find('@'); at != std::string_view::npos) {
        const auto n = parseDecimal(item.substr(at + 1), 1, INT_MAX);
        if (!n)
            return std::nullopt;
        fault.occurrence = static_cast<int>(*n);
        item = item.substr(0, at);
    }
    // The rest splits on every colon and empty parts are kept, so "drop::3" gives an empty command
    // and fails.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto colon = item.find(':', start);
        parts.push_back(item.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;

    static constexpr std::pair<std::string_view, SimulatedFault::Action> kActions[] = {
        {"drop", SimulatedFault::Action::Drop},   {"garble", SimulatedFault::Action::Garble},
        {"twice", SimulatedFault::Action::Twice}, {"late", SimulatedFault::Action::Late},
        {"lose", SimulatedFault::Action::Lose},
    };
    bool actionKnown = false;
    for (const auto& [name, action] : kActions)
        if (parts[0] == name) {
            fault.action = action;
            actionKnown = true;
        }
    const auto command = parseFaultCommand(parts[1]);
    // A delay is required for late and refused for every other action.
    if (!actionKnown || !command || hasDelay != (fault.action == SimulatedFault::Action::Late))
        return std::nullopt;
    fault.command = *command;
    // A block index is allowed only with the block command: "drop:08:3" targets block 3, while a
    // third part after any other command fails.
    if (parts.size() == 3) {
        const auto block = parseDecimal(parts[2], 0, 65535);
        if (!block || fault.command != code(FrameCommand::ProgramBlock))
            return std::nullopt;
        fault.blockIndex = static_cast<int>(*block);
    }
    return fault;
}

// Writes through a temporary file so another process never reads half a file.
void replaceFile(const std::string& path, const std::string& content) {
    // The rename replaces the old file in one step; if writing the temporary fails, the old file
    // stays and only a warning is printed.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            std::cerr << kWarningPrefix << "cannot write " << temporary << '\n';
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::cerr << kWarningPrefix << "cannot write " << path << '\n';
}

std::optional<CardTime> parseClock(const std::string& text) {
    int year, month, day, hour, minute, second, dayOfWeek;
    // Expects "year-month-day hour:minute:second dayOfWeek" as saveSimulatedCardState writes it;
    // any field missing gives nullopt. The casts narrow without range checks.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d %d", &year, &month, &day, &hour, &minute, &second,
                    &dayOfWeek) != 7)
        return std::nullopt;
    CardTime t;
    t.year = static_cast<std::uint16_t>(year);
    t.month = static_cast<std::uint8_t>(month);
    t.day = static_cast<std::uint8_t>(day);
    t.hour = static_cast<std::uint8_t>(hour);
    t.minute = static_cast<std::uint8_t>(minute);
    t.second = static_cast<std::uint8_t>(second);
    t.dayOfWeek = static_cast<std::uint8_t>(dayOfWeek);
    return t;
}

} // namespace

// Used by card() as the lookup for the process environment.
const char* systemEnvironment(const char* name) {
    return std::getenv(name);
}

SimulatedCardConfig simulatedCardConfigFromEnvironment(const EnvironmentLookup& lookup,
                                                       std::ostream& warnings) {
    SimulatedCardConfig config;
    // An unset and an empty variable both count as absent, so neither warns.
    const auto value = [&](const char* name) -> std::optional<std::string_view> {
        const char* v = lookup(name);
        if (v == nullptr || *v == '\0')
            return std::nullopt;
        return std::string_view(v);
    };
    const auto warn = [&](const char* name, std::string_view v, const std::string& expected) {
        warnings << kWarningPrefix << name << "=\"" << v << "\" is not " << expected
                 << "; using the default\n";
    };
    // target keeps its default when the value is absent or invalid; the range check makes the cast
    // to target's type fit.
    const auto number = [&](const char* name, long low, long high, auto& target) {
        const auto v = value(name);
        if (!v)
            return;
        if (const auto n = parseDecimal(*v, low, high))
            target = static_cast<std::remove_reference_t<decltype(target)>>(*n);
        else
            warn(name, *v, "a number from " + std::to_string(low) + " to " + std::to_string(high));
    };
    const auto flag = [&](const char* name, bool& target) {
        const auto v = value(name);
        if (!v)
            return;
        // Only "0" and "1" are flags; "true" or "yes" warns.
        if (*v == "0" || *v == "1")
            target = *v == "1";
        else
            warn(name, *v, "0 or 1");
    };

    bool absent = false;
    flag("DRAVIK_SIM_ABSENT", absent);
    // The variable names absence, so DRAVIK_SIM_ABSENT=1 clears present.
    config.present = !absent;
    flag("DRAVIK_SIM_INIT_FAILS", config.initFails);
    number("DRAVIK_SIM_OPEN_ERROR", 0, 4095, config.openError);
    // At most 254, as 255 is the broadcast address every card accepts.
    number("DRAVIK_SIM_ADDR", 0, 254, config.para.addr);
    number("DRAVIK_SIM_HEIGHT", 0, 255, config.para.height);
    // 2047 is the largest width the two bytes width / 8 and width % 8 carry: 255 and 7.
    number("DRAVIK_SIM_WIDTH", 0, 255 * 8 + 7, config.para.width);
    number("DRAVIK_SIM_RGB", 0, 255, config.para.rgb);
    number("DRAVIK_SIM_OE", 0, 255, config.para.oe);
    number("DRAVIK_SIM_POLARITY", 0, 255, config.para.polarity);
    number("DRAVIK_SIM_BRIGHT", 0, 255, config.para.bright);
    number("DRAVIK_SIM_BAT", 0, 255, config.para.bat);
    number("DRAVIK_SIM_DELAY_MS", 0, 3'600'000, config.replyDelayMs);
    flag("DRAVIK_SIM_SILENT", config.silent);
    number("DRAVIK_SIM_VANISH_AFTER", 0, INT_MAX, config.vanishAfterFrames);
    if (const auto v = value("DRAVIK_SIM_FAULTS")) {
        // An invalid list leaves the faults empty rather than keeping its valid items.
        if (auto faults = parseSimulatedFaults(*v))
            config.faults = std::move(*faults);
        else
            warn("DRAVIK_SIM_FAULTS", *v, "a fault list such as drop:08:3,twice:09@2,late:block=700");
    }
    if (const auto v = value("DRAVIK_SIM_STATE"))
        config.statePath = std::string(*v);
    if (const auto v = value("DRAVIK_SIM_LOG"))
        config.logPath = std::string(*v);
    return config;
}

SimulatedBusConfig simulatedBusConfigFromEnvironment(const EnvironmentLookup& lookup,
                                                     std::ostream& warnings) {
    // Every card starts from the same environment configuration; only the state path and serial
    // differ per card.
    const SimulatedCardConfig first = simulatedCardConfigFromEnvironment(lookup, warnings);
    long count = 1;
    if (const char* v = lookup("DRAVIK_SIM_CARDS"); v != nullptr && *v != '\0') {
        if (const auto n = parseDecimal(v, 1, SimulatedCard::kMaxCards))
            count = *n;
        else
            warnings << kWarningPrefix << "DRAVIK_SIM_CARDS=\"" << v << "\" is not a number from 1 to "
                     << SimulatedCard::kMaxCards << "; using the default\n";
    }
    std::vector<std::string> serials;
    // Unlike the other variables, an empty DRAVIK_SIM_SERIALS is still read: it yields one empty
    // serial for card 1.
    if (const char* v = lookup("DRAVIK_SIM_SERIALS"); v != nullptr) {
        const std::string_view list(v);
        // start <= size keeps empty items: "a,,b " gives "a", "" and "b", and "a," gives "a" and
        // "".
        for (std::size_t start = 0; start <= list.size();) {
            const auto comma = list.find(',', start);
            const auto end = comma == std::string_view::npos ? list.size() : comma;
            serials.emplace_back(trimmed(list.substr(start, end - start)));
            start = end + 1;
        }
    }
    SimulatedBusConfig bus;
    for (long n = 1; n <= count; ++n) {
        SimulatedCardConfig card = first;
        // Card 1 uses the path as given; card 2 of "/tmp/card" uses "/tmp/card-2", and its program
        // file is then "/tmp/card-2.program".
        if (n > 1 && !card.statePath.empty()) {
            // Appended in two steps: GCC 12 at -O3 warns falsely on "-" + std::to_string(n).
            card.statePath += '-';
            card.statePath += std::to_string(n);
        }
        // Cards past the end of the list keep an empty serial; serials past the card count are
        // ignored.
        if (static_cast<std::size_t>(n) <= serials.size())
            card.serial = serials[static_cast<std::size_t>(n - 1)];
        bus.cards.push_back(std::move(card));
    }
    return bus;
}

std::optional<std::vector<SimulatedFault>> parseSimulatedFaults(std::string_view text) {
    std::vector<SimulatedFault> faults;
    // A blank list is valid and means no faults.
    if (trimmed(text).empty())
        return faults;
    for (std::size_t start = 0;;) {
        const auto comma = text.find(',', start);
        // A trailing comma leaves an empty last item, which parseFault rejects, so the whole list
        // fails.
        const auto item =
            trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        const auto fault = parseFault(item);
        if (!fault)
            return std::nullopt;
        faults.push_back(*fault);
        if (comma == std::string_view::npos)
            return faults;
        start = comma + 1;
    }
}

std::string simulatedProgramPath(const std::string& statePath) {
    return statePath + ".program";
}

std::optional<SimulatedCardState> loadSimulatedCardState(const std::string& statePath,
                                                         const ParaBlock& fallback) {
    // No readable file gives nullopt, and reset then keeps the configured parameters with no clock
    // or program.
    std::ifstream in(statePath);
    if (!in)
        return std::nullopt;
    SimulatedCardState state;
    state.para = fallback;
    ParaBlock& p = state.para;
    const std::pair<const char*, std::uint8_t*> bytes[] = {
        {"addr", &p.addr},         {"height", &p.height}, {"rgb", &p.rgb}, {"oe", &p.oe},
        {"polarity", &p.polarity}, {"bright", &p.bright}, {"bat", &p.bat}, {"maxBuffer", &p.maxBuffer},
    };
    // Keys are matched exactly, without trimming; lines without '=', unknown keys and out-of-range
    // values are skipped, keeping the fallback.
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string v = line.substr(eq + 1);
        if (key == "clock") {
            // A malformed clock line sets the clock to nullopt; the last clock line wins.
            state.clock = parseClock(v);
        } else if (key == "width") {
            if (const auto n = parseDecimal(v, 0, 255 * 8 + 7))
                p.width = static_cast<std::uint16_t>(*n);
        } else {
            for (const auto& [name, target] : bytes)
                if (key == name)
                    if (const auto n = parseDecimal(v, 0, 255))
                        *target = static_cast<std::uint8_t>(*n);
        }
    }
    // The program lives in its own file beside the state; without it the program is empty.
    std::ifstream program(simulatedProgramPath(statePath), std::ios::binary);
    if (program)
        state.program.assign(std::istreambuf_iterator<char>(program), std::istreambuf_iterator<char>());
    return state;
}

void saveSimulatedCardState(const std::string& statePath, const ParaBlock& para,
                            const std::optional<CardTime>& clock) {
    // std::to_string sees the one-byte fields as integers, so each is written as a decimal number.
    std::string text = "addr=" + std::to_string(para.addr) + "\nheight=" + std::to_string(para.height) +
                       "\nwidth=" + std::to_string(para.width) + "\nrgb=" + std::to_string(para.rgb) +
                       "\noe=" + std::to_string(para.oe) + "\npolarity=" + std::to_string(para.polarity) +
                       "\nbright=" + std::to_string(para.bright) + "\nbat=" + std::to_string(para.bat) +
                       "\nmaxBuffer=" + std::to_string(para.maxBuffer) + "\n";
    // No clock line is written when the card has none, so loading leaves the clock empty.
    if (clock) {
        std::array<char, 64> line{};
        std::snprintf(line.data(), line.size(), "clock=%04d-%02d-%02d %02d:%02d:%02d %d\n", clock->year,
                      clock->month, clock->day, clock->hour, clock->minute, clock->second, clock->dayOfWeek);
        text += line.data();
    }
    replaceFile(statePath, text);
}

void saveSimulatedProgram(const std::string& statePath, const std::vector<std::uint8_t>& program) {
    replaceFile(simulatedProgramPath(statePath), std::string(program.begin(), program.end()));
}

void appendSimulatedCardLog(const std::string& logPath, const ReceivedFrame& frame) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    // Each line is milliseconds since the epoch, the frame as lowercase hex with two digits per
    // byte (0x3A as "3a"), and what the card did with it.
    std::string line = std::to_string(ms) + ' ';
    static constexpr char kHex[] = "0123456789abcdef";
    for (const std::uint8_t b : frame.bytes) {
        line += kHex[b >> 4];
        line += kHex[b & 0xFU];
    }
    // A frame taken by a Lose fault is still logged as accepted.
    line += frame.accepted ? " accepted\n" : frame.crcOk ? " ignored address\n" : " ignored crc\n";
    // One write per line in append mode, so processes sharing the log do not interleave lines.
    if (std::FILE* out = std::fopen(logPath.c_str(), "a")) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fclose(out);
    }
}
