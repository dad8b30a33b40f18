// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "block_reading.h"

#include "conversions.h"
#include "decode.h"
#include "milcol_codes.h"

#include <algorithm>
#include <exception>

namespace kn330::sim {

// Reads byte 3 bit-reversed back with InvertByte and keeps only its high nibble. A block of three
// bytes or fewer, or a nibble matching neither marker, counts as block 1.
int milcolBlockNumber(const Bytes& block)
{
    if (block.size() <= 3)
        return 1;
    switch (InvertByte(block[3]) & 0xF0) {
    case milcol::kAlarmBlockMarker: return 2;
    case milcol::kRestoreBlockMarker: return 3;
    default: return 1;
    }
}

// Tries the frequency block first and decodes with the format only when that fails. When neither
// applies, the reading comes back with frequency unset and format empty, which the logger treats
// as nothing to show.
BlockReading readBlock(const Bytes& block, const Bytes& codeOnLine, std::string_view format)
{
    BlockReading reading;
    // A block of any other length gives an empty reading: no frequency and no fields.
    if (block.size() != kBlockSize)
        return reading;
    Block wire{};
    std::copy(block.begin(), block.end(), wire.begin());

    if (codeOnLine.size() == 4) {
        std::array<std::uint8_t, 4> code{};
        std::copy(codeOnLine.begin(), codeOnLine.end(), code.begin());
        // The assignment inside the test means a recognised frequency ends the reading before any
        // format decoding.
        if ((reading.frequency = decodeFrequency(wire, code)))
            return reading;
    }
    if (format.empty())
        return reading;

    reading.format = std::string{format};
    // Only "vis" carries block markers. decodeBlock takes a zero-based index, hence the minus one
    // below.
    reading.blockNumber = format == "vis" ? milcolBlockNumber(block) : 1;
    try {
        for (const DecodedField& f :
             decodeBlock(formatBySuffix(format), reading.blockNumber - 1, wire))
            reading.fields.push_back(
                {std::string{f.name}, std::string{f.label}, std::string{f.unit}, f.value});
    } catch (const std::exception& e) {
        // The fields pushed before the throw stay in the reading, but the logger prints only the
        // error once it is set.
        reading.error = e.what();
    }
    return reading;
}

} // namespace kn330::sim
