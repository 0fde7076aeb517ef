#pragma once

#include "commands/CommandStatus.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

struct ParameterReply;

// What --json prints: one JSON object on one line of stdout, with keys in English that do not
// change with the language or between versions.
class JsonReport {
public:
    // "ok" for every success; otherwise what went wrong: "link-failed", "no-reply",
    // "needs-card-address", "too-large", "screen-refused", "stopped", "failed".
    static QString statusName(CommandStatus status);
    // {"addr", "height", "width", "rgb", "oe", "data", "bright", "bat"} as numbers, named as
    // send-para's options, and "labels": the same and "port" as the editor's lists show them.
    static QJsonObject parameters(const ParameterReply& reply, std::uint8_t port);
    static void print(const QJsonObject& object);
};
