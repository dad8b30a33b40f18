// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "messages.h"

namespace kn330::texts {

std::string unreadableField(std::string_view field)
{
    std::string text = "Nieprawidłowa wartość w polu ";
    text += field;
    text += " !!!\r\nPopraw ją i spróbuj ponownie.";
    return text;
}

} // namespace kn330::texts
