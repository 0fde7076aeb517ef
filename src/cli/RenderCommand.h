#pragma once

#include "encode/SendGeometry.h"

#include <QString>

class CliHome;
class ProgramEncoder;
class ProgramList;
struct CliArguments;

// `render PROGRAM.xml -o FILE.png`: a picture of every page of the compiled program, read back
// from the stream as the card reads it.
class RenderCommand {
public:
    // The largest picture drawn, in pixels (about 200 MB).
    static constexpr long long kMaxPixels = 50'000'000;

    static int run(const CliArguments& args, CliHome& home);
    // Draws the pages of the encoder's stream of `program` for `geometry` into `output`, under
    // a title that starts with `name`.
    static int draw(const CliArguments& args, const CliHome& home, const ProgramList& program,
                    const ProgramEncoder& encoder, const SendGeometry& geometry, const QString& name,
                    const QString& output);
};
