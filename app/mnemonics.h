// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The Alt letters of the window's captions. Every menu, menu item and push
// button has one ("&" before the letter, underlined on screen), and no
// letter is used twice among what a window or dialog shows at one time: the
// menu bar with the panel shown, the items of one menu, the buttons of one
// dialog. The letters live in one table so that the same caption keeps the
// same letter wherever it appears.

#include <QString>

#include <string_view>

namespace kn330 {

// `caption` (a Polish source text) with its Alt letter, in the window's
// language; a caption the table does not know comes back translated, without
// one.
QString withMnemonic(std::string_view caption);
QString withMnemonic(const QString& caption);
inline QString withMnemonic(const char* caption) { return withMnemonic(std::string_view(caption)); }

} // namespace kn330
