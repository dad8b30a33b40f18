// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// A port the system refuses to open for this user (EACCES: not in the
// device's group, "dialout" on Debian) gets a hint under the component's
// message, naming that group; a missing, busy or non-serial device gets its
// reason there; any other failure shows the message alone, word for word.

#include "application.h"
#include "modal_answerer.h"
#include "port_failure_message.h"
#include "pseudo_terminal.h"
#include "test.h"

#include "cia_types.h"
#include "port_names.h"
#include "uCiaComport.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace kn330;
using kn330::testing::ModalAnswerer;
using kn330::testing::PseudoTerminals;

namespace {

const QString kMessage = QString::fromUtf8("Nie można otworzyć portu 'COM2'");

// Makes a device refuse this process for the object's life: a non-root
// owner loses its permissions on the device; root, which no permission
// stops, takes the identity of an unprivileged user instead.
class RefusedAccess {
public:
    explicit RefusedAccess(const std::string& device) : device_(device)
    {
        if (::geteuid() == 0) {
            active_ = ::seteuid(kNobody) == 0;
            asNobody_ = active_;
        } else {
            struct stat st {};
            active_ = ::stat(device.c_str(), &st) == 0 && ::chmod(device.c_str(), 0) == 0;
            mode_ = st.st_mode & 07777;
        }
    }
    ~RefusedAccess()
    {
        if (asNobody_)
            (void)::seteuid(0);
        else if (active_)
            ::chmod(device_.c_str(), mode_);
    }
    RefusedAccess(const RefusedAccess&) = delete;
    RefusedAccess& operator=(const RefusedAccess&) = delete;
    bool active() const { return active_; }

private:
    static constexpr uid_t kNobody = 65534;
    std::string device_;
    bool active_ = false;
    bool asNobody_ = false;
    mode_t mode_ = 0;
};

} // namespace

class PortPermissionHintTest : public QObject {
    Q_OBJECT

private slots:
    void hintOnlyForRefusedAccess_data();
    void hintOnlyForRefusedAccess();
    void hintNamesTheDevicesGroup();
    void failedOpenKeepsMessageAndErrno_data();
    void failedOpenKeepsMessageAndErrno();
    void windowShowsHintForRefusedDevice();
};

void PortPermissionHintTest::hintOnlyForRefusedAccess_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QStringList>("reason"); // parts of the text under the message; none: no text
    // No such device: the group cannot be read off it, and Debian's is named.
    const QStringList hint = {"/nonexistent/ttyUSB0", "sudo usermod -aG dialout $USER",
                              "KN330_COM1=/dev/ttyUSB0", "/dev/serial/by-id/"};
    QTest::newRow("EACCES") << EACCES << hint;
    QTest::newRow("EPERM") << EPERM << hint;
    QTest::newRow("missing device")
        << ENOENT
        << QStringList{QString::fromUtf8("Urządzenie /nonexistent/ttyUSB0 nie jest podłączone.")};
    QTest::newRow("not a terminal")
        << ENOTTY
        << QStringList{QString::fromUtf8("/nonexistent/ttyUSB0 nie jest portem szeregowym.")};
    // Nobody holds the device (there is none): no program to name.
    QTest::newRow("in use") << EWOULDBLOCK
                            << QStringList{
                                   QString::fromUtf8("Port 'COM2' jest zajęty przez inny program")};
    QTest::newRow("EIO") << EIO << QStringList{};
    QTest::newRow("no errno") << 0 << QStringList{};
}

void PortPermissionHintTest::hintOnlyForRefusedAccess()
{
    QFETCH(int, error);
    QFETCH(QStringList, reason);
    const QString text = portFailureMessage(ECiaComPort(kMessage.toStdString(), error), "COM2",
                                            "/nonexistent/ttyUSB0");
    if (reason.isEmpty()) {
        QCOMPARE(text, kMessage);
        return;
    }
    // The component's message first, unchanged, then the reason below it.
    QVERIFY(text.startsWith(kMessage + "\n\n"));
    for (const QString& part : reason)
        QVERIFY2(text.contains(part), qPrintable(part));
}

// The group the hint names is the device's: a file stands for it here,
// with the group it got on creation. A device its group may not use is
// its owner's alone, and then no group is offered.
void PortPermissionHintTest::hintNamesTheDevicesGroup()
{
    QTemporaryFile device;
    QVERIFY(device.open());
    const std::string path = QFile::encodeName(device.fileName()).toStdString();
    struct stat st {};
    QCOMPARE(::stat(path.c_str(), &st), 0);
    const group* owner = ::getgrgid(st.st_gid);
    const QString name =
        owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(st.st_gid);
    const auto hintFor = [&](mode_t mode) {
        ::chmod(path.c_str(), mode);
        return portFailureMessage(ECiaComPort(kMessage.toStdString(), EACCES), "COM2", path);
    };
    const QString shared = hintFor(0660);
    QVERIFY2(shared.contains("sudo usermod -aG " + name + " $USER"), qPrintable(shared));
    const QString ownerOnly = hintFor(0620); // a terminal's mode: its group may only write
    QVERIFY2(!ownerOnly.contains("usermod"), qPrintable(ownerOnly));
    QVERIFY(ownerOnly.contains(QString::fromUtf8("tylko jego właściciel")));
    QVERIFY(ownerOnly.contains(device.fileName()));
}

void PortPermissionHintTest::failedOpenKeepsMessageAndErrno_data()
{
    QTest::addColumn<bool>("regularFile");
    QTest::addColumn<int>("error");
    QTest::newRow("missing device") << false << ENOENT;
    QTest::newRow("regular file") << true << ENOTTY;
}

void PortPermissionHintTest::failedOpenKeepsMessageAndErrno()
{
    QFETCH(bool, regularFile);
    QFETCH(int, error);
    QTemporaryFile file;
    QVERIFY(file.open());
    qputenv("KN330_COM2",
            regularFile ? QFile::encodeName(file.fileName())
                        : QByteArray("/nonexistent/kn330-com2"));
    TCiaComPort port;
    port.setPort(2);
    try {
        port.setActive(true);
        QFAIL("the port opened");
    } catch (const ECiaComPort& e) {
        QCOMPARE(QString::fromUtf8(e.what()), kMessage);
        QCOMPARE(e.systemError(), error);
    }
}

// The whole road: "Wybierz" on a device the user may not open shows the
// message with the hint naming that device.
void PortPermissionHintTest::windowShowsHintForRefusedDevice()
{
    PseudoTerminals ports;
    QTemporaryDir programDir;
    ModalAnswerer boxes;
    TForm1 form(programDir.path());
    form.show();
    QVERIFY(form.CiaComPort1().Active());

    const std::string device = comDevicePath(2);
    form.Opcje2Click();
    form.findChild<QRadioButton*>("RadioButton6")->click();
    {
        RefusedAccess refused(device);
        if (!refused.active())
            QSKIP("cannot take away the access to a pseudo-terminal here");
        form.findChild<QPushButton*>("Button13")->click();
    }
    QCOMPARE(boxes.messages.size(), 1);
    const QString text = boxes.messages.front();
    QVERIFY2(text.startsWith(kMessage + "\n\n"), qPrintable(text));
    QVERIFY(text.contains(QString::fromStdString(device)));
    QVERIFY(text.contains(QString::fromUtf8("Brak uprawnień do urządzenia ") +
                          QString::fromStdString(device)));
    QVERIFY(!form.CiaComPort1().Active());
    QVERIFY(form.controlsEnabled());
}

int main(int argc, char** argv)
{
    Kn330Application app(argc, argv);
    PortPermissionHintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_port_permission_hint.moc"
