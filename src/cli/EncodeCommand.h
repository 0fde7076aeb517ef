#pragma once

class CliHome;
struct CliArguments;

// `encode PROGRAM.xml -o FILE`: writes the stream Send would send.
class EncodeCommand {
public:
    static int run(const CliArguments& args, CliHome& home);
};
