#pragma once

class CliHome;
struct CliArguments;

// `show TEXT...`: puts a message on the sign in one command. The items are made in memory as
// the editor makes them, then sent as `send` sends a program, or with -o written as `encode`
// writes its stream, or with --render drawn as `render` draws its pages.
class ShowCommand {
public:
    static int run(const CliArguments& args, CliHome& home);
};
