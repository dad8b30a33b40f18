// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Qt's own texts in Polish: the file dialogs ("Zapisz jako", "Szukaj w:"),
// the standard buttons and the context menus of the input fields speak the
// window's language, whatever the user's locale. Debian ships them in
// qt6-translations-l10n.

class QCoreApplication;

namespace kn330 {

// Installs Qt's Polish translation into `app`; false when it is not there
// (the texts then stay English).
bool installQtPolish(QCoreApplication& app);

} // namespace kn330
