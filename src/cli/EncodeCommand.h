#pragma once

#include <QString>

class CliHome;
class ProgramEncoder;
struct CliArguments;

// `encode PROGRAM.xml -o FILE`: writes the stream Send would send.
class EncodeCommand {
public:
    static int run(const CliArguments& args, CliHome& home);
    // Writes the encoder's stream to `output` ("-" for stdout) and says how large it is.
    static int writeStream(const QString& output, const ProgramEncoder& encoder);
};
