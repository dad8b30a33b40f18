// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The programs' texts in the user's language. The window's and the run's
// texts are written in Polish (context "kn330", translated to English in
// kn330_en.ts); kn330ctl's own messages are written in English (context
// "kn330ctl", translated to Polish in kn330_pl.ts). Both files are built
// into the programs as resources.

#include "ui_language.h"

#include <QLocale>
#include <QString>

#include <string>
#include <string_view>

class QCoreApplication;

namespace kn330 {

// The context of every Polish source text.
inline constexpr char kTextContext[] = "kn330";

// Installs what `language` needs for texts of Polish source (the window,
// the run): English installs kn330_en; Polish installs nothing, the source
// is the text. True when the translation is in place.
bool installWindowTexts(QCoreApplication& app, UiLanguage language);

// The same for kn330ctl, which also has texts of English source of its
// own: Polish installs kn330_pl for those.
bool installCommandLineTexts(QCoreApplication& app, UiLanguage language);

// The locale of the language installed last, Polish until one is: numbers
// are shown in it ("5,5 s" in Polish, "5.5 s" in English), whatever the
// machine's own locale says.
QLocale textLocale();

// A Polish source text (a table's, a message's) in the installed language.
QString translated(std::string_view source);
std::string translatedUtf8(std::string_view source);

} // namespace kn330
