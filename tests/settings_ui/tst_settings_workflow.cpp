// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// How an installer works with settings files day to day, through the real
// window: the dialogs open in the folder last used (also after a restart),
// the recent files beside "Załaduj", the question before a file is replaced,
// Ctrl+O/Ctrl+S/Ctrl+Q, and files dropped on the window.

#include "format_panel.h"
#include "mask_edit.h"
#include "preferences.h"
#include "settings_answers.h"
#include "settings_history.h"
#include "test.h"
#include "window_rig.h"

#include "format.h"
#include "record_codec.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <memory>

using namespace kn330;
using kn330::testing::ModalAnswers;

namespace {

const QString kMainCaption =
    QStringLiteral("QUORVA - Program ustawienia nadajnika radiowego KN330");

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// An LARS octal file whose transmitter number is `number` (three octal
// digits), otherwise what the panel shows at first.
QByteArray oktFile(const QByteArray& number)
{
    FormatPanel panel(larsOkt(), {});
    panel.setFieldText("Nr_nad_okt", QString::fromLatin1(number));
    const std::vector<std::uint8_t> record = saveRecord(panel.state());
    return QByteArray(reinterpret_cast<const char*>(record.data()),
                      static_cast<qsizetype>(record.size()));
}

} // namespace

class SettingsWorkflowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kn330::testing::WindowRig<ModalAnswers>> rig_;

    QString path(const QString& name) const { return rig_->path(name); }
    static QString documents() { return QDir::home().filePath("Documents"); }
    TForm1& form() const { return *rig_->form; }
    FormatPanel* panel(std::string_view suffix) const { return form().formatPanel(suffix); }
    QString oktNumber() const { return panel("okt")->edit("Nr_nad_okt")->Text(); }

    // A second window on the same program folder, as after a restart.
    void restart()
    {
        rig_->form.reset();
        rig_->open();
    }

    // Opens the panel's recent files with a click and hands the menu to
    // `choose` while it is open (it may click one of its items).
    void withRecentMenu(std::string_view suffix, const std::function<void(QMenu&)>& choose)
    {
        QToolButton* button = panel(suffix)->recentButton();
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            seen = true;
            choose(*menu);
            if (menu->isVisible())
                menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents(); // the check above runs while `seen` lives
        QVERIFY2(seen, "no menu opened");
    }

    // The menu's items, as the installer reads them.
    static QStringList texts(const QMenu& menu)
    {
        QStringList list;
        for (const QAction* a : menu.actions())
            list << a->text();
        return list;
    }

    void press(Qt::Key key)
    {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        QTest::keyClick(&form(), key, Qt::ControlModifier);
    }

    // Sends a drag entering the window and, when accepted, the drop.
    bool drop(QMimeData& mime)
    {
        const QPoint at = form().rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&form(), &dropped);
        return dropped.isAccepted();
    }

private slots:
    void init()
    {
        QVERIFY(QDir::home().mkpath("Documents"));
        rig_ = std::make_unique<kn330::testing::WindowRig<ModalAnswers>>();
        QVERIFY(rig_->dir.isValid());
        rig_->open();
    }
    void cleanup()
    {
        if (rig_) {
            rig_->form.reset();
            for (const QString& name : QDir(rig_->dir.path()).entryList(QDir::Files))
                QFile::setPermissions(rig_->path(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        rig_.reset();
    }

    void historyKeepsTenNewestOncePerFormat();
    void folderIsRememberedAcrossWindows();
    void recentFileLoadsInTwoClicks();
    void missingRecentFilesLeaveSilently();
    void replacingAFileAsksFirst();
    void readOnlyTargetIsStillReported();
    void shortcutsActOnTheShownPanel();
    void ctrlQClosesAndWritesConfig();
    void droppedSettingsFileLoads();
    void otherDropsChangeNothing_data();
    void otherDropsChangeNothing();
};

void SettingsWorkflowTest::historyKeepsTenNewestOncePerFormat()
{
    QStringList files;
    for (int i = 0; i < 12; ++i) {
        files << path(QStringLiteral("site%1.okt").arg(i));
        putFile(files.back(), oktFile("001"));
    }
    putFile(path("other.dec"), QByteArray(92, '\0'));
    SettingsHistory history(rig_->dir.path());
    for (const QString& file : files)
        history.noteUsed("okt", file);
    history.noteUsed("okt", files[5]); // used again: to the top, not twice
    history.noteUsed("dec", path("other.dec"));

    QStringList expected{files[5], files[11], files[10], files[9], files[8],
                         files[7], files[6],  files[4],  files[3], files[2]};
    QCOMPARE(SettingsHistory(rig_->dir.path()).recentFiles("okt"), expected);
    QCOMPARE(history.recentFiles("dec"), QStringList{path("other.dec")});
    QCOMPARE(history.recentFiles("vis"), QStringList{});
    QCOMPARE(history.folder("okt"), rig_->dir.path());
    QCOMPARE(history.folder("vis"), documents()); // never used
    // Kept beside config.dat, in the program's folder.
    QVERIFY(QFile::exists(preferencesPath(rig_->dir.path())));
}

void SettingsWorkflowTest::folderIsRememberedAcrossWindows()
{
    QVERIFY(QDir(rig_->dir.path()).mkpath("jobs/site-a"));
    const QString siteA = path("jobs/site-a");
    rig_->boxes.planFile(siteA + "/a.okt");
    panel("okt")->saveButton()->click();
    QVERIFY(QFile::exists(siteA + "/a.okt"));

    restart();
    panel("okt")->loadButton()->click(); // cancelled: only to see the dialog
    panel("okt")->saveButton()->click();
    panel("dec")->loadButton()->click();
    QCOMPARE(rig_->boxes.dialogs.size(), std::size_t(4));
    QCOMPARE(rig_->boxes.dialogs[0].directory, documents()); // the very first save
    QCOMPARE(rig_->boxes.dialogs[1].directory, siteA);       // after the restart
    QCOMPARE(rig_->boxes.dialogs[2].directory, siteA);
    QCOMPARE(rig_->boxes.dialogs[3].directory, documents()); // another format's folder

    // A folder that is gone (a stick pulled out) sends the dialog home.
    QVERIFY(QDir(siteA).removeRecursively());
    restart();
    panel("okt")->loadButton()->click();
    QCOMPARE(rig_->boxes.dialogs.back().directory, documents());
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void SettingsWorkflowTest::recentFileLoadsInTwoClicks()
{
    putFile(path("a.okt"), oktFile("111"));
    putFile(path("b.okt"), oktFile("222"));
    rig_->boxes.planFile(path("a.okt"));
    panel("okt")->loadButton()->click();
    rig_->boxes.planFile(path("b.okt"));
    panel("okt")->loadButton()->click();
    QCOMPARE(oktNumber(), QString("222"));

    restart();
    form().chooseFormat("okt");
    withRecentMenu("okt", [](QMenu& menu) {
        QCOMPARE(menu.actions().size(), 2);
        QVERIFY(menu.actions()[0]->text().startsWith("b.okt")); // newest first
        QAction* a = menu.actions()[1];
        QVERIFY(a->text().startsWith("a.okt"));
        QVERIFY(a->text().contains(QDir::toNativeSeparators(QFileInfo(a->toolTip()).path())));
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
    });

    // As "Załaduj" would have: values, title, the dialog's name, the list.
    QTRY_COMPARE(oktNumber(), QString("111"));
    QCOMPARE(form().windowTitle(), kMainCaption + " - (a.okt)");
    QCOMPARE(form().openDialog("okt").fileName(), path("a.okt"));
    QCOMPARE(form().lastSettingsFile(larsOkt()), path("a.okt"));
    QCOMPARE(SettingsHistory(rig_->dir.path()).recentFiles("okt"),
             QStringList({path("a.okt"), path("b.okt")}));
    // Another panel lists its own files only.
    withRecentMenu("dec", [](QMenu& menu) {
        QCOMPARE(texts(menu), QStringList{"Brak ostatnio używanych plików"});
        QVERIFY(!menu.actions()[0]->isEnabled());
    });
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void SettingsWorkflowTest::missingRecentFilesLeaveSilently()
{
    for (const char* name : {"a.okt", "b.okt", "c.okt"}) {
        putFile(path(name), oktFile("123"));
        rig_->boxes.planFile(path(name));
        panel("okt")->loadButton()->click();
    }
    // Gone before the list is shown, and gone while it is shown.
    QVERIFY(QFile::remove(path("b.okt")));
    form().chooseFormat("okt");
    panel("okt")->setFieldText("Nr_nad_okt", "777");
    form().setWindowTitle("before");
    withRecentMenu("okt", [this](QMenu& menu) {
        QCOMPARE(menu.actions().size(), 2);
        QVERIFY(menu.actions()[1]->text().startsWith("a.okt"));
        QVERIFY(QFile::remove(path("a.okt")));
        menu.actions()[1]->trigger();
    });
    QCOMPARE(SettingsHistory(rig_->dir.path()).recentFiles("okt"), QStringList{path("c.okt")});
    QCOMPARE(oktNumber(), QString("777"));
    QCOMPARE(form().windowTitle(), QString("before"));
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void SettingsWorkflowTest::replacingAFileAsksFirst()
{
    const QByteArray other = oktFile("555") + QByteArray(20, '\x77'); // another site's file
    putFile(path("site.okt"), other);
    form().chooseFormat("okt");
    panel("okt")->setFieldText("Nr_nad_okt", "123");
    form().setWindowTitle("before");

    // "Nie" goes back to the dialog, which is then cancelled.
    rig_->boxes.planFile(path("site.okt"));
    rig_->boxes.planAnswer(false);
    panel("okt")->saveButton()->click();
    QCOMPARE(rig_->boxes.questions, 1);
    QCOMPARE(rig_->boxes.messages,
             QStringList{"Plik " + path("site.okt") + " już istnieje.\n\nCzy zastąpić go?"});
    QCOMPARE(rig_->boxes.dialogs.size(), std::size_t(2));
    QCOMPARE(fileBytes(path("site.okt")), other);
    QCOMPARE(form().windowTitle(), QString("before"));

    // "Tak" replaces the record, keeping what follows it.
    rig_->boxes.planFile(path("site.okt"));
    rig_->boxes.planAnswer(true);
    panel("okt")->saveButton()->click();
    QCOMPARE(rig_->boxes.questions, 2);
    QCOMPARE(fileBytes(path("site.okt")), oktFile("123") + QByteArray(20, '\x77'));
    QCOMPARE(form().windowTitle(), kMainCaption + " - (site.okt)");

    // A new name asks nothing.
    rig_->boxes.planFile(path("new.okt"));
    panel("okt")->saveButton()->click();
    QCOMPARE(rig_->boxes.questions, 2);
    QCOMPARE(fileBytes(path("new.okt")), oktFile("123"));
}

void SettingsWorkflowTest::readOnlyTargetIsStillReported()
{
    putFile(path("ro.okt"), oktFile("321"));
    QVERIFY(QFile::setPermissions(path("ro.okt"), QFile::ReadOwner | QFile::ReadGroup));
    rig_->boxes.planFile(path("ro.okt"));
    rig_->boxes.planAnswer(true);
    panel("okt")->saveButton()->click();
    QCOMPARE(rig_->boxes.messages.size(), 2);
    QVERIFY(rig_->boxes.messages[1].contains("tylko do odczytu"));
    QCOMPARE(fileBytes(path("ro.okt")), oktFile("321"));

    // And it loads, from the recent list too: loading writes nothing.
    rig_->boxes.planFile(path("ro.okt"));
    panel("okt")->loadButton()->click();
    QCOMPARE(oktNumber(), QString("321"));
    QCOMPARE(rig_->boxes.messages.size(), 2);
}

void SettingsWorkflowTest::shortcutsActOnTheShownPanel()
{
    // No format panel shown: nothing happens.
    press(Qt::Key_O);
    press(Qt::Key_S);
    form().Opcje2Click(); // the port panel is no format panel
    press(Qt::Key_O);
    QCOMPARE(rig_->boxes.dialogs.size(), std::size_t(0));

    const struct {
        const char* suffix;
        Qt::Key key;
        const char* dialog;
    } cases[] = {
        {"okt", Qt::Key_O, "OpenDialog1"}, {"okt", Qt::Key_S, "SaveDialog1"},
        {"dec", Qt::Key_O, "OpenDialog2"}, {"vis", Qt::Key_S, "SaveDialog5"},
        {"mul", Qt::Key_O, "OpenDialog4"},
    };
    for (const auto& c : cases) {
        form().chooseFormat(c.suffix);
        press(c.key);
        QCOMPARE(rig_->boxes.dialogs.back().name, QString(c.dialog));
    }
    QCOMPARE(rig_->boxes.dialogs.size(), std::size_t(std::size(cases)));

    // Ctrl+O loads as "Załaduj" does.
    putFile(path("keys.okt"), oktFile("404"));
    form().chooseFormat("okt");
    rig_->boxes.planFile(path("keys.okt"));
    press(Qt::Key_O);
    QCOMPARE(oktNumber(), QString("404"));

    // Ctrl+S from a field, as a click on "Zapisz": leaving the field runs
    // its exit check first, so the file holds the value the check puts back.
    TMaskEdit* hours = panel("okt")->edit("Czas_testh_okt");
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    hours->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(hours->hasFocus());
    hours->selectAll();
    QTest::keyClicks(hours, "80");
    rig_->boxes.planFile(path("checked.okt"));
    press(Qt::Key_S);
    QCOMPARE(rig_->boxes.messages, QStringList{"Wartość maksymalna - 63!"});
    QCOMPARE(hours->Text(), QString("63"));
    const int slot = larsOkt().find("Czas_testh_okt")->slot.offset;
    QCOMPARE(fileBytes(path("checked.okt")).mid(slot, 3),
             QByteArray("\x02"
                        "63"));
    rig_->boxes.messages.clear();

    // Nothing while a run has the window disabled.
    const std::size_t before = rig_->boxes.dialogs.size();
    form().setEnabled(false);
    QTest::keyClick(&form(), Qt::Key_S, Qt::ControlModifier);
    form().setEnabled(true);
    QCOMPARE(rig_->boxes.dialogs.size(), before);
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void SettingsWorkflowTest::ctrlQClosesAndWritesConfig()
{
    QVERIFY(!QFile::exists(path("config.dat")));
    press(Qt::Key_Q);
    QVERIFY(!form().isVisible());
    QCOMPARE(fileBytes(path("config.dat")), QByteArray("\1\0\0\0", 4));
}

void SettingsWorkflowTest::droppedSettingsFileLoads()
{
    QVERIFY(QDir(rig_->dir.path()).mkpath("stick"));
    const QString file = path("stick/SITE.OKT"); // a file manager's capitals
    putFile(file, oktFile("246"));
    form().Opcje1Click(); // the frequency panel is shown
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(drop(mime));

    QTRY_COMPARE(form().visibleFormatPanel(), panel("okt"));
    QCOMPARE(oktNumber(), QString("246"));
    QCOMPARE(form().windowTitle(), kMainCaption + " - (SITE.OKT)");
    QCOMPARE(SettingsHistory(rig_->dir.path()).recentFiles("okt"), QStringList{file});
    QCOMPARE(SettingsHistory(rig_->dir.path()).folder("okt"), path("stick"));
    QVERIFY(rig_->boxes.messages.isEmpty());

    // A file too short for its kind: the message "Załaduj" shows, no change.
    putFile(path("short.vis"), QByteArray(100, '\0'));
    mime.setUrls({QUrl::fromLocalFile(path("short.vis"))});
    QVERIFY(drop(mime));
    QTRY_COMPARE(rig_->boxes.messages.size(), 1);
    QVERIFY(rig_->boxes.messages[0].contains("krótszy niż zapis ustawień"));
    QCOMPARE(form().visibleFormatPanel(), panel("okt"));
}

void SettingsWorkflowTest::otherDropsChangeNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("accepted"); // taken, and answered with a message
    QTest::newRow("text") << "text" << false;
    QTest::newRow("web address") << "web" << false;
    QTest::newRow("two files") << "two" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("file of no known kind") << "txt" << true;
}

void SettingsWorkflowTest::otherDropsChangeNothing()
{
    QFETCH(QString, what);
    QFETCH(bool, accepted);
    putFile(path("a.okt"), oktFile("135"));
    putFile(path("notes.txt"), oktFile("135"));
    QMimeData mime;
    if (what == "text")
        mime.setText(path("a.okt"));
    else if (what == "web")
        mime.setUrls({QUrl("https://example.com/a.okt")});
    else if (what == "two")
        mime.setUrls({QUrl::fromLocalFile(path("a.okt")), QUrl::fromLocalFile(path("a.okt"))});
    else if (what == "folder")
        mime.setUrls({QUrl::fromLocalFile(rig_->dir.path())});
    else
        mime.setUrls({QUrl::fromLocalFile(path("notes.txt"))});
    form().chooseFormat("dec");
    const std::vector<std::uint8_t> before = saveRecord(panel("okt")->state());

    QCOMPARE(drop(mime), accepted);
    if (accepted) {
        QTRY_COMPARE(rig_->boxes.messages.size(), 1);
        QVERIFY(rig_->boxes.messages[0].contains(path("notes.txt")));
    }
    QCoreApplication::processEvents(); // a queued load would have run now
    QCOMPARE(form().visibleFormatPanel(), panel("dec"));
    QVERIFY(saveRecord(panel("okt")->state()) == before);
    QCOMPARE(form().windowTitle(), kMainCaption);
    QCOMPARE(SettingsHistory(rig_->dir.path()).recentFiles("okt"), QStringList{});
    if (!accepted)
        QVERIFY(rig_->boxes.messages.isEmpty());
}

QTEST_MAIN(SettingsWorkflowTest)
#include "tst_settings_workflow.moc"
