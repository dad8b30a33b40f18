// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "local_path.h"

#include "file_error.h"

#include <QFile>

namespace kn330 {

// Builds the path from the encoded bytes before checking, so that a refused name's error carries
// the path it would have named.
std::filesystem::path localPath(const QString& name)
{
    const QByteArray bytes = QFile::encodeName(name);
    std::filesystem::path path(bytes.toStdString());
    // A U+FFFD is refused on its own, because its bytes may decode back to it unchanged and pass
    // the round trip.
    if (name.contains(QChar::ReplacementCharacter) || QFile::decodeName(bytes) != name)
        throw FileError::inexactName(std::move(path));
    return path;
}

} // namespace kn330
