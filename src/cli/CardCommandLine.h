#pragma once

#include <QString>

class CliHome;
class DecodedPictures;
class ProgramList;
class TextItemRenderer;
struct CliArguments;

// The commands that talk to the card: send, show, check-time, initial, search-screen, get-para
// and send-para. Chooses the card (--device), runs the command and prints the end status message
// (stdout on success, stderr with hints on failure); the facts of the end go into the run's report.
class CardCommandLine {
public:
    // A program made in memory (show) in place of send's file; its texts come from `texts`.
    struct GivenProgram {
        const ProgramList* program = nullptr;
        TextItemRenderer* texts = nullptr;
        QString dataFolder;
        DecodedPictures* pictures = nullptr; // what checking its pictures decoded
    };

    static int run(const CliArguments& args, CliHome& home, const GivenProgram* given = nullptr);
};
