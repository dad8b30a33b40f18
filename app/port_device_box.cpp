// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "port_device_box.h"

#include "com_port_link.h"
#include "escaped_text.h"

#include "port_names.h"
#include "port_texts.h"
#include "qt_text.h"
#include "ui_translations.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <filesystem>

namespace kn330 {

namespace {

constexpr int kDeviceRole = Qt::UserRole;    // the device to bind
constexpr int kOtherRole = Qt::UserRole + 1; // "Inny…"
constexpr int kNameRole = Qt::UserRole + 2;  // an entry's name before its note
constexpr int kNoteRole = Qt::UserRole + 3;  // the note that must show whole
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
        const QString note = kn330::translated(texts::kDeviceFromEnvironmentNote)
                                 .arg(fromStd(comEnvironmentVariable(current.number)));
        addNotedItem(fromStd(current.device), note, fromStd(current.device),
                     fromStd(current.device) + note, 0);
        setCurrentIndex(0);
        setEnabled(false);
        setToolTip(itemData(0, Qt::ToolTipRole).toString());
        return;
    }
    setEnabled(true);
    int selected = -1;
    int currentAt = -1;
    int capableAt = -1;
    int capable = 0; // adapters that can run the line
    for (const SerialDeviceInfo& d : devices) {
        addItem(labelOf(d), fromStd(d.stableName()));
        const int at = count() - 1;
        setItemData(at, tooltipOf(d), Qt::ToolTipRole);
        if (d.isNamedBy(current.device))
            currentAt = at;
        if (!picked.empty() && d.isNamedBy(picked))
            selected = at;
        if (d.verdict(kTransmitterBaudrate) != DriverVerdict::TooSlow) {
            ++capable;
            capableAt = at;
        }
    }
    if (currentAt < 0) {
        // The device in use is not among those present (not plugged in, or
        // /dev/ttyS<n-1> without a UART behind it): listed all the same.
        const QString device = fromStd(current.device);
        if (exists(current.device)) {
            insertItem(0, device, device);
        } else {
            // An unplugged adapter by what it is, not by its by-id link.
            const QString shownPath = fromStd(escapeForTerminal(current.device));
            const auto label = byIdLabel(current.device);
            const QString name = label ? fromStd(*label) : shownPath;
            const QString note = kn330::translated(texts::kDeviceMissingNote);
            addNotedItem(name, note, device,
                         label ? name + QStringLiteral(" – ") + shownPath + note : name + note, 0);
        }
        currentAt = 0;
        for (int* at : {&selected, &capableAt})
            if (*at >= 0)
                ++*at;
    }
    addItem(kn330::translated(texts::kOtherDevice));
    setItemData(count() - 1, true, kOtherRole);
    // Nothing bound: the one adapter that can do the job is the likely one.
    const int automatic =
        current.source == BindingSource::Default && capable == 1 ? capableAt : currentAt;
    setCurrentIndex(typing ? count() - 1 : selected >= 0 ? selected : automatic);
    choiceChanged();
    if (typing)
        setEditText(typed);
}

void PortDeviceBox::addNotedItem(const QString& name, const QString& note, const QString& device,
                                 const QString& tooltip, int at)
{
    insertItem(at, name + note, device);
    setItemData(at, name, kNameRole);
    setItemData(at, note, kNoteRole);
    setItemData(at, tooltip, Qt::ToolTipRole);
    fitNotedItems();
}

void PortDeviceBox::fitNotedItems()
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws the closed box's text a pixel in from each side of
    // its field.
    const int room =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .width() -
        2;
    const QFontMetrics metrics = fontMetrics();
    for (int i = 0; i < count(); ++i) {
        const QString note = itemData(i, kNoteRole).toString();
        if (note.isEmpty())
            continue;
        // Cut at its end: the maker and product, first in the name, stay.
        const QString name = itemData(i, kNameRole).toString();
        QString text;
        int nameRoom = room - metrics.horizontalAdvance(note);
        do { // measured whole, as the pair may take a pixel more than its parts
            text = metrics.elidedText(name, Qt::ElideRight, nameRoom) + note;
            nameRoom -= 2;
        } while (metrics.horizontalAdvance(text) > room && nameRoom > 0);
        setItemText(i, text);
    }
}

void PortDeviceBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    fitNotedItems();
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
