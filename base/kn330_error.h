// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The base of every exception the program raises itself, so the window's
// application handler can tell them from foreign exceptions.

#include <stdexcept>

namespace kn330 {

class Kn330Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kn330
