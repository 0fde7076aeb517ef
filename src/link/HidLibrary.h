#pragma once

// hidapi's start and end for the whole process. hidapi wants `hid_init` before its handles are
// used from several threads and `hid_exit` only once nothing uses it any more: the library is
// started the first time a program needs the card (an open or a listing, from any thread) and
// ended once, when the program ends.
class HidLibrary {
public:
    // Starts the library unless it runs; false when it cannot be started (tried again next time).
    static bool start();
    static bool isStarted();
    // Ends the library if it runs; the program's end does this once by itself. No link may be open.
    static void end();
};
