// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// File names the window holds as text, as the bytes the system takes.

#include <QString>

#include <filesystem>

namespace kn330 {

// The bytes of `name` (QFile::encodeName). A name that does not come back
// the same from its bytes would name another file: a U+FFFD that stood for
// bytes in another encoding (café in Latin-1 shows as caf\uFFFD, and saving
// under that text would create a third file), or a lone surrogate. Such a
// name is refused: FileError (InexactName).
std::filesystem::path localPath(const QString& name);

} // namespace kn330
