// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_failure_message.h"

#include "cia_types.h"

#include <QFile>

#include <cerrno>

namespace kn330 {

QString portFailureMessage(const ECiaComPort& error, const std::string& devicePath)
{
    QString text = QString::fromUtf8(error.what());
    if (error.systemError() != EACCES && error.systemError() != EPERM)
        return text;
    text += QStringLiteral("\n\nBrak uprawnień do urządzenia %1.\n"
                           "Dodaj użytkownika do grupy dialout:\n"
                           "    sudo usermod -aG dialout $USER\n"
                           "a potem wyloguj się i zaloguj ponownie.\n\n"
                           "Konwerter USB wskaż jako COM1 zmienną KN330_COM1, np.:\n"
                           "    KN330_COM1=/dev/ttyUSB0 kn330\n"
                           "albo nazwą z /dev/serial/by-id/.")
                .arg(QFile::decodeName(devicePath.c_str()));
    return text;
}

} // namespace kn330
