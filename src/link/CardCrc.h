#pragma once

#include <cstdint>
#include <span>

// CRC-16/MODBUS: start 0xFFFF, reflected polynomial 0xA001, no final XOR.
std::uint16_t cardCrc16(std::span<const std::uint8_t> bytes);
