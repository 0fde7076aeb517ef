#pragma once

#include "encode/ProgramEncoder.h"
#include "encode/SendGeometry.h"

#include <QStringList>

#include <cstdint>
#include <span>
#include <vector>

class ProgramList;

// A checked item that lights no LED on the screen compiled for is almost always a mistake (a
// black-and-white picture on a red sign, a text in the background colour): one warning line on
// stderr for each. The stream and the exit status stay as they are.
class UnlitWarnings {
public:
    // `stream` is the encoder's stream of `program` for `geometry`.
    static void print(const ProgramList& program, std::span<const std::uint8_t> stream,
                      const SendGeometry& geometry);
    // The same warnings, one line each, without the "warning: " in front.
    static QStringList lines(const ProgramList& program, std::span<const std::uint8_t> stream,
                             const SendGeometry& geometry);
    // Pictures taller than the screen, which shows only their top rows: one line each.
    static QStringList cut(const ProgramList& program, const std::vector<ProgramEncoder::CutPicture>& cuts,
                           const SendGeometry& geometry);
};
