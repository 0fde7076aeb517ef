#pragma once

#include <chrono>
#include <functional>

// Runs the Qt event loop until the condition holds or the time is up; returns the condition.
bool runEventsUntil(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// Runs the Qt event loop for the given time.
void runEventsFor(std::chrono::milliseconds duration);
