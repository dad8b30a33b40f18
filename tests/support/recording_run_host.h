// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// The installer as a run against a pseudo-terminal needs one: the access code
// typed at once, every message kept for the test's verdict, and the run's
// waits real (Qt's events handled while they last, as in the window).

#include <string>
#include <string_view>

#include <QStringList>

#include "event_run_host.h"

namespace kn330::testing {

class RecordingRunHost : public EventWaitRunHost {
public:
    QStringList messages;
    std::string code = "XXXX";

    std::string AskAccessCode() override { return code; }
    void ShowMessage(std::string_view text) override
    {
        messages << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    void SetStatus(std::string_view) override {}
    void SetWindowEnabled(bool) override {}
};

} // namespace kn330::testing
