// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The window's serial port, in one place: which COMn the port panel's radio
// buttons choose, config.dat that keeps the choice, the device behind each
// COMn (environment, stored binding or default name), opening the port,
// following devices that come and go, and the port's state in the status
// bar. The window's handlers say when; this says how.

#include "port_bindings.h"
#include "port_config.h"
#include "port_problem.h"
#include "serial_devices.h"

#include <QString>

#include <array>
#include <optional>

class QLabel;
class QRadioButton;
class TForm1;

namespace kn330 {
class DeviceWatcher;
class PortDeviceBox;
class TCiaComPort;
} // namespace kn330

class PortController {
public:
    // Sets the window's serial component to COM1 on the device it resolves
    // to now (config.dat replaces the port before the port opens), binds its
    // state changes to the status bar, fills the device list and names each
    // COMn's device in its button's tooltip. `window` and the controls
    // outlive the controller.
    PortController(TForm1& window, const std::array<QRadioButton*, kn330::kPortCount>& buttons,
                   kn330::PortDeviceBox& deviceBox);

    // Start-up: the choice from config.dat, and the port opened on it. A
    // config.dat that cannot be read ends this silently: the port then stays
    // closed until the first programming run opens it. The status bar shows
    // the outcome either way.
    void start();
    // Close: the radio buttons into config.dat (they may differ from the
    // port in use after "Anuluj"). Throws on a failure to write.
    void saveChoice() const;

    // "Wybierz": the device picked becomes the chosen COMn's binding, and
    // the port reopens there. A port that cannot be opened is raised
    // (ECiaComPort).
    void choose();
    // Opens the port on the device it resolves to now; a failure
    // (ECiaComPort) is noted for the status bar and raised again.
    void open();
    // Closed on purpose (a tool of the maker's runs): it stays closed until
    // a run or "Wybierz" opens it, also when its device comes back.
    void closeOnPurpose();

    // The device list for the COMn selected; `keepChoice` keeps what the
    // installer picked while that device is still there.
    void fillDeviceBox(bool keepChoice);

private:
    // COMn as the environment, the stored binding or the default name it.
    kn330::ResolvedPort resolvedPort(int port) const;
    kn330::PortSelection selection() const;
    void setSelection(const kn330::PortSelection& selection);
    void readChoice();
    // Stores the device picked in the panel as COMn's binding.
    void bindChosenDevice(int port);
    void showTooltips();
    void showState();
    void activeChanged(bool open);
    // Devices came or went: the list follows, the port closes when its
    // device is gone and reopens, without a word, when it is back.
    void devicesChanged();

    TForm1& window_;
    kn330::TCiaComPort& port_;
    std::array<QRadioButton*, kn330::kPortCount> buttons_;
    kn330::PortDeviceBox& deviceBox_;
    kn330::DeviceRoot deviceRoot_;
    kn330::DeviceWatcher* deviceWatcher_ = nullptr;
    bool keepOpen_ = false;                      // reopen when the device comes back
    std::optional<kn330::PortProblem> problem_;  // why the last open failed
    std::optional<kn330::SpeedRefusal> refusal_; // and the line's reason, if that was it
};
