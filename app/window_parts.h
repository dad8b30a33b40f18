// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The main window's controls, built as the form was drawn: names, captions,
// places and sizes. Only building happens here; the window connects the
// parts to its handlers and controllers (test.h).

#include "frequency.h"
#include "port_config.h"

#include <QString>

#include <array>
#include <string_view>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMainWindow;
class QPoint;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QWidget;

namespace kn330 {

class PortDeviceBox;

// The client area of `window` and Panel1 on it, with the two captions the
// panels cover; returns Panel1, the parent of every panel.
QFrame* buildClientArea(QMainWindow& window);

// A push button as the form draws them: bold caption, the form's button
// size, and never a default button by focus alone.
QPushButton* boldButton(const QString& name, std::string_view caption, QPoint pos, QWidget* parent);

// "Częstotliwość" (GroupBox4): A..D with A checked, "Ustaw" (the panel's
// default button) and "Anuluj", grown to its texts.
struct FrequencyPanelParts {
    QGroupBox* panel = nullptr;
    std::array<QRadioButton*, kFrequencyCount> buttons{};
    QPushButton* set = nullptr;    // Button7
    QPushButton* cancel = nullptr; // Button8
};
FrequencyPanelParts buildFrequencyPanel(QWidget* parent);

// "Opcje" (GroupBox7): COM1..COM4 with COM1 checked, the device list,
// "Szybkie programowanie" under it, "Wybierz" and "Anuluj". Not yet grown
// to its texts: the device list is filled first (fitToText).
struct PortPanelParts {
    QGroupBox* panel = nullptr;
    std::array<QRadioButton*, kPortCount> buttons{};
    PortDeviceBox* deviceBox = nullptr;
    QCheckBox* quick = nullptr;    // CheckBoxQuick
    QPushButton* choose = nullptr; // Button13
    QPushButton* cancel = nullptr; // Button14
};
PortPanelParts buildPortPanel(QWidget* parent);

// The status bar's three panels: progress, the port's state, the run's time.
std::array<QLabel*, 3> buildStatusPanels(QStatusBar& bar);

} // namespace kn330
