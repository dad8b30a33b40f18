// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "transfer_buffer.h"

namespace kn330 {

TransferBufferType TransferBuffer{};

} // namespace kn330
