#pragma once

class CliHome;
struct CliArguments;

// `render PROGRAM.xml -o FILE.png`: a picture of every page of the compiled program, read back
// from the stream as the card reads it.
class RenderCommand {
public:
    // The largest picture drawn, in pixels (about 200 MB).
    static constexpr long long kMaxPixels = 50'000'000;

    static int run(const CliArguments& args, CliHome& home);
};
