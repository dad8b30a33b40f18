// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Bytes as the installer reads them in a log, a journal row or kn330ctl's
// output: "E0 1A 60". The one hex printer of the tool, the journal and the
// simulator, so the same bytes read the same everywhere.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kn330 {

// Every byte as two upper-case hexadecimal digits, one blank between two.
std::string hexText(std::span<const std::uint8_t> bytes);
std::string hexText(std::string_view bytes);
// The same for bytes of which some were not kept: those as "--".
std::string hexText(std::span<const std::optional<std::uint8_t>> bytes);

} // namespace kn330
