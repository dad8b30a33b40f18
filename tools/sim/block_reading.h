// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// What a received block means: the frequency block, or the parameters of the
// format given with --format, read back through the project's core decoders.

#include "transmitter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kn330::sim {

struct FieldReading {
    std::string name;  // control name, as on the panel: "Nr_nad_okt"
    std::string label; // the panel's label ("" for fields without one)
    std::string unit;
    std::string value;
};

struct BlockReading {
    std::optional<char> frequency; // 'A' to 'D' for the frequency block
    std::string format;            // suffix the fields were read as ("" = not read)
    int blockNumber = 0;           // 1, or 1 to 3 for MILCOL D
    std::vector<FieldReading> fields;
    std::string error; // the core could not read the block
};

// `codeOnLine` is the access code accepted in the same exchange, which the
// frequency block repeats. `format` is "" or a format suffix.
BlockReading readBlock(const Bytes& block, const Bytes& codeOnLine, std::string_view format);

// Which of the three MILCOL D blocks this is, by the marker bits that blocks
// 2 and 3 carry in byte 3. The tool may skip block 2 after a late echo, so
// counting blocks would mislabel them.
int milcolBlockNumber(const Bytes& block);

} // namespace kn330::sim
