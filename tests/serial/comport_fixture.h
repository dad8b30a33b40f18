// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// Shared pieces of the component tests: the settings the main window gives
// CiaComPort1, and a recorder for the data-available event.

#include <string>
#include <vector>

#include <QtTest>

#include "uCiaComport.h"

// CiaComPort1 as the main window configures it.
inline void configureLikeCiaComPort1(kn330::TCiaComPort& port, int portNumber)
{
    port.setBaudrate(150);
    port.setByteSize(8);
    port.setLineEnd("\r");
    port.setParity(kn330::ptNone);
    port.setStopBits(kn330::sbOne);
    port.FlowCtrl().setRxRtsControl(kn330::rtsDisable);
    port.setRxTimeout(200);
    port.setPort(portNumber);
}

// Reads everything on offer at each OnDataAvailable, as the main window does.
struct Deliveries {
    std::vector<std::string> texts;

    void attach(kn330::TCiaComPort& port)
    {
        port.OnDataAvailable = [this](kn330::TCiaComPort* sender) {
            std::string s;
            sender->ReadStr(s);
            texts.push_back(s);
        };
    }
    std::string joined() const
    {
        std::string all;
        for (const auto& t : texts)
            all += t;
        return all;
    }
};

// Generous: the machine may be busy; only a hang should fail a wait.
inline constexpr int kWaitMs = 10000;
