// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_device_box.h"

#include "com_port_link.h"

#include "port_names.h"
#include "port_texts.h"
#include "qt_text.h"
#include "ui_translations.h"

#include <QLineEdit>

#include <filesystem>

namespace kn330 {

namespace {

constexpr int kDeviceRole = Qt::UserRole;    // the device to bind
constexpr int kOtherRole = Qt::UserRole + 1; // "Inny…"
constexpr int kShownLength = 28;             // characters the box is sized for

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

bool exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

PortDeviceBox::PortDeviceBox(QWidget* parent) : QComboBox(parent)
{
    // Long adapter names must not widen the panel: the box keeps its size and
    // each entry's whole text is its tooltip.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kShownLength);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        choiceChanged();
        if (otherChosen()) // picked by the user: ready for typing
            lineEdit()->setFocus();
    });
}

QString PortDeviceBox::labelOf(const SerialDeviceInfo& device)
{
    // The description is what the USB device says of itself: shown as
    // text, never interpreted (a combo box has no rich text).
    const std::string description = device.description();
    if (device.verdict(kTransmitterBaudrate) == DriverVerdict::TooSlow)
        // The chip's short name, so that the mark shows in the closed box,
        // whose width ends a long product string before it.
        return fromStd(device.chip()) + kn330::translated(texts::kDeviceTooSlowNote).arg(kTransmitterBaudrate) +
            QStringLiteral(" – ") + fromStd(device.path);
    return description.empty()
        ? fromStd(device.path)
        : fromStd(description) + QStringLiteral(" – ") + fromStd(device.path);
}

QString PortDeviceBox::tooltipOf(const SerialDeviceInfo& device)
{
    const std::string description = device.description();
    QString tip = description.empty() ? QString() : fromStd(description) + QStringLiteral(" – ");
    tip += fromStd(device.path);
    if (device.verdict(kTransmitterBaudrate) == DriverVerdict::TooSlow)
        tip += kn330::translated(texts::kDeviceTooSlowNote).arg(kTransmitterBaudrate);
    return tip;
}

void PortDeviceBox::setDevices(const std::vector<SerialDeviceInfo>& devices,
                               const ResolvedPort& current, bool keepChoice)
{
    const bool typing = keepChoice && otherChosen();
    const QString typed = typing ? currentText() : QString();
    const std::string picked = keepChoice && !typing ? chosenDevice() : std::string();

    const QSignalBlocker quiet(this);
    setEditable(false);
    clear();
    if (current.source == BindingSource::Environment) {
        // The environment overrides any choice made here; say so.
        addItem(fromStd(current.device) +
                    kn330::translated(texts::kDeviceFromEnvironmentNote)
                        .arg(fromStd(comEnvironmentVariable(current.number))),
                fromStd(current.device));
        setEnabled(false);
        setToolTip(itemText(0));
        return;
    }
    setEnabled(true);
    int selected = -1;
    int currentAt = -1;
    for (const SerialDeviceInfo& d : devices) {
        addItem(labelOf(d), fromStd(d.stableName()));
        setItemData(count() - 1, tooltipOf(d), Qt::ToolTipRole);
        if (d.isNamedBy(current.device))
            currentAt = count() - 1;
        if (!picked.empty() && d.isNamedBy(picked))
            selected = count() - 1;
    }
    if (currentAt < 0) {
        // The device in use is not among those present (not plugged in, or
        // /dev/ttyS<n-1> without a UART behind it): listed all the same.
        insertItem(0,
                   fromStd(current.device) +
                       (exists(current.device) ? QString() : kn330::translated(texts::kDeviceMissingNote)),
                   fromStd(current.device));
        currentAt = 0;
        if (selected >= 0)
            ++selected;
    }
    addItem(kn330::translated(texts::kOtherDevice));
    setItemData(count() - 1, true, kOtherRole);
    setCurrentIndex(typing ? count() - 1 : selected >= 0 ? selected : currentAt);
    choiceChanged();
    if (typing)
        setEditText(typed);
}

bool PortDeviceBox::otherChosen() const { return currentData(kOtherRole).toBool(); }

std::string PortDeviceBox::chosenDevice() const
{
    if (otherChosen())
        return currentText().trimmed().toStdString();
    return currentData(kDeviceRole).toString().toStdString();
}

void PortDeviceBox::choiceChanged()
{
    const bool other = otherChosen();
    setToolTip(other ? QString() : currentData(Qt::ToolTipRole).toString());
    if (other == isEditable())
        return;
    setEditable(other);
    if (other) {
        // A typed path is no entry of the list: nothing completes or adds it.
        setCompleter(nullptr);
        lineEdit()->setPlaceholderText(qs(texts::kOtherDevicePlaceholder));
        clearEditText();
    }
}

} // namespace kn330
