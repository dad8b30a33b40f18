// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Files the window cannot read or write. A settings save that fails says so,
// names the file, and leaves an existing file exactly as it was; config.dat
// in a state that cannot be read or written neither stops the window from
// starting nor from closing.

#include "file_size_limit.h"
#include "modal_answerer.h"
#include "pty_transmitter.h"
#include "test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The marker for an unreadable file keeps a failed read from comparing equal to an empty expected
// file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// FullAfter50Bytes holds a 50-byte file size limit for the length of the save.
enum class Disk { Roomy, FullAfter50Bytes };

} // namespace

// init() and cleanup() give each test function its own temporary folder, transmitter and answerer.
class FileFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<kn330::testing::PtyTransmitter> transmitter_;
    std::unique_ptr<kn330::testing::ModalAnswerer> replier_;

    // The form's program folder is the temporary folder, so its config.dat and journal live there.
    std::unique_ptr<TForm1> makeForm()
    {
        auto form = std::make_unique<TForm1>(dir_->path());
        form->show();
        return form;
    }

private slots:
    // KN330_COM1 is set before any form exists, so each form's COM1 is this test's
    // pseudo-terminal.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        transmitter_ = std::make_unique<kn330::testing::PtyTransmitter>();
        qputenv("KN330_COM1", QFile::encodeName(transmitter_->devicePath()));
        replier_ = std::make_unique<kn330::testing::ModalAnswerer>();
    }
    // Teardown runs in reverse order of creation, and the folder goes last.
    void cleanup()
    {
        replier_.reset();
        transmitter_.reset();
        dir_.reset();
    }

    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void configDatUnusable_data();
    void configDatUnusable();
    void inexactNameIsRefused();
};

// Every row's save must fail: the write fails on /dev/full, the file is read-only, the size limit
// is hit, or the folder is missing.
void FileFaultsTest::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");   // relative to the test folder, or absolute
    QTest::addColumn<QByteArray>("old"); // the file before the save ("" = none)
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("disk");

    const QByteArray longOld = QByteArray(120, '\x07');
    QTest::newRow("full device") << "/dev/full" << QByteArray() << false << int(Disk::Roomy);
    QTest::newRow("read-only file") << "old.okt" << longOld << true << int(Disk::Roomy);
    QTest::newRow("disk full over an old file")
        << "old.okt" << QByteArray(30, '\x07') << false << int(Disk::FullAfter50Bytes);
    QTest::newRow("disk full for a new file")
        << "new.okt" << QByteArray() << false << int(Disk::FullAfter50Bytes);
    QTest::newRow("missing folder")
        << "missing/new.okt" << QByteArray() << false << int(Disk::Roomy);
}

void FileFaultsTest::failedSaveKeepsOldFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, old);
    QFETCH(bool, readOnly);
    QFETCH(int, disk);
    // An absolute name passes through unchanged, so "/dev/full" stays as it is. A relative name
    // such as "old.okt" is joined to the test folder.
    const QString path = QDir(dir_->path()).absoluteFilePath(name);
    if (!old.isEmpty())
        putFile(path, old);
    if (readOnly)
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // These permissions are taken after the chmod, so the read-only row expects the read-only bits
    // to survive.
    const auto permissions = QFile::permissions(path);
    // This listing is compared after the save, so any temporary file the save left beside the
    // target fails the test.
    const QStringList filesBefore = QDir(dir_->path()).entryList(QDir::Files | QDir::System);

    auto form = makeForm();
    form->chooseFormat("okt");
    const QString title = form->windowTitle();
    // Clearing the messages leaves only what the save itself reported.
    replier_->messages.clear();
    form->saveDialog("okt").setFileName(path);
    {
        std::optional<FileSizeLimit> limit;
        if (Disk(disk) == Disk::FullAfter50Bytes)
            limit.emplace(50);
        form->guarded([&] { form->Zapis_okt(); });
    }

    QCOMPARE(replier_->messages.size(), 1);
    QVERIFY2(replier_->messages[0].contains(path), qPrintable(replier_->messages[0]));
    QCOMPARE(form->windowTitle(), title);
    QVERIFY(form->controlsEnabled());
    // An old file must keep its bytes and permissions. Without an old file nothing may appear,
    // except /dev/full, which exists anyway.
    if (!old.isEmpty()) {
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QFile::permissions(path), permissions);
    } else if (path != "/dev/full") {
        QVERIFY(!QFile::exists(path));
    }
    // No half-written temporary file is left beside it.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::System), filesBefore);
}

void FileFaultsTest::configDatUnusable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link into a missing folder") << "dangling link";
    QTest::newRow("read-only file") << "read-only";
    QTest::newRow("unreadable file") << "unreadable";
    QTest::newRow("empty file") << "empty";
}

// Whatever stands at config.dat, the window starts, closes, and leaves it
// what it was.
void FileFaultsTest::configDatUnusable()
{
    QFETCH(QString, kind);
    // This is the path the form uses for its settings, in its program folder.
    const QString config = dir_->filePath("config.dat");
    if (kind == "folder") {
        QVERIFY(QDir(dir_->path()).mkdir("config.dat"));
    } else if (kind == "pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
    } else if (kind == "dangling link") {
        QVERIFY(QFile::link(dir_->filePath("missing/config.dat"), config));
    } else if (kind == "read-only") {
        putFile(config, QByteArray("\1\0\0\0", 4));
        QVERIFY(QFile::setPermissions(config, QFile::ReadOwner));
    } else if (kind == "unreadable") {
        putFile(config, QByteArray("\1\0\0\0", 4));
        // With no permission bits at all, the file can be neither read nor written.
        QVERIFY(QFile::setPermissions(config, {}));
    } else {
        putFile(config, QByteArray());
    }
    const QFileInfo before(config);

    auto form = makeForm();
    QVERIFY(form->isVisible());
    QVERIFY(replier_->messages.isEmpty());
    // close() must return true even when the settings cannot be stored.
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    // Destroying the form first means anything it does on the way out happens before the file is
    // checked again.
    form.reset();

    const QFileInfo after(config);
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.exists(), before.exists());
    QVERIFY(replier_->messages.isEmpty());
}

// Latin-1 names copied from another system (café, cafè) are no UTF-8: as
// text both read "caf\uFFFD.okt", which as bytes names a third file. The
// window refuses such a name instead of writing or reading another file.
void FileFaultsTest::inexactNameIsRefused()
{
    const QByteArray folder = QFile::encodeName(dir_->path());
    // Both names are raw bytes, and neither is valid UTF-8.
    const QByteArray acute = folder + "/caf\xe9.okt", grave = folder + "/caf\xe8.okt";
    const QByteArray old(96, '\x05');
    for (const QByteArray& name : {acute, grave}) {
        // The files are made with raw calls because a QString name could not name them exactly.
        // O_EXCL ensures each one is created fresh.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, old.constData(), old.size()), ssize_t(old.size()));
        ::close(fd);
    }
    // Decoding turns the invalid byte into the replacement character, so both names give the same
    // text.
    const QString asText = QFile::decodeName(acute);
    QVERIFY(asText.contains(QChar::ReplacementCharacter));

    // Each pass uses a fresh form, first saving and then opening, and each must be refused with
    // exactly one message.
    for (const bool save : {true, false}) {
        auto form = makeForm();
        form->chooseFormat("okt");
        const QString title = form->windowTitle();
        replier_->messages.clear();
        if (save) {
            form->saveDialog("okt").setFileName(asText);
            form->guarded([&] { form->Zapis_okt(); });
        } else {
            form->openDialog("okt").setFileName(asText);
            form->guarded([&] { form->Odczyt_okt(); });
        }
        QCOMPARE(replier_->messages.size(), 1);
        QVERIFY2(replier_->messages[0].contains("Nazwa pliku zawiera znaki"),
                 qPrintable(replier_->messages[0]));
        QCOMPARE(form->windowTitle(), title);
        // Encoding the text back gives a third name, and no file may appear there.
        QVERIFY(!QFile::exists(asText));
        for (const QByteArray& name : {acute, grave}) {
            // A 200-byte buffer holds more than the 96 bytes written, so a file that grew would
            // show up in the size after the resize.
            QByteArray now(200, '\0');
            const int fd = ::open(name.constData(), O_RDONLY);
            QVERIFY(fd >= 0);
            now.resize(::read(fd, now.data(), now.size()));
            ::close(fd);
            QCOMPARE(now, old);
        }
    }
}

QTEST_MAIN(FileFaultsTest)
#include "tst_file_faults.moc"
