// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_state_text.h"

#include "port_texts.h"
#include "qt_text.h"
#include "ui_translations.h"

#include <QStringList>

namespace kn330 {

// Open and closed are reported apart. An open port with a mismatched modem line shows that line,
// and DTR is checked before RTS, so dtr = false with rts = true reads "COM1: bez DTR". A closed
// port without a problem keeps "zamknięty".
QString portStateText(const std::string& portName, bool open, std::optional<PortProblem> problem,
                      const serial_device::ModemLineMismatch& lines)
{
    std::string_view text = texts::kPortClosed;
    if (open) {
        // DTR first: a cable powered from it does not answer at all.
        text = lines.dtr && !*lines.dtr ? texts::kPortDtrOff
            : lines.rts && *lines.rts   ? texts::kPortRtsOn
                                        : texts::kPortOpen;
    } else if (problem) {
        switch (*problem) {
        case PortProblem::Missing: text = texts::kPortMissing; break;
        case PortProblem::Busy: text = texts::kPortBusy; break;
        case PortProblem::NoAccess: text = texts::kPortNoAccess; break;
        case PortProblem::WrongSpeed: text = texts::kPortWrongSpeed; break;
        // A device that is no serial port gets the same generic failure text as any other problem.
        case PortProblem::NotSerial:
        case PortProblem::Other: text = texts::kPortFailed; break;
        }
    }
    return kn330::translated(text).arg(QString::fromStdString(portName));
}

// A line adds its sentence only when it was read back wrongly; an unset optional adds nothing. The
// two sentences are joined by a space, and matching lines give "".
QString modemLineWarningText(const serial_device::ModemLineMismatch& lines)
{
    QStringList sentences;
    if (lines.dtr && !*lines.dtr)
        sentences << kn330::translated(texts::kDtrOffWarning);
    if (lines.rts && *lines.rts)
        sentences << kn330::translated(texts::kRtsOnWarning);
    return sentences.join(QLatin1Char(' '));
}

} // namespace kn330
