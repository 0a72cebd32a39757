// The fuzzers' numbers as their inputs hold them: little-endian on every
// machine, as the committed seeds are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline std::int32_t little_endian(std::span<const std::uint8_t, 4> bytes) {
  constexpr std::size_t byte_bits = 8;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    value |= std::uint32_t{bytes[i]} << (byte_bits * i);
  }
  return static_cast<std::int32_t>(value);
}
