#include "link/HidLibrary.h"

#include <hidapi.h>

#include <mutex>

namespace {

// Defined before the object that ends the library, so it is destroyed after it.
std::mutex libraryMutex;
bool started = false; // under libraryMutex

// Ends the library after main has returned, when every link has stopped its threads.
struct EndAtExit {
    ~EndAtExit() { HidLibrary::end(); }
} endAtExit;

} // namespace

bool HidLibrary::start() {
    std::lock_guard lock(libraryMutex);
    if (!started)
        started = hid_init() == 0;
    return started;
}

bool HidLibrary::isStarted() {
    std::lock_guard lock(libraryMutex);
    return started;
}

void HidLibrary::end() {
    std::lock_guard lock(libraryMutex);
    if (!started)
        return;
    hid_exit();
    started = false;
}
