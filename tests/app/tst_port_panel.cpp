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
#include "port_names.h"
#include "port_texts.h"
#include "preferences.h"
#include "pseudo_terminal.h"
#include "pty_transmitter.h"
#include "qt_text.h"
#include "serial_device.h"
#include "test.h"
#include "uCiaComport.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <map>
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
    void oneAdapterThatCanRunTheLineIsPreselected_data();
    void oneAdapterThatCanRunTheLineIsPreselected();
    void openListFollowsThePlugAndKeepsTheChoice();
    void unpluggedBoundAdapterShowsByItsName();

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
    // Started on a path that is not there, so that no start opens
    // /dev/ttyS0; from then on nothing binds COM1 and no variable names it.
    std::unique_ptr<TForm1> startUnbound()
    {
        qputenv("KN330_COM1", "/nonexistent/kn330-com1");
        kn330::openPreferences(programDir_->path())->remove(QStringLiteral("ports/COM1"));
        auto form = start();
        qunsetenv("KN330_COM1");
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
    // What COM1 uses now, listed first.
    QCOMPARE(box->itemData(0).toString(), QString::fromUtf8(kUnplugged));
    QVERIFY(box->itemText(0).endsWith(qs(kn330::texts::kDeviceMissingNote)));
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

// With nothing bound to COMn, the one adapter present that can run the line
// is chosen when "Opcje" opens, so that "Wybierz" binds it; with more than
// one, or only one that cannot, COMn's default stays; a binding decides
// over any adapter.
void PortPanelTest::oneAdapterThatCanRunTheLineIsPreselected_data()
{
    QTest::addColumn<QStringList>("adapters"); // plugged in, ttyUSB0 first
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("chosen"); // of the adapters; -1 the default, -2 the binding
    // An FT232R goes no slower than 183 baud, a CP2102 no slower than 300.
    QTest::newRow("one that can") << QStringList{"ch340"} << false << 0;
    QTest::newRow("one that can, two that cannot")
        << QStringList{"ft232r", "cp2102", "pl2303"} << false << 2;
    QTest::newRow("two that can") << QStringList{"ch340", "pl2303"} << false << -1;
    QTest::newRow("one that cannot") << QStringList{"cp2102"} << false << -1;
    QTest::newRow("bound elsewhere") << QStringList{"ch340"} << true << -2;
}

void PortPanelTest::oneAdapterThatCanRunTheLineIsPreselected()
{
    QFETCH(QStringList, adapters);
    QFETCH(bool, bound);
    QFETCH(int, chosen);
    ModalAnswerer boxes;
    auto form = bound ? start() : startUnbound();
    const std::map<QString, kn330::testing::FakeAdapter (*)(const std::string&)> kinds = {
        {"ft232r", kn330::testing::ft232r},
        {"ch340", kn330::testing::ch340},
        {"pl2303", kn330::testing::pl2303},
        {"cp2102", kn330::testing::cp2102}};
    std::vector<FakeAdapter> plugged;
    std::vector<std::unique_ptr<kn330::testing::PseudoTerminal>> lines;
    for (const QString& kind : adapters) {
        plugged.push_back(kinds.at(kind)("ttyUSB" + std::to_string(plugged.size())));
        lines.push_back(std::make_unique<kn330::testing::PseudoTerminal>());
        tree_->plug(plugged.back(), lines.back()->device());
    }
    boxes.clear();

    form->Opcje2Click();
    const kn330::PortDeviceBox* box = form->portDeviceBox();
    const std::string expected = chosen >= 0 ? tree_->byIdPath(plugged[chosen])
        : chosen == -1                       ? kn330::defaultComDevice(1)
                                             : std::string(kUnplugged);
    QCOMPARE(box->chosenDevice(), expected);
    if (chosen < 0)
        return; // "Wybierz" would open the default or the unplugged device

    form->findChild<QPushButton*>("Button13")->click();
    QVERIFY(boxes.messages.isEmpty());
    QCOMPARE(binding(1), q(expected));
    QVERIFY(form->CiaComPort1().Active());
}

// Adapters plugged in and pulled out while "Opcje" is open: the list follows
// at once, and the adapter chosen in it stays chosen.
void PortPanelTest::openListFollowsThePlugAndKeepsTheChoice()
{
    ModalAnswerer boxes;
    auto form = startUnbound();
    boxes.clear();
    kn330::testing::PseudoTerminal first, second;
    const FakeAdapter pl2303 = kn330::testing::pl2303("ttyUSB0");
    const FakeAdapter ch340 = kn330::testing::ch340("ttyUSB1");
    const auto listed = [&](const FakeAdapter& a) {
        return indexOf(form->portDeviceBox(), q(tree_->devicePath(a))) >= 0;
    };
    tree_->plug(pl2303, first.device());
    form->Opcje2Click();
    kn330::PortDeviceBox* box = form->portDeviceBox();
    QCOMPARE(box->chosenDevice(), tree_->byIdPath(pl2303));

    // A second adapter: listed, and the first, chosen before it came, stays.
    tree_->plug(ch340, second.device());
    QVERIFY(QTest::qWaitFor([&] { return listed(ch340); }, kWaitMs));
    QCOMPARE(box->chosenDevice(), tree_->byIdPath(pl2303));

    // The installer takes the second and pulls the first out. The kernel
    // takes its node away first and its sysfs entry a moment later: gone
    // from the list with the node.
    box->setCurrentIndex(indexOf(box, q(tree_->devicePath(ch340))));
    std::filesystem::remove(tree_->dev() / pl2303.tty);
    QVERIFY(QTest::qWaitFor([&] { return !listed(pl2303); }, kWaitMs));
    QCOMPARE(box->chosenDevice(), tree_->byIdPath(ch340));
    tree_->unplug(pl2303);

    // Back in: listed again, the choice still the second.
    tree_->plug(pl2303, first.device());
    QVERIFY(QTest::qWaitFor([&] { return listed(pl2303); }, kWaitMs));
    QCOMPARE(box->chosenDevice(), tree_->byIdPath(ch340));
    QVERIFY(form->portPanel()->isVisible());

    // The chosen adapter pulled out: the one left that can run the line
    // takes its place, as when the panel opens.
    tree_->unplug(ch340);
    QVERIFY(QTest::qWaitFor([&] { return !listed(ch340); }, kWaitMs));
    QCOMPARE(box->chosenDevice(), tree_->byIdPath(pl2303));
    QVERIFY(boxes.messages.isEmpty());
}

// The adapter bound to COM1 is not plugged in: "Opcje" names it as its
// by-id name reads, not by the link's path, and "(brak urządzenia)" shows
// whole in the closed box however long the name.
void PortPanelTest::unpluggedBoundAdapterShowsByItsName()
{
    ModalAnswerer boxes;
    const FakeAdapter cp2102 = kn330::testing::cp2102("ttyUSB0");
    kn330::openPreferences(programDir_->path())->setValue("ports/COM1", q(tree_->byIdPath(cp2102)));
    auto form = start();
    boxes.clear();
    form->Opcje2Click();
    kn330::PortDeviceBox* box = form->portDeviceBox();
    QCOMPARE(box->chosenDevice(), tree_->byIdPath(cp2102)); // still what COM1 is bound to
    const QString note = qs(kn330::texts::kDeviceMissingNote);
    const QString shown = box->currentText();
    QVERIFY2(shown.startsWith("Silicon Labs CP2102") && shown.endsWith(note), qPrintable(shown));
    QVERIFY2(!shown.contains("by-id") && !shown.contains('_'), qPrintable(shown));
    QStyleOptionComboBox option;
    option.initFrom(box);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    QVERIFY2(box->fontMetrics().horizontalAdvance(shown) <= field.width() - 2, qPrintable(shown));
    // The tooltip says it all, the link included.
    QCOMPARE(box->itemData(box->currentIndex(), Qt::ToolTipRole).toString(),
             "Silicon Labs CP2102 USB to UART Bridge Controller 0001 – " +
                 q(tree_->byIdPath(cp2102)) + note);

    // Plugged in: listed by what it says of itself, and still the one chosen.
    kn330::testing::PseudoTerminal line;
    tree_->plug(cp2102, line.device());
    QVERIFY(QTest::qWaitFor(
        [&] { return box->currentText().endsWith(q(tree_->devicePath(cp2102))); }, kWaitMs));
    QCOMPARE(box->chosenDevice(), tree_->byIdPath(cp2102));
    QCOMPARE(box->count(), 2); // the adapter and "Inny…"
}

int main(int argc, char** argv)
{
    Kn330Application app(argc, argv);
    PortPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_port_panel.moc"
