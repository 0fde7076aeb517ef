#pragma once

#include "cli/CliCommand.h"
#include "cli/ParaOverrides.h"
#include "cli/ShowOptions.h"
#include "encode/SendGeometry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// --geometry ROWSxCOLS[:RGB]; without RGB the configured colour mode applies.
struct GeometryOption {
    int rows = 0;
    int columns = 0;
    std::optional<std::uint8_t> rgb;

    SendGeometry with(std::uint8_t configuredRgb) const;
};

// A dravikctl command line, read but not yet acted on.
struct CliArguments {
    // What the process environment says in place of options the line does not give.
    struct Environment {
        QString home;   // DRAVIK_HOME
        QString device; // DRAVIK_DEVICE

        static Environment fromProcess();
    };

    static constexpr int kDefaultScale = 4;
    static constexpr int kMaxScale = 32;

    CliCommand command = CliCommand::None;
    CliCommand helpFor = CliCommand::None; // with `help`: the command asked about, if any
    bool help = false;                     // --help anywhere, or no argument: show the help of `command`
    bool version = false;                  // --version anywhere
    QString home;                          // --home DIR; empty: the executable's folder
    QString program;                       // PROGRAM.xml of encode, render and send
    QString output;                        // -o FILE
    std::optional<GeometryOption> geometry;
    int scale = kDefaultScale; // --scale N
    bool scaleGiven = false;
    ParaOverrides para; // send-para's options
    ShowOptions show;   // show's items and attributes
    QString device;     // --device PATH|SERIAL|N: the card of a card command; empty: the only one
    bool json = false;  // --json: the result as one JSON object on stdout
    bool quiet = false; // --quiet, -q: nothing but errors and the data asked for
    QString error;      // why the line is not usable; empty when it is

    bool ok() const { return error.isEmpty(); }
    // "dravikctl encode --help" for a line naming encode, else "dravikctl --help".
    QString helpCommand() const;

    // `args` without the program name. A line with an error still names its command, if any.
    static CliArguments parse(const QStringList& args, const Environment& environment = {});
    // Whether the line asks for --json or --quiet, also when it is wrong otherwise, so that even
    // a usage error is reported the way the caller wants.
    static bool asksForJson(const QStringList& args);
    static bool asksForQuiet(const QStringList& args);
    // "16x64" or "16x64:2": rows 1..255, columns 1..2040, colour mode 0..2.
    static std::optional<GeometryOption> parseGeometry(const QString& text);

private:
    static CliArguments parseLine(const QStringList& args);
    // show's items in the order given, and the options that go together.
    static CliArguments checkShow(CliArguments a, std::vector<ShowOptions::Source> items);
};
