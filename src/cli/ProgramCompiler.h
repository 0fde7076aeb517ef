#pragma once

#include "encode/SendGeometry.h"

class CliHome;
class ProgramEncoder;
struct CliArguments;

// Compiles the program file of encode and render as Send would for the screen given by
// --geometry, or else the configured one.
class ProgramCompiler {
public:
    // Fills the encoder's stream and `geometry`. Anything but kExitOk has been explained on stderr.
    static int compile(const CliArguments& args, CliHome& home, ProgramEncoder& encoder,
                       SendGeometry* geometry);
};
