/*
 * Maps each dravikctl command to its command-line name and back through one fixed table, whose
 * order is also the order commandNames returns.
 */
#include "cli/CliCommand.h"

#include <array>
#include <utility>

namespace {

// The size must equal the number of entries: more fails to compile, fewer leaves trailing {None,
// null} pairs that the lookups below would see. None has no entry.
constexpr std::array<std::pair<CliCommand, const char*>, 11> kNames{{
    {CliCommand::Help, "help"},
    {CliCommand::Show, "show"},
    {CliCommand::List, "list"},
    {CliCommand::Encode, "encode"},
    {CliCommand::Render, "render"},
    {CliCommand::Send, "send"},
    {CliCommand::CheckTime, "check-time"},
    {CliCommand::Initial, "initial"},
    {CliCommand::SearchScreen, "search-screen"},
    {CliCommand::GetPara, "get-para"},
    {CliCommand::SendPara, "send-para"},
}};

} // namespace

// A linear search of the table, so None, which is not listed, yields an empty string.
QString commandName(CliCommand command) {
    for (const auto& [c, name] : kNames) {
        if (c == command)
            return QLatin1String(name);
    }
    return {};
}

// Exact, case-sensitive match; an empty or unknown name yields None.
CliCommand commandNamed(const QString& name) {
    for (const auto& [c, n] : kNames) {
        if (name == QLatin1String(n))
            return c;
    }
    return CliCommand::None;
}

QStringList commandNames() {
    QStringList names;
    for (const auto& [c, name] : kNames)
        names << QLatin1String(name);
    return names;
}
