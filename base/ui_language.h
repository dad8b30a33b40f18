// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Which language a program speaks, read off the locale variables in the
// order gettext reads them: LANGUAGE (a list, first entry we speak wins),
// then the first set of LC_ALL, LC_MESSAGES and LANG. The window and
// kn330ctl differ only in what they speak when the locale names neither
// Polish nor English.

#include <functional>
#include <string_view>

namespace kn330 {

enum class UiLanguage { Polish, English };

// The value of an environment variable, or nullptr when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// The window: Polish, as it always was, unless the locale is English.
UiLanguage windowLanguage(const EnvLookup& env);

// kn330ctl: Polish under a Polish locale, English under any other ("C" and
// "POSIX" included), so that its --help and scripts' logs stay stable.
UiLanguage commandLineLanguage(const EnvLookup& env);

// The process's own environment.
const char* processEnv(const char* name);

} // namespace kn330
