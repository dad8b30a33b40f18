// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_failure_message.h"

#include "cia_types.h"
#include "port_problem.h"
#include "port_texts.h"
#include "qt_text.h"
#include "ui_translations.h"

#include <QCoreApplication>
#include <QFile>

namespace kn330 {

namespace {

// The group named is the device's own (accessGroup); a device whose group
// may not use it either is for its owner only, which no group changes.
QString accessHint(const QString& device, const std::string& devicePath)
{
    const auto group = accessGroup(devicePath);
    const QString remedy = group
        ? QCoreApplication::translate("kn330", "Dodaj użytkownika do grupy %1:\n"
                                               "    sudo usermod -aG %1 $USER\n"
                                               "a potem wyloguj się i zaloguj ponownie.")
              .arg(QString::fromStdString(*group))
        : QCoreApplication::translate("kn330", "Urządzenie może otworzyć tylko jego właściciel;\n"
                                               "uprawnienia zmienia administrator systemu.");
    return QCoreApplication::translate("kn330", "Brak uprawnień do urządzenia %1.\n").arg(device) +
        remedy +
        QCoreApplication::translate("kn330",
                                    "\n\nKonwerter USB wskaż jako COM1 zmienną KN330_COM1, np.:\n"
                                    "    KN330_COM1=/dev/ttyUSB0 kn330\n"
                                    "albo nazwą z /dev/serial/by-id/.");
}

QString busyReason(const QString& port, const std::string& devicePath)
{
    if (const auto holder = findDeviceHolder(devicePath))
        return kn330::translated(texts::kReasonBusyBy)
            .arg(port, QString::fromStdString(holder->program), QString::number(holder->pid));
    return kn330::translated(texts::kReasonBusy).arg(port);
}

} // namespace

QString speedRefusalText(const SpeedRefusal& refusal)
{
    // The chip's name comes from the product string the USB device chose;
    // it is a part number or the table's own name (driver_speeds.h).
    const QString reason = refusal.kind == SpeedRefusal::Kind::DriverTooSlow
        ? kn330::translated(texts::kReasonDriverTooSlow)
              .arg(QString::fromStdString(refusal.chip), QString::fromStdString(refusal.driver),
                   QString::number(refusal.asked), QString::number(refusal.actual))
        : kn330::translated(texts::kReasonSpeedReadBack)
              .arg(QString::number(refusal.actual), QString::number(refusal.asked));
    return reason + QLatin1Char(' ') + kn330::translated(texts::kAdviceAdapter);
}

QString portFailureReason(const ECiaComPort& error, const std::string& portName,
                          const std::string& devicePath)
{
    if (error.speedRefusal())
        return speedRefusalText(*error.speedRefusal());
    if (error.systemError() == 0)
        return {};
    const QString device = QFile::decodeName(devicePath.c_str());
    const QString port = QString::fromStdString(portName);
    switch (portProblemOf(error.systemError())) {
    case PortProblem::Missing: return kn330::translated(texts::kReasonMissing).arg(device);
    case PortProblem::Busy: return busyReason(port, devicePath);
    case PortProblem::NoAccess: return accessHint(device, devicePath);
    case PortProblem::NotSerial: return kn330::translated(texts::kReasonNotSerial).arg(device);
    case PortProblem::WrongSpeed: // handled above: it has no errno
    case PortProblem::Other: break;
    }
    return {};
}

QString portFailureMessage(const ECiaComPort& error, const std::string& portName,
                           const std::string& devicePath)
{
    const QString port = QString::fromStdString(portName);
    // The component's words for a port that did not open, in the window's
    // language; any other failure as the component said it.
    const QString said = QString::fromUtf8(error.what());
    const QString text = said == QString::fromUtf8(kCannotOpenPort).arg(port)
        ? QCoreApplication::translate("kn330", kCannotOpenPort).arg(port)
        : said;
    const QString reason = portFailureReason(error, portName, devicePath);
    return reason.isEmpty() ? text : text + QStringLiteral("\n\n") + reason;
}

} // namespace kn330
