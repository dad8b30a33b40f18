// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "ui_language.h"

#include <cstdlib>
#include <optional>

namespace kn330 {

namespace {

// "pl", "pl_PL", "pl_PL.UTF-8", "pl@euro": the language part before any
// territory, codeset or modifier.
std::string_view languageOf(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

std::optional<UiLanguage> spoken(std::string_view locale)
{
    const std::string_view language = languageOf(locale);
    if (language == "pl")
        return UiLanguage::Polish;
    if (language == "en")
        return UiLanguage::English;
    return std::nullopt;
}

// The locale name that decides, or nullopt when it names a language we do
// not speak (or nothing is set).
std::optional<UiLanguage> chosen(const EnvLookup& env)
{
    // LANGUAGE lists languages by preference ("en:pl"); an entry we have no
    // texts for is skipped, as gettext skips it.
    if (const char* list = env("LANGUAGE"); list && *list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (const auto language = spoken(rest.substr(0, colon)))
                return language;
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = env(name); value && *value)
            return spoken(value);
    return std::nullopt;
}

} // namespace

UiLanguage windowLanguage(const EnvLookup& env)
{
    return chosen(env) == UiLanguage::English ? UiLanguage::English : UiLanguage::Polish;
}

UiLanguage commandLineLanguage(const EnvLookup& env)
{
    return chosen(env) == UiLanguage::Polish ? UiLanguage::Polish : UiLanguage::English;
}

const char* processEnv(const char* name) { return std::getenv(name); }

} // namespace kn330
