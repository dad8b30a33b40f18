// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330ctl: the transmitter's settings and programming run from a terminal,
// with the same core and run logic as the kn330 window.

#include "cli_error.h"
#include "cli_text.h"
#include "command_line.h"
#include "commands.h"
#include "kn330_version.h"
#include "standard_output.h"
#include "terminal_text.h"
#include "ui_translations.h"

#include <QCoreApplication>

#include <iostream>
#include <sstream>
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
    // Before anything opens a file that could take a closed stream's number.
    prepareStandardStreams();
    qInstallMessageHandler(qtMessage);
    // The serial component raises its events through Qt's event loop.
    QCoreApplication app(argc, argv);
    // Polish under a Polish locale, English otherwise (C included).
    kn330::installCommandLineTexts(app, kn330::commandLineLanguage(kn330::processEnv));
    // The answer, written once the command is done (or as it grows, if it
    // is long), so that its writes and the close of standard output can be
    // checked (standard_output.h).
    StandardOutputBuffer answer;
    std::ostream out(&answer);
    ExitCode code = ExitCode::Ok;
    bool runEnded = false;
    try {
        // argv as given, not QCoreApplication::arguments(): those are text,
        // and a file name that is no UTF-8 would come back as another name.
        const Invocation invocation = parseCommandLine(std::vector<std::string>(argv, argv + argc));
        if (invocation.help) {
            out << usageText();
        } else if (invocation.version) {
            out << kn330::versionText("kn330ctl");
        } else {
            code = runCommand(invocation, out, std::cerr);
            runEnded = invocation.command == "program" || invocation.command == "frequency";
        }
    } catch (const CliError& e) {
        // Messages quote file names and file contents: escaped like "show".
        writeMessage(std::cerr, e.what());
        code = e.code();
    } catch (const std::exception& e) {
        writeMessage(std::cerr, filled(CliText::tr("internal error: %1"), {e.what()}));
        code = ExitCode::Internal;
    }
    return toInt(afterOutput(code, answer.finish(), runEnded, std::cerr));
}
