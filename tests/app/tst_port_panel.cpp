// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The installer's road with a USB adapter, end to end on a made-up machine
// (KN330_DEVICE_ROOT: sysfs, /dev and by-id in a temporary folder) whose
// adapter is a pseudo-terminal with the simulated transmitter behind it:
// pick the adapter in "Opcje", program, restart, unplug and plug it back.
// KN330_COM1 is unset here, so the window's own binding decides.

#include "application.h"
#include "device_tree.h"
#include "format_panel.h"
#include "messages.h"
#include "modal_answerer.h"
#include "port_device_box.h"
#include "port_texts.h"
#include "preferences.h"
#include "pseudo_terminal.h"
#include "pty_transmitter.h"
#include "qt_text.h"
#include "serial_device.h"
#include "test.h"
#include "uCiaComport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kn330::qs;
using kn330::testing::DeviceTree;
using kn330::testing::FakeAdapter;
using kn330::testing::ModalAnswerer;
using kn330::testing::PtyTransmitter;

namespace {

const FakeAdapter kFtdi{"ttyUSB0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "FTDI",
                        "FT232R USB UART", "A50285BI"};
// Bound before the first start, so that no start ever opens /dev/ttyS0.
const char* kUnplugged = "/nonexistent/kn330-unplugged-adapter";
constexpr int kWaitMs = 10000;

QString q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

class PortPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void adapterChosenInThePanelProgramsAndFollowsThePlug();
    void typedPathAndTheEnvironmentsOverride();
    void adapterTooSlowForTheLineIsMarkedAndRefused();

private:
    QString binding(int port) const
    {
        return kn330::openPreferences(programDir_->path())
            ->value(QStringLiteral("ports/COM%1").arg(port))
            .toString();
    }
    std::unique_ptr<TForm1> start()
    {
        auto form = std::make_unique<TForm1>(programDir_->path());
        form->show();
        return form;
    }
    QString state(const TForm1& form) const { return form.portStateText(); }
    int indexOf(const QComboBox* box, const QString& text) const
    {
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).contains(text))
                return i;
        return -1;
    }

    std::unique_ptr<QTemporaryDir> machineDir_, programDir_;
    std::unique_ptr<DeviceTree> tree_;
};

void PortPanelTest::init()
{
    machineDir_ = std::make_unique<QTemporaryDir>();
    programDir_ = std::make_unique<QTemporaryDir>();
    tree_ = std::make_unique<DeviceTree>(machineDir_->path().toStdString());
    qputenv("KN330_DEVICE_ROOT", QFile::encodeName(machineDir_->path()));
    qunsetenv("KN330_COM1");
    kn330::openPreferences(programDir_->path())->setValue("ports/COM1", kUnplugged);
}

void PortPanelTest::cleanup()
{
    qputenv("KN330_COM1", "/nonexistent/kn330-com1");
    tree_.reset();
}

void PortPanelTest::adapterChosenInThePanelProgramsAndFollowsThePlug()
{
    PtyTransmitter transmitter;
    ModalAnswerer boxes;
    auto form = start();
    QCOMPARE(boxes.messages,
             QStringList{QString::fromUtf8("Nie można otworzyć portu 'COM1'\n\nUrządzenie ") +
                         kUnplugged + QString::fromUtf8(" nie jest podłączone.")});
    QCOMPARE(state(*form), QString::fromUtf8("COM1: odłączony"));
    boxes.clear();

    // Plugged in while the window runs: the open list follows.
    form->Opcje2Click();
    kn330::PortDeviceBox* box = form->portDeviceBox();
    QVERIFY(box->itemText(0).startsWith(kUnplugged)); // what COM1 uses now, listed first
    tree_->plug(kFtdi, transmitter.devicePath().toStdString());
    const QString label =
        QString::fromUtf8("FTDI FT232R USB UART (A50285BI) – ") + q(tree_->devicePath(kFtdi));
    QVERIFY(QTest::qWaitFor([&] { return indexOf(box, label) >= 0; }, kWaitMs));
    QVERIFY(!form->CiaComPort1().Active()); // its own device is still missing
    QCOMPARE(box->itemText(box->count() - 1), qs(kn330::texts::kOtherDevice));

    box->setCurrentIndex(indexOf(box, label));
    form->findChild<QPushButton*>("Button13")->click();
    QVERIFY(boxes.messages.isEmpty());
    QVERIFY(form->CiaComPort1().Active());
    QVERIFY(!form->portPanel()->isVisible());
    QCOMPARE(binding(1), q(tree_->byIdPath(kFtdi))); // the stable name, not ttyUSB0
    QCOMPARE(state(*form), QString::fromUtf8("COM1: otwarty"));
    QVERIFY(form->findChild<QRadioButton*>("RadioButton5")
                ->toolTip()
                .contains(q(tree_->byIdPath(kFtdi))));

    // It programs the transmitter.
    form->chooseFormat("okt");
    form->formatPanel("okt")->programButton()->click();
    QCOMPARE(boxes.messages, QStringList{qs(kn330::texts::kProgrammedOk)});
    boxes.clear();

    // Unplugged and plugged back while idle: closed, then reopened, without
    // a word; the status bar says which.
    tree_->unplug(kFtdi);
    QVERIFY(QTest::qWaitFor([&] { return !form->CiaComPort1().Active(); }, kWaitMs));
    QCOMPARE(state(*form), QString::fromUtf8("COM1: odłączony"));
    // "Programuj" meanwhile: the port chosen is right, the cable is out, and
    // the message says so under its advice; nothing reaches the line.
    const QByteArray before = transmitter.received;
    form->formatPanel("okt")->programButton()->click();
    QCOMPARE(boxes.messages,
             QStringList{qs(kn330::texts::kChoosePort) + QString::fromUtf8("\n\nUrządzenie ") +
                         q(tree_->byIdPath(kFtdi)) + QString::fromUtf8(" nie jest podłączone.")});
    QCOMPARE(transmitter.received, before);
    QVERIFY(form->controlsEnabled());
    boxes.clear();
    tree_->plug(kFtdi, transmitter.devicePath().toStdString());
    QVERIFY(QTest::qWaitFor([&] { return form->CiaComPort1().Active(); }, kWaitMs));
    QCOMPARE(state(*form), QString::fromUtf8("COM1: otwarty"));
    QVERIFY(boxes.messages.isEmpty());

    // Back while another program holds it: not opened, no message box, the
    // status bar says it is busy.
    tree_->unplug(kFtdi);
    QVERIFY(QTest::qWaitFor([&] { return !form->CiaComPort1().Active(); }, kWaitMs));
    const kn330::serial_device::OpenDevice other =
        kn330::serial_device::openExclusive(transmitter.devicePath().toLocal8Bit().constData());
    QVERIFY(other.fd >= 0);
    tree_->plug(kFtdi, transmitter.devicePath().toStdString());
    QVERIFY(QTest::qWaitFor([&] { return state(*form) == QString::fromUtf8("COM1: zajęty"); },
                            kWaitMs));
    QVERIFY(!form->CiaComPort1().Active());
    QVERIFY(boxes.messages.isEmpty());
    kn330::serial_device::closeDevice(other);

    // The next start uses the same adapter.
    form.reset();
    auto next = start();
    QVERIFY(boxes.messages.isEmpty());
    QVERIFY(next->CiaComPort1().Active());
    QCOMPARE(next->CiaComPort1().DevicePath(), tree_->byIdPath(kFtdi));
    next->Opcje2Click();
    QCOMPARE(next->portDeviceBox()->currentText(), label);
}

void PortPanelTest::typedPathAndTheEnvironmentsOverride()
{
    PtyTransmitter transmitter;
    ModalAnswerer boxes;
    auto form = start();
    boxes.clear();
    form->Opcje2Click();
    kn330::PortDeviceBox* box = form->portDeviceBox();

    // "Inny…" takes a typed path, bound as typed.
    box->setCurrentIndex(box->count() - 1);
    QVERIFY(box->isEditable());
    QVERIFY(box->currentText().isEmpty());
    QTest::keyClicks(box->lineEdit(), transmitter.devicePath());
    // An adapter plugged in meanwhile joins the list; the path being typed stays.
    kn330::testing::PseudoTerminal adapter;
    tree_->plug(kFtdi, adapter.device());
    QVERIFY(
        QTest::qWaitFor([&] { return indexOf(box, q(tree_->devicePath(kFtdi))) >= 0; }, kWaitMs));
    QVERIFY(box->otherChosen());
    QCOMPARE(box->currentText(), transmitter.devicePath());
    form->findChild<QPushButton*>("Button13")->click();
    QVERIFY(boxes.messages.isEmpty());
    QVERIFY(form->CiaComPort1().Active());
    QCOMPARE(binding(1), transmitter.devicePath());

    // A device held by another program: refused, and the message names
    // this program (it holds it) with its PID.
    form->Opcje2Click();
    form->findChild<QRadioButton*>("RadioButton6")->click(); // COM2: KN330_COM2 decides
    QVERIFY(!box->isEnabled());
    QVERIFY(box->currentText().contains("KN330_COM2"));
    form->findChild<QRadioButton*>("RadioButton5")->click();
    QVERIFY(box->isEnabled());
    QCOMPARE(box->currentData().toString(), transmitter.devicePath());

    kn330::TCiaComPort second;
    second.setPort(1);
    second.setDevice(transmitter.devicePath().toStdString());
    form->CiaComPort1().setActive(false);
    second.setActive(true);
    form->findChild<QPushButton*>("Button13")->click();
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY2(boxes.messages.front().startsWith(
                 QString::fromUtf8("Nie można otworzyć portu 'COM1'\n\nPort 'COM1' jest zajęty "
                                   "przez ")),
             qPrintable(boxes.messages.front()));
    QVERIFY2(boxes.messages.front().endsWith(QStringLiteral("(PID %1)").arg(getpid())),
             qPrintable(boxes.messages.front()));
    QCOMPARE(state(*form), QString::fromUtf8("COM1: zajęty"));
}

// A CP2102 cannot run at 150 baud: "Opcje" still lists it, marked; chosen,
// it is refused with the reason and nothing reaches the transmitter, also
// when a run tries it. A CH340 on the same line programs.
void PortPanelTest::adapterTooSlowForTheLineIsMarkedAndRefused()
{
    PtyTransmitter transmitter;
    ModalAnswerer boxes;
    auto form = start();
    boxes.clear();
    const FakeAdapter slow = kn330::testing::cp2102("ttyUSB0");
    tree_->plug(slow, transmitter.devicePath().toStdString());
    form->Opcje2Click();
    kn330::PortDeviceBox* box = form->portDeviceBox();
    const QString label = QString::fromUtf8("Silicon Labs CP2102 – nie obsługuje 150 bd – ") +
        q(tree_->devicePath(slow));
    QVERIFY(QTest::qWaitFor([&] { return indexOf(box, label) >= 0; }, kWaitMs));
    QCOMPARE(box->itemText(indexOf(box, label)), label);
    QCOMPARE(box->itemData(indexOf(box, label), Qt::ToolTipRole).toString(),
             QString::fromUtf8("Silicon Labs CP2102 USB to UART Bridge Controller (0001) – ") +
                 q(tree_->devicePath(slow)) + QString::fromUtf8(" – nie obsługuje 150 bd"));

    box->setCurrentIndex(indexOf(box, label));
    form->findChild<QPushButton*>("Button13")->click();
    QCOMPARE(boxes.messages,
             QStringList{QString::fromUtf8(
                 "Nie można otworzyć portu 'COM1'\n\n"
                 "Adapter Silicon Labs CP2102 (sterownik cp210x) nie obsługuje prędkości 150 "
                 "bodów (najmniej 300). Użyj adaptera z układem Prolific PL2303, WCH CH340 lub "
                 "portu szeregowego w komputerze.")});
    QVERIFY(!form->CiaComPort1().Active());
    QCOMPARE(state(*form), QString::fromUtf8("COM1: bez 150 bd"));
    boxes.clear();

    // A run on it: the window's own message with the reason under it, and
    // not a byte on the line.
    form->chooseFormat("okt");
    form->formatPanel("okt")->programButton()->click();
    QCOMPARE(boxes.messages,
             QStringList{qs(kn330::texts::kChoosePort) +
                         QString::fromUtf8(
                             "\n\nAdapter Silicon Labs CP2102 (sterownik cp210x) nie obsługuje "
                             "prędkości 150 bodów (najmniej 300). Użyj adaptera z układem "
                             "Prolific PL2303, WCH CH340 lub portu szeregowego w komputerze.")});
    QVERIFY(transmitter.received.isEmpty());
    boxes.clear();

    // The CH340 in its place programs.
    tree_->unplug(slow);
    const FakeAdapter good = kn330::testing::ch340("ttyUSB0");
    tree_->plug(good, transmitter.devicePath().toStdString());
    form->Opcje2Click();
    const QString goodLabel = QString::fromUtf8("USB Serial – ") + q(tree_->devicePath(good));
    QVERIFY(QTest::qWaitFor([&] { return indexOf(box, goodLabel) >= 0; }, kWaitMs));
    QCOMPARE(box->itemText(indexOf(box, goodLabel)), goodLabel); // no mark
    box->setCurrentIndex(indexOf(box, goodLabel));
    form->findChild<QPushButton*>("Button13")->click();
    QVERIFY(boxes.messages.isEmpty());
    QVERIFY(form->CiaComPort1().Active());
    QCOMPARE(state(*form), QString::fromUtf8("COM1: otwarty"));
    form->formatPanel("okt")->programButton()->click();
    QCOMPARE(boxes.messages, QStringList{qs(kn330::texts::kProgrammedOk)});
}

int main(int argc, char** argv)
{
    Kn330Application app(argc, argv);
    PortPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_port_panel.moc"
