#pragma once

struct CliArguments;

// `list`: every connected card, one a line, or with --json as {"cards": [...]}. None connected
// is a failure (exit 1) with the likely causes on stderr, so a script can test for a sign.
class ListCommand {
public:
    static int run(const CliArguments& args);
};
