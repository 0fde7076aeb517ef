#pragma once

// What dravikctl returns to its caller.
enum CliExit : int {
    kExitOk = 0,
    kExitCardFailed = 1,  // the card command (or the encoding) ended in failure; stdout could not be written
    kExitUsage = 2,       // a bad command line or an input file that cannot be read
    kExitUnconfirmed = 3, // send: every block went out, but the card may not hold all of them
    kExitUnanswered = 4,  // sent to address 255, which never answers: nothing confirms it arrived
};
