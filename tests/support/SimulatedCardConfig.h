#pragma once

#include "SimulatedCard.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of one environment variable, or nullptr when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* systemEnvironment(const char* name);

// The card's configuration from the DRAVIK_SIM_* variables (tests/support/README.md). Each
// malformed variable is reported as one line on `warnings` and keeps its default.
SimulatedCardConfig simulatedCardConfigFromEnvironment(const EnvironmentLookup& lookup,
                                                       std::ostream& warnings);

// The cards on the simulated bus: DRAVIK_SIM_CARDS of them (1 unless set), each configured by
// the variables above; DRAVIK_SIM_SERIALS gives their serial numbers, comma-separated, and card N
// from the second on keeps its state in DRAVIK_SIM_STATE with "-N" appended.
struct SimulatedBusConfig {
    std::vector<SimulatedCardConfig> cards;
};
SimulatedBusConfig simulatedBusConfigFromEnvironment(const EnvironmentLookup& lookup, std::ostream& warnings);

// A fault list such as "drop:08:3,twice:block@2,late:09=700"; nothing when any item is malformed.
std::optional<std::vector<SimulatedFault>> parseSimulatedFaults(std::string_view text);

// What the card keeps across processes: parameters and clock in the state file, the last
// program as raw bytes in a sibling file.
struct SimulatedCardState {
    ParaBlock para{};
    std::optional<CardTime> clock;
    std::vector<std::uint8_t> program;
};
std::string simulatedProgramPath(const std::string& statePath);
// Nothing when the state file does not exist; lines that do not parse keep `fallback`'s values.
std::optional<SimulatedCardState> loadSimulatedCardState(const std::string& statePath,
                                                         const ParaBlock& fallback);
void saveSimulatedCardState(const std::string& statePath, const ParaBlock& para,
                            const std::optional<CardTime>& clock);
void saveSimulatedProgram(const std::string& statePath, const std::vector<std::uint8_t>& program);

// Appends "<ms since the epoch> <128 hex digits> accepted|ignored crc|ignored address".
void appendSimulatedCardLog(const std::string& logPath, const ReceivedFrame& frame);
