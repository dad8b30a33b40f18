// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "frequency.h"

#include "conversions.h"

#include <stdexcept>
#include <string>

namespace kn330 {

Block frequencyBlock(int frequency, const std::array<std::uint8_t, 4>& codeWire)
{
    // The index is checked before any byte is built, so a bad index yields no block.
    if (frequency < 0 || frequency >= kFrequencyCount)
        throw std::invalid_argument("no frequency with index " + std::to_string(frequency));
    Block block{};
    // The index times 16 sits in the high nibble before reversal: C, index 2, gives 32.
    block[kFrequencyByte] = InvertByte(frequency * 16);
    for (std::size_t i = 0; i < codeWire.size(); ++i)
        block[6 + i] = codeWire[i];
    return block;
}

Block frequencyBlock(int frequency, std::string_view accessCode)
{
    std::array<std::uint8_t, 4> code{};
    // At most four characters are copied, and the rest of a longer code is ignored.
    for (std::size_t i = 0; i < code.size() && i < accessCode.size(); ++i)
        code[i] = static_cast<std::uint8_t>(accessCode[i]);
    return frequencyBlock(frequency, code);
}

} // namespace kn330
