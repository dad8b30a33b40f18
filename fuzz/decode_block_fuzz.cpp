// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Any ten bytes read back as a block of any format, and as a frequency
// block. Decoding must name only fields of the format, in panel order, each
// with a value, and must refuse a block number the format does not have.
//
// Input: a selector byte (format and block number), an access code of four
// bytes, then the ten block bytes.

#include "decode.h"
#include "format.h"

#include "fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

using namespace kn330;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + 4 + kBlockSize)
        return 0;
    const auto formats = allFormats();
    const FormatDef& format = *formats[data[0] % formats.size()];
    const int blockIndex = (data[0] / formats.size()) % 4; // includes one past the last
    std::array<std::uint8_t, 4> code{};
    std::copy_n(data + 1, code.size(), code.begin());
    Block block{};
    std::copy_n(data + 5, block.size(), block.begin());

    if (const auto frequency = decodeFrequency(block, code))
        FUZZ_REQUIRE(*frequency >= 'A' && *frequency <= 'D');

    std::vector<DecodedField> fields;
    try {
        fields = decodeBlock(format, blockIndex, block);
    } catch (const std::out_of_range&) {
        FUZZ_REQUIRE(blockIndex >= static_cast<int>(format.blocks.size()));
        return 0;
    }
    FUZZ_REQUIRE(blockIndex < static_cast<int>(format.blocks.size()));
    int previous = -1;
    for (const DecodedField& f : fields) {
        const int at = format.indexOf(f.name);
        FUZZ_REQUIRE(at > previous);
        FUZZ_REQUIRE(!f.value.empty());
        previous = at;
    }
    return 0;
}
