#include "app/AppVersion.h"

// Made by CMake from project(VERSION) and the release date.
#include "BuildVersion.h"

QString AppVersion::number() {
    return QStringLiteral(DRAVIK_VERSION);
}

QString AppVersion::windowTitle() {
    return QStringLiteral("Dravik V" DRAVIK_VERSION);
}

QString AppVersion::aboutText() {
    return QStringLiteral("V" DRAVIK_VERSION " " DRAVIK_RELEASE_DATE);
}
