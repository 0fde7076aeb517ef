#include "SanitizerSuppressions.h"

#include <QApplication>
#include <gtest/gtest.h>

// The sanitizer runtimes ask for these before main; they hold for every test program.
extern "C" {
const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
const char* __lsan_default_suppressions() { return kLeakSuppressions; }
const char* __tsan_default_suppressions() { return kThreadSuppressions; }
}

// Every test program runs inside a Qt application, so timers, queued replies and widgets work.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
