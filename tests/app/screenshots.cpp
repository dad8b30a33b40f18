// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// kn330_screenshots DIR: saves a picture of the main window with each of its
// panels (and with none), the access-code dialog and the about box into DIR,
// for checking the layout by eye. COM1 to COM4 are pseudo-terminals, so no
// serial device is touched.

#include "application.h"
#include "format.h"
#include "format_panel.h"
#include "journal_dialog.h"
#include "journal_entry.h"
#include "journal_store.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "port_device_box.h"
#include "pseudo_terminal.h"
#include "qt_text.h"
#include "series_controller.h"
#include "series_dialog.h"
#include "test.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    kn330::testing::PseudoTerminals ports;
    Kn330Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir programDir;
    QTemporaryDir noDevices; // the machine's own devices stay out of the pictures
    qputenv("KN330_DEVICE_ROOT", QFile::encodeName(noDevices.path()));
    TForm1 form(programDir.path());
    form.show();
    QCoreApplication::processEvents();

    auto save = [&](QWidget* panel, const QString& name) {
        form.showOnlyPanel(panel);
        QCoreApplication::processEvents();
        const QString file = out.filePath(name + ".png");
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(file));
    };
    save(nullptr, "window");
    for (const kn330::FormatDef* f : kn330::allFormats())
        save(form.formatPanel(f->suffix), "panel-" + kn330::qs(f->suffix));
    save(form.frequencyPanel(), "panel-frequency");
    // The port panel as an installer with a USB adapter on COM1 sees it: a
    // made-up list, so the pictures do not depend on the machine.
    const kn330::SerialDeviceInfo uart{"/dev/ttyS0", {}, std::nullopt};
    const kn330::SerialDeviceInfo ftdi{
        "/dev/ttyUSB0",
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
        kn330::UsbIdentity{"FTDI", "FT232R USB UART", "A50285BI", "0403", "6001"}};
    kn330::PortDeviceBox* box = form.portDeviceBox();
    box->setDevices({uart, ftdi}, {1, "COM1", ftdi.stableName(), kn330::BindingSource::Stored},
                    false);
    save(form.portPanel(), "panel-port");
    box->setCurrentIndex(box->count() - 1); // "Inny…", a path being typed
    box->setEditText("/dev/ttyACM0");
    save(form.portPanel(), "panel-port-other");
    // An adapter that cannot run at 150 baud: listed, marked, and chosen.
    kn330::SerialDeviceInfo cp2102{
        "/dev/ttyUSB1",
        {"/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_Controller_0001-if00-port0"},
        kn330::UsbIdentity{"Silicon Labs", "CP2102 USB to UART Bridge Controller", "0001", "10c4",
                           "ea60"}};
    cp2102.driver = "cp210x";
    box->setDevices({uart, ftdi, cp2102},
                    {1, "COM1", cp2102.stableName(), kn330::BindingSource::Stored}, false);
    save(form.portPanel(), "panel-port-slow-adapter");
    // The adapter bound to COM1 unplugged: named as its by-id link reads.
    box->setDevices({uart},
                    {1, "COM1", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                     kn330::BindingSource::Stored},
                    false);
    save(form.portPanel(), "panel-port-unplugged");

    // The access-code dialog as a run shows it, over the window; then with
    // two characters typed and "OK" pressed, showing its hint.
    {
        TForm2 dialog(&form);
        dialog.show();
        QCoreApplication::processEvents();
        const auto saveDialog = [&](const char* name) {
            const QString file = out.filePath(QString::fromLatin1(name));
            if (!dialog.grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                std::exit(1);
            }
            std::printf("%s\n", qPrintable(file));
        };
        saveDialog("access-code.png");
        dialog.MaskEdit1->setFocus();
        const auto key = [&](int code, const QString& text = {}) {
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
            QCoreApplication::sendEvent(dialog.MaskEdit1, &press);
        };
        dialog.MaskEdit1->setCursorPosition(4);
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Backspace);
        key(Qt::Key_A, QStringLiteral("a"));
        key(Qt::Key_B, QStringLiteral("b"));
        dialog.Button1->click();
        QCoreApplication::processEvents();
        saveDialog("access-code-short.png");
    }

    // A series: its dialog over the LARS octal panel, and the window
    // between units after the first of twenty.
    const auto saveDialog = [&](QWidget& dialog, const QString& name) {
        dialog.show();
        QCoreApplication::processEvents();
        const QString file = out.filePath(name + ".png");
        if (!dialog.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(file));
        dialog.hide();
    };
    form.showOnlyPanel(form.formatPanel("okt"));
    {
        SeriesDialog dialog(kn330::larsOkt(), QStringLiteral("006"), false, &form);
        dialog.countBox()->setValue(20);
        saveDialog(dialog, "series");
        SeriesStepDialog step(&form);
        step.present(QStringLiteral("006: Parametry pracy KN330 zaprogramowane poprawnie !!!\n\n"
                                    "Podłącz nadajnik 007 i naciśnij Programuj"),
                     false);
        form.setStatusText(QStringLiteral("Seria: 1 z 20, następny 007"));
        saveDialog(step, "series-step");
        step.present(QStringLiteral("007: Wystapił błąd w trakcie programowania !!!\n\n"
                                    "Nadajnik 007 nie został zaprogramowany."),
                     true);
        saveDialog(step, "series-failed");
        form.setStatusText(QString());
    }

    // The programming journal with two runs, the newer selected.
    {
        QTemporaryDir journalDir;
        const QString path = journalDir.filePath("journal.sqlite");
        const std::pair<const char*, const char*> runs[] = {{"017", "programmed"},
                                                            {"021", "no-communication"}};
        for (const auto& [number, outcome] : runs) {
            kn330::journal::Entry entry;
            entry.started = entry.ended = QDateTime(QDate(2026, 5, 4), QTime(9, 30), Qt::UTC);
            entry.program = QStringLiteral("kn330");
            entry.port = QStringLiteral("COM1");
            entry.device = QStringLiteral("/dev/ttyUSB0");
            entry.format = QStringLiteral("okt");
            kn330::PanelState state(kn330::larsOkt());
            state.setText("Nr_nad_okt", number);
            entry.fields = kn330::journal::fieldsOf(state);
            entry.outcome = QString::fromLatin1(outcome);
            kn330::journal::appendEntry(path, entry);
        }
        JournalDialog dialog(path, &form);
        saveDialog(dialog, "journal");
    }

    // The about box: taken while it is up, then answered.
    form.showOnlyPanel(nullptr);
    QTimer::singleShot(200, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            const QString file = out.filePath("about.png");
            box->grab().save(file);
            std::printf("%s\n", qPrintable(file));
            box->close();
        }
    });
    form.Informacje1Click();
    return 0;
}
