// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_controller.h"

#include "left_caption.h"
#include "local_path.h"
#include "port_device_box.h"
#include "port_failure_message.h"
#include "port_state_text.h"
#include "qt_text.h"
#include "test.h"
#include "texts.h"

#include "device_watcher.h"
#include "port_names.h"
#include "preferences.h"
#include "uCiaComport.h"

#include <QFile>
#include <QLabel>
#include <QProcessEnvironment>
#include <QRadioButton>

#include <filesystem>

using kn330::qs;

// deviceRoot_ is read from the environment once, here; every later device listing and the watcher
// use that same root.
PortController::PortController(TForm1& window,
                               const std::array<QRadioButton*, kn330::kPortCount>& buttons,
                               kn330::PortDeviceBox& deviceBox)
    : window_(window), port_(window.CiaComPort1()), buttons_(buttons), deviceBox_(deviceBox),
      deviceRoot_(kn330::DeviceRoot::fromEnvironment(QProcessEnvironment::systemEnvironment()))
{
    port_.setPort(1);
    port_.setDevice(resolvedPort(1).device);
    // Every open or close of the component, whatever causes it, passes through activeChanged,
    // which keeps problem_ and the status bar current.
    port_.OnActiveChanged = [this](kn330::TCiaComPort*, bool open) { activeChanged(open); };
    showTooltips();
    // false: nothing has been picked yet, so the list preselects the device the port resolves to,
    // or the one capable adapter when nothing is bound.
    fillDeviceBox(false);
    // The device list follows the COMn selected.
    for (const QRadioButton* r : buttons_)
        QObject::connect(r, &QRadioButton::toggled, &window_, [this](bool on) {
            // toggled fires for the button going off as well; only the one going on refills the
            // list, so one click refills it once.
            if (on)
                fillDeviceBox(false);
        });
    // Parented to the window, which owns it from here on.
    deviceWatcher_ = new kn330::DeviceWatcher(
        deviceRoot_, [this] { devicesChanged(); }, &window_);
}

// --- the choice and config.dat ------------------------------------------------

kn330::PortSelection PortController::selection() const
{
    // Index i holds COMi+1, in the same order as buttons_.
    kn330::PortSelection s{};
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = buttons_[i]->isChecked();
    return s;
}

void PortController::setSelection(const kn330::PortSelection& selection)
{
    for (std::size_t i = 0; i < selection.size(); ++i)
        kn330::setRadioChecked(buttons_[i], selection[i]);
}

// showState runs after the guarded block, so the status bar is updated whether or not readChoice
// and open got through.
void PortController::start()
{
    window_.guarded([this] {
        readChoice();
        open();
    });
    showState();
}

void PortController::readChoice()
{
    const std::filesystem::path file =
        kn330::portConfigPath(QFile::encodeName(window_.programDir()).toStdString());
    if (const auto record = kn330::readPortRecord(file)) {
        // The record is applied over the buttons as they stand: {0,0,1,0} leaves only COM3 checked
        // and the port becomes 3, while all zeros unchecks every button and the port keeps its
        // number.
        setSelection(kn330::applyPortRecord(*record, selection()));
        port_.setPort(kn330::selectedPort(selection(), port_.Port()));
    } else {
        // No config.dat: COM1, with the buttons left as they are.
        port_.setPort(1);
    }
}

void PortController::saveChoice() const
{
    kn330::writePortRecord(kn330::portConfigPath(kn330::localPath(window_.programDir())),
                           kn330::portRecordOf(selection()));
}

void PortController::choose()
{
    // A fallback of 0 marks "nothing checked": then no binding is stored and the port reopens on
    // its current COMn.
    const int port = kn330::selectedPort(selection(), 0);
    if (port > 0)
        bindChosenDevice(port);
    // The binding is written before the port closes, so the open() below resolves the newly bound
    // device.
    port_.setActive(false);
    if (port > 0)
        port_.setPort(port);
    open();
}

// --- the device behind the port -------------------------------------------------

kn330::ResolvedPort PortController::resolvedPort(int port) const
{
    // Preferences are opened afresh on each call, so a binding just written and synced is seen by
    // the next resolve.
    const auto preferences = kn330::openPreferences(window_.programDir());
    return kn330::resolvePort(port, QProcessEnvironment::systemEnvironment(),
                              kn330::readBindings(*preferences));
}

void PortController::open()
{
    // Set before trying, so a port that fails to open here is still reopened by devicesChanged
    // once its device appears.
    keepOpen_ = true;
    port_.setDevice(resolvedPort(port_.Port()).device);
    try {
        port_.setActive(true);
    } catch (const kn330::ECiaComPort& e) {
        // The reason is recorded before showState, so the status bar gives it; the exception still
        // reaches the caller.
        problem_ = kn330::portProblemOf(e);
        refusal_ = e.speedRefusal();
        showState();
        throw;
    }
}

void PortController::closeOnPurpose()
{
    port_.setActive(false);
    // Cleared after the close, so devicesChanged never reopens the port until open() runs again.
    keepOpen_ = false;
}

void PortController::bindChosenDevice(int port)
{
    const kn330::ResolvedPort current = resolvedPort(port);
    const std::string chosen = deviceBox_.chosenDevice();
    // Nothing is stored when the environment names the device, since it overrides any binding,
    // when nothing is picked, or when the pick is the device already in use.
    if (current.source == kn330::BindingSource::Environment || chosen.empty() ||
        chosen == current.device)
        return;
    const auto preferences = kn330::openPreferences(window_.programDir());
    kn330::writeBinding(*preferences, port, chosen);
    preferences->sync();
    showTooltips();
}

void PortController::fillDeviceBox(bool keepChoice)
{
    // The list follows the checked button, or the port in use when none is checked.
    const int port = kn330::selectedPort(selection(), port_.Port());
    deviceBox_.setDevices(kn330::listSerialDevices(deviceRoot_), resolvedPort(port), keepChoice);
}

void PortController::showTooltips()
{
    // "COM1" means nothing on Linux by itself: name the device.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setToolTip(QStringLiteral("%1: %2").arg(
            qs(kn330::texts::kPortCaptions[i]),
            QString::fromStdString(resolvedPort(static_cast<int>(i) + 1).device)));
}

// --- the port's state -------------------------------------------------------------

void PortController::showState()
{
    QLabel* panel = window_.portStatePanel();
    const std::string name = kn330::comPortName(port_.Port());
    const auto& lines = port_.ModemLineWarning();
    panel->setText(kn330::portStateText(name, port_.Active(), problem_, lines));
    // The panel is short: its tooltip names the device and says the rest.
    QString tip = QStringLiteral("%1: %2").arg(QString::fromStdString(name),
                                               QFile::decodeName(port_.DevicePath().c_str()));
    // Modem-line warnings are added only while open; the speed reason only while closed after a
    // refused speed.
    if (port_.Active() && lines.any())
        tip += QLatin1Char('\n') + kn330::modemLineWarningText(lines);
    else if (!port_.Active() && problem_ == kn330::PortProblem::WrongSpeed && refusal_)
        tip += QLatin1Char('\n') + kn330::speedRefusalText(*refusal_);
    panel->setToolTip(tip);
}

void PortController::activeChanged(bool open)
{
    // A successful open clears the last failure.
    if (open) {
        keepOpen_ = true;
        problem_.reset();
        refusal_.reset();
    } else {
        std::error_code ec;
        // exists with an error_code does not throw; an error counts as absent and marks the device
        // Missing.
        if (!std::filesystem::exists(port_.DevicePath(), ec))
            problem_ = kn330::PortProblem::Missing;
    }
    showState();
}

void PortController::devicesChanged()
{
    // true: the installer's pick or typed path survives the rebuilt list.
    fillDeviceBox(true);
    std::error_code ec;
    const bool present = std::filesystem::exists(port_.DevicePath(), ec);
    if (port_.Active() && !present) {
        // Unplugged: closed as after a lost line (what was received is
        // handed over first); the status bar says so.
        window_.guarded([this] { port_.setActive(false); });
    } else if (!port_.Active() && present && keepOpen_ &&
               window_.controlsEnabled()) {
        // Plugged back: reopened without a word; a refusal shows only in the
        // status bar. A run in progress (the window is disabled) opens the
        // port itself.
        try {
            // A failure here is only recorded for the status bar, not raised.
            port_.setActive(true);
        } catch (const kn330::ECiaComPort& e) {
            problem_ = kn330::portProblemOf(e);
            refusal_ = e.speedRefusal();
        }
    }
    showState();
}
