// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// kn330ctl's own texts (its help, errors, notes and questions) in the
// language it speaks: written in English where they are used, as
// CliText::tr("..."), so that lupdate collects them (context "kn330ctl");
// translations/kn330_pl.ts holds their Polish. Words a program reads (JSON
// keys, outcome words, option names, format kinds) are never among them.

#include <QCoreApplication>
#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

namespace kn330 {
class FileError;
}

class CliText {
    Q_DECLARE_TR_FUNCTIONS(kn330ctl)
};

namespace kn330::cli {

// A translated text as UTF-8, its %1 ... %9 replaced by `args` in one pass.
// The arguments go in as the bytes they are: a file name or an argument
// that is no UTF-8 comes out unchanged, and a "%2" inside one stays text.
std::string filled(const QString& text, std::initializer_list<std::string_view> args = {});

// The system's text for an errno value in kn330ctl's language: the errors
// a user meets with files and ports are kn330ctl's own texts (the C
// library's English words as the source), the rest the C library's.
std::string systemErrorText(int errnoValue);

// "FILE: why" in kn330ctl's language.
std::string fileErrorText(const FileError& error);

} // namespace kn330::cli
