// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Marks a text the user reads, where no Qt is at hand: the text stays as it
// is (the source, kept in the journal), and lupdate collects it for the
// translations under `context` (translations/CMakeLists.txt names this
// macro to lupdate). The programs translate it where they show it, with
// QCoreApplication::translate(context, text).

#define KN330_TR_NOOP(context, text) text
