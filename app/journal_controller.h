// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The main window's side of the programming journal: the dialog behind
// "Dziennik programowania…" and its "Załaduj do panelu". The runs write
// their entries themselves (run_controller.h).

#include "frequency.h"

#include <array>

class QRadioButton;
class TForm1;

namespace kn330::journal {
struct Entry;
}

class JournalController {
public:
    // `frequencyButtons` are the frequency panel's A..D, filled in by the
    // time the journal is first shown; the window and its buttons outlive
    // the controller.
    JournalController(TForm1& window,
                      const std::array<QRadioButton*, kn330::kFrequencyCount>& frequencyButtons);

    // The journal's dialog, modal; "Załaduj do panelu" in it runs
    // loadEntry as a handler of the window.
    void show();
    // The entry's values into its panel, as a settings file's load puts
    // them (the change checks run, with their messages), and the panel
    // shown; a frequency entry checks its frequency. A panel holding
    // unsaved edits asks first; false when the installer cancelled there.
    bool loadEntry(const kn330::journal::Entry& entry);

private:
    TForm1& window_;
    const std::array<QRadioButton*, kn330::kFrequencyCount>& frequencyButtons_;
};
