#pragma once

#include "SimulatedCard.h"

#include <QString>

// A card at address 1 and the settings that reach it over USB, in English.
inline const QString kCardAt1 = QStringLiteral("[App]\nlanguage=3\nhostAddr=1\nport=21\n");

inline SimulatedCardConfig cardAt1() {
    SimulatedCardConfig config;
    config.para.addr = 1;
    return config;
}
