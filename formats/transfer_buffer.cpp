#include "transfer_buffer.h"

namespace kn330 {

TransferBufferType TransferBuffer{};

} // namespace kn330
