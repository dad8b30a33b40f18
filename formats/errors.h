// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The exception types of the core. Everything the core raises derives from
// Kn330Error, so the window's application handler can tell them from foreign
// exceptions and from the serial component's ECiaComPort.

#include "kn330_error.h"

#include <string>

namespace kn330 {

// A text that cannot be read as a number (the toolkit's integer conversion
// error). `what` names the thing that could not be read: a field of a panel
// ("Nr_nad_okt") or, for the bare conversions, the text itself.
class ConversionError : public Kn330Error {
public:
    ConversionError(std::string what, std::string text)
        : Kn330Error("'" + text + "' is not a valid integer value" +
                     (what.empty() ? std::string() : " (" + what + ")")),
          what_(std::move(what)), text_(std::move(text))
    {
    }
    const std::string& subject() const noexcept { return what_; }
    const std::string& text() const noexcept { return text_; }

private:
    std::string what_;
    std::string text_;
};

} // namespace kn330
