// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "window_parts.h"

#include "fit_to_text.h"
#include "left_caption.h"
#include "messages.h"
#include "mnemonics.h"
#include "port_device_box.h"
#include "port_texts.h"
#include "qt_text.h"
#include "radio_group.h"
#include "texts.h"
#include "ui_translations.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace kn330 {

namespace {

// Geometry of the form, in its own pixels.
constexpr QSize kClientSize{571, 449};
constexpr QRect kPanel1{2, 0, 569, 449};
constexpr QRect kFrequencyPanelRect{48, 40, 473, 213};
constexpr QRect kPortPanelRect{48, 40, 473, 165};
constexpr QSize kButtonSize{75, 25};
constexpr int kStatusBarHeight = 21;
constexpr std::array<int, 3> kStatusPanelWidths = {400, 100, 50};

// Port panel: the radio buttons in COM order with their names and places.
struct PortButtonDef {
    const char* name;
    QPoint pos;
};
constexpr std::array<PortButtonDef, kPortCount> kPortButtons = {{
    {"RadioButton5", {62, 46}},
    {"RadioButton6", {162, 46}},
    {"RadioButton8", {264, 46}},
    {"RadioButton7", {358, 46}},
}};

// The device behind the selected COMn and the quick option under it, both
// choices taking effect on "Wybierz", between the radio buttons and the
// panel's buttons; these sit lower than the form drew them, to make room.
constexpr QPoint kDeviceLabelPos{62, 79};
constexpr QRect kDeviceBoxRect{140, 74, 317, 24};
constexpr QPoint kQuickOptionPos{140, 104};
constexpr int kPortButtonsTop = 130;

constexpr std::array<QPoint, 4> kFrequencyButtonPos = {QPoint(172, 36), QPoint(172, 64),
                                                       QPoint(172, 92), QPoint(172, 120)};

QLabel* addLabel(const char* name, std::string_view text, QPoint pos, QWidget* parent)
{
    auto* label = new QLabel(kn330::translated(text), parent);
    label->setObjectName(name);
    label->move(pos);
    return label;
}

QGroupBox* addPanel(const char* name, std::string_view caption, QRect rect, QWidget* parent)
{
    auto* panel = new QGroupBox(kn330::translated(caption), parent);
    panel->setObjectName(name);
    panel->setGeometry(rect);
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

QFrame* buildClientArea(QMainWindow& window)
{
    auto* client = new QWidget(&window);
    client->setObjectName("ClientArea");
    client->setFixedSize(kClientSize);
    window.setCentralWidget(client);
    auto* panel1 = new QFrame(client);
    panel1->setObjectName("Panel1");
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setGeometry(kPanel1);

    QLabel* label3 = addLabel("Label3", texts::kLabel3, {64, 56}, panel1);
    QFont bold = label3->font();
    bold.setBold(true);
    label3->setFont(bold);
    label3->adjustSize();
    addLabel("Label4", texts::kLabel4, {64, 90}, panel1)->adjustSize();
    return panel1;
}

QPushButton* boldButton(const QString& name, std::string_view caption, QPoint pos, QWidget* parent)
{
    auto* b = new QPushButton(withMnemonic(caption), parent);
    b->setObjectName(name);
    b->setGeometry(QRect(pos, kButtonSize));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    b->setAutoDefault(false);
    return b;
}

FrequencyPanelParts buildFrequencyPanel(QWidget* parent)
{
    FrequencyPanelParts parts;
    parts.panel = addPanel("GroupBox4", texts::kFrequencyPanelCaption, kFrequencyPanelRect, parent);
    for (std::size_t i = 0; i < kFrequencyButtonPos.size(); ++i) {
        auto* r = new LeftCaptionRadioButton(kn330::translated(texts::kFrequencyCaptions[i]), parts.panel);
        r->setObjectName(qs(kFrequencyButtonNames[i]));
        r->move(kFrequencyButtonPos[i]);
        r->adjustSize();
        r->setChecked(i == 0);
        parts.buttons[i] = r;
    }
    keepTabStopOnSelected({parts.buttons.begin(), parts.buttons.end()});
    parts.set = boldButton("Button7", texts::kSetCaption, {116, 164}, parts.panel);
    parts.cancel = boldButton("Button8", texts::kCancelCaption, {288, 164}, parts.panel);
    // "Ustaw" is the window's default button while this panel is shown (the
    // window's keys, window_keys.h). Marked as default too, so that screen
    // readers say so.
    parts.set->setDefault(true);
    fitToText(parts.panel);
    return parts;
}

PortPanelParts buildPortPanel(QWidget* parent)
{
    PortPanelParts parts;
    parts.panel = addPanel("GroupBox7", texts::kPortPanelCaption, kPortPanelRect, parent);
    for (std::size_t i = 0; i < kPortButtons.size(); ++i) {
        auto* r = new LeftCaptionRadioButton(qs(texts::kPortCaptions[i]), parts.panel);
        r->setObjectName(kPortButtons[i].name);
        r->move(kPortButtons[i].pos);
        r->adjustSize();
        parts.buttons[i] = r;
    }
    parts.buttons[0]->setChecked(true);
    keepTabStopOnSelected({parts.buttons.begin(), parts.buttons.end()});
    QLabel* deviceLabel =
        addLabel("DeviceLabel", texts::kDeviceLabel, kDeviceLabelPos, parts.panel);
    deviceLabel->adjustSize();
    parts.deviceBox = new PortDeviceBox(parts.panel);
    parts.deviceBox->setObjectName("DeviceBox");
    parts.deviceBox->setGeometry(kDeviceBoxRect);
    deviceLabel->setBuddy(parts.deviceBox);
    // Alt+U: the list. Its "&" is a letter of the text only until the label
    // has its buddy, so sized after.
    deviceLabel->setText(withMnemonic(texts::kDeviceLabel));
    deviceLabel->adjustSize();
    // Made before the buttons: the Tab key reaches it right after the list.
    parts.quick = new QCheckBox(withMnemonic(texts::kQuickOptionCaption), parts.panel);
    parts.quick->setObjectName("CheckBoxQuick");
    parts.quick->move(kQuickOptionPos);
    parts.quick->adjustSize();
    parts.choose =
        boldButton("Button13", texts::kChooseCaption, {118, kPortButtonsTop}, parts.panel);
    parts.cancel =
        boldButton("Button14", texts::kCancelCaption, {288, kPortButtonsTop}, parts.panel);
    return parts;
}

std::array<QLabel*, 3> buildStatusPanels(QStatusBar& bar)
{
    bar.setObjectName("StatusBar1");
    bar.setSizeGripEnabled(false);
    bar.setFixedHeight(kStatusBarHeight);
    std::array<QLabel*, 3> panels{};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        auto* panel = new QLabel(&bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(kStatusPanelWidths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar.addWidget(panel);
        panels[i] = panel;
    }
    return panels;
}

} // namespace kn330
