// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330ctl: the transmitter's settings and programming run from a terminal,
// with the same core and run logic as the kn330 window.

#include "cli_error.h"
#include "command_line.h"
#include "commands.h"
#include "kn330_version.h"
#include "terminal_text.h"

#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Qt's own warnings go to standard error as well: with the prefix, like
// every other line there.
void qtMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    kn330::cli::writeMessage(std::cerr, message.toStdString());
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace kn330::cli;
    qInstallMessageHandler(qtMessage);
    // The serial component raises its events through Qt's event loop.
    QCoreApplication app(argc, argv);
    try {
        // argv as given, not QCoreApplication::arguments(): those are text,
        // and a file name that is no UTF-8 would come back as another name.
        const Invocation invocation = parseCommandLine(std::vector<std::string>(argv, argv + argc));
        if (invocation.help) {
            std::cout << usageText();
            return toInt(ExitCode::Ok);
        }
        if (invocation.version) {
            std::cout << kn330::versionText("kn330ctl");
            return toInt(ExitCode::Ok);
        }
        const ExitCode code = runCommand(invocation, std::cout, std::cerr);
        std::cout.flush();
        return toInt(code);
    } catch (const CliError& e) {
        // Messages quote file names and file contents: escaped like "show".
        writeMessage(std::cerr, e.what());
        return toInt(e.code());
    } catch (const std::exception& e) {
        writeMessage(std::cerr, std::string("internal error: ") + e.what());
        return toInt(ExitCode::Internal);
    }
}
