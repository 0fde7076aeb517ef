#pragma once

#include "commands/CardOutcome.h"
#include "encode/SendGeometry.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>

struct ParameterReply;

// The parts of what --json prints that come from the card and the screen, with keys in English
// that do not change with the language or between versions.
class JsonReport {
public:
    // "ok" for every success; otherwise what went wrong: "not-found", "no-access", "busy",
    // "link-failed", "no-reply", "needs-card-address", "too-large", "screen-refused", "stopped",
    // "unconfirmed", "failed".
    static QString statusName(const CardOutcome& outcome);
    // {"addr", "height", "width", "rgb", "oe", "data", "bright", "bat"} as numbers, named as
    // send-para's options, and "labels": the same and "port" as the editor's lists show them.
    static QJsonObject parameters(const ParameterReply& reply, std::uint8_t port);
    // {"height", "width", "rgb"}
    static QJsonObject screen(const SendGeometry& geometry);
};
