#pragma once

#include "encode/SendGeometry.h"

#include <QString>

class CliHome;
class DecodedPictures;
class ProgramEncoder;
class ProgramList;
struct CliArguments;

// The program file of encode, render and send, read and compiled as Send would.
class ProgramCompiler {
public:
    // Reads the program and refuses one that is no program file (exit 2), has no checked item
    // (the nothing-to-send message, exit 1) or a checked item whose file cannot be drawn (exit 2).
    // Anything but kExitOk has been explained on stderr. The pictures decoded to check them go
    // into `decoded`, for the encoder.
    static int load(const QString& path, CliHome& home, ProgramList& program, DecodedPictures& decoded);

    // load(), then compiles for the screen given by --geometry, or else the configured one, and
    // warns about items that light nothing. Fills `program`, the encoder's stream and `geometry`.
    static int compile(const CliArguments& args, CliHome& home, ProgramList& program, ProgramEncoder& encoder,
                       SendGeometry* geometry);
    // The same for a program already in memory.
    static int compileLoaded(const CliArguments& args, CliHome& home, const ProgramList& program,
                             ProgramEncoder& encoder, SendGeometry* geometry);
};
