#include <QCoreApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts("Usage: dravikctl [--home DIR] COMMAND ...\n"
                  "Command-line companion of Dravik for the USB LED sign.\n"
                  "No commands are available in this build yet.");
        return 0;
    }
    std::fputs("dravikctl: no command given (try --help)\n", stderr);
    return 2;
}
