// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The port panel's list of devices for the selected COMn: the serial devices
// present, each as an installer recognises it (the adapter's maker, product
// and serial number, or its by-id name) with its /dev path, and "Inny…",
// which turns the box into a field for typing a path. The device COMn uses
// now is selected; when nothing is bound to COMn and exactly one adapter
// present can run the line, that adapter is. When KN330_COMn decides the
// device, the box only shows it.

#include "port_bindings.h"
#include "serial_devices.h"

#include <QComboBox>

#include <string>
#include <vector>

namespace kn330 {

class PortDeviceBox : public QComboBox {
public:
    explicit PortDeviceBox(QWidget* parent = nullptr);

    // Lists `devices` for the port `current` resolves to, selecting its
    // device (listed first when it is not among them: an unplugged adapter
    // by the name its by-id link gives it), or, with nothing bound, the one
    // device that can run the line. `keepChoice`: a device chosen in the
    // box that is still there, or a path being typed, stays chosen (the
    // list changed under the user's hands).
    void setDevices(const std::vector<SerialDeviceInfo>& devices, const ResolvedPort& current,
                    bool keepChoice);

    // The device picked: an entry's stable name, or the path typed after
    // "Inny…" (trimmed; "" when nothing was typed).
    std::string chosenDevice() const;
    bool otherChosen() const;

    // The label of a device in the list: "FTDI FT232R USB UART (A50285BI) – /dev/ttyUSB0";
    // for an adapter that cannot run at the transmitter's speed (it stays in
    // the list), "Silicon Labs CP2102 – nie obsługuje 150 bd – /dev/ttyUSB0".
    static QString labelOf(const SerialDeviceInfo& device);
    // Its tooltip: the whole description, the path, and the mark if any.
    static QString tooltipOf(const SerialDeviceInfo& device);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choiceChanged();
    // An entry whose note ("(brak urządzenia)") must show whole in the
    // closed box: its name gives way instead.
    void addNotedItem(const QString& name, const QString& note, const QString& device,
                      const QString& tooltip, int at);
    void fitNotedItems();
};

} // namespace kn330
