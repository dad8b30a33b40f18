// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The one shape of every `--json` answer: an object whose first keys say
// which layout it is ("schema", raised only when a key changes meaning or
// goes away) and which command wrote it ("command"); the command's own keys
// follow. docs/json.md describes each command's keys.

#include <string>
#include <string_view>

#include <QJsonObject>

namespace kn330::cli {

inline constexpr int kJsonSchema = 1;

// {"schema": 1, "command": command} plus `body`'s keys.
QJsonObject jsonAnswer(std::string_view command, const QJsonObject& body);

// The answer as indented UTF-8 text ending in a newline.
std::string renderJsonAnswer(std::string_view command, const QJsonObject& body);

} // namespace kn330::cli
