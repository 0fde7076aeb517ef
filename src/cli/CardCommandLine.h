#pragma once

class CliHome;
struct CliArguments;

// The commands that talk to the card: send, check-time, initial, search-screen, get-para and
// send-para. Prints the end status message (stdout on success, stderr with hints on failure).
class CardCommandLine {
public:
    static int run(const CliArguments& args, CliHome& home);
};
