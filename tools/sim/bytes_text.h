// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Bytes as text for the simulator's log and command line (hex_text.h
// prints them as hex).

#include "transmitter.h"

#include <optional>
#include <string>
#include <string_view>

namespace kn330::sim {

// Pairs of hexadecimal digits; blanks, ':' and ',' between them are ignored.
// Nothing on an odd digit count or any other character.
std::optional<Bytes> parseHex(std::string_view text);

// The logical values of line bytes (each bit-reversed back), as readable
// ASCII: printable characters as they are, the rest as \xHH.
std::string logicalText(const Bytes& lineBytes);

// A JSON string literal of UTF-8 text, quotes included.
std::string jsonQuote(std::string_view utf8);

} // namespace kn330::sim
