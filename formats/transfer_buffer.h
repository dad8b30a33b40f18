// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The process-wide byte array through which every block goes out and every
// answer comes back.
//
//   0-9    the block being sent, in line form (already bit-reversed)
//   10-11  not used
//   12-23  echo area: received bytes, in logical form, from index 12 on

#include "line_protocol.h"

#include <array>
#include <cstdint>

namespace kn330 {

inline constexpr int kEchoStart = 12;
inline constexpr int kTransferBufferSize = 24;
inline constexpr int kEchoCapacity = kTransferBufferSize - kEchoStart;

using Block = std::array<std::uint8_t, kBlockSize>;
using TransferBufferType = std::array<std::uint8_t, kTransferBufferSize>;

// Zero at start; owned by the programming run.
extern TransferBufferType TransferBuffer;

} // namespace kn330
