// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The window as a desktop program: its command line, `kn330 FILE` opening a
// settings file in its format's panel (as "Załaduj" would, with the same
// messages), the window icon, and Qt's own texts in Polish.

#include "window_command_line.h"
#include "format_panel.h"
#include "mask_edit.h"
#include "modal_answerer.h"
#include "qt_translation.h"
#include "test.h"
#include "texts.h"
#include "window_icon.h"

#include "file_error.h"
#include "format.h"
#include "qt_text.h"
#include "record_file.h"
#include "settings_messages.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kn330;
using kn330::testing::ModalAnswerer;

namespace {

const QString kMainCaption = qs(texts::kMainCaption);

// The format panels by suffix, with a field and a valid text that differs
// from the panel's initial one.
struct Edit {
    const char* suffix;
    const char* field;
    const char* text;
};
constexpr Edit kEdits[] = {
    {"okt", "Nr_nad_okt", "765"},   {"dec", "Nr_nad_dec", "4321"}, {"vis", "Nr_nad_vis", "765"},
    {"nok", "Nr_sieci_nok", "123"}, {"mul", "Nr_nad_mul", "222"},
};

const Edit& editOf(const QString& suffix)
{
    for (const Edit& e : kEdits)
        if (suffix == e.suffix)
            return e;
    qFatal("no format %s", qPrintable(suffix));
}

// The message "Załaduj" shows for `path`: the file layer's failure, worded
// by the settings messages.
QString loadFailure(const QString& path, const FormatDef& format)
{
    try {
        readRecord(QFile::encodeName(path).toStdString(),
                   static_cast<std::size_t>(format.recordSize), RecordAccess::Read);
    } catch (const FileError& e) {
        return loadFailedMessage(e);
    }
    return "<loads fine>";
}

} // namespace

class WindowDesktopTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ModalAnswerer> boxes_;

    std::unique_ptr<TForm1> newWindow()
    {
        auto form = std::make_unique<TForm1>(dir_->path());
        form->show();
        // COM1 is a path that does not exist: its message at start is not
        // the test's.
        if (!QTest::qWaitFor([this] { return !boxes_->messages.isEmpty(); }))
            qWarning("the window reported no port at start");
        boxes_->clear();
        return form;
    }

    // A settings file of `suffix`'s format as the window saves it, with the
    // format's edit in it.
    void saveSettingsFile(const QString& suffix, const QString& path)
    {
        const std::unique_ptr<TForm1> form = newWindow();
        const Edit& e = editOf(suffix);
        form->formatPanel(e.suffix)->setFieldText(e.field, e.text);
        form->saveDialog(e.suffix).setFileName(path);
        form->saveSettings(formatBySuffix(e.suffix));
        QVERIFY(QFile::exists(path));
    }

    static QStringList visibleFormatPanels(const TForm1& form)
    {
        QStringList suffixes;
        for (const FormatDef* f : allFormats())
            if (form.formatPanel(f->suffix)->isVisibleTo(&form))
                suffixes << qs(f->suffix);
        return suffixes;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        boxes_ = std::make_unique<ModalAnswerer>();
    }
    void cleanup()
    {
        boxes_.reset();
        dir_.reset();
    }

    void parsesTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("file");
        using A = WindowArguments::Action;
        const auto row = [](const char* name, QStringList args, A action, QString file = {}) {
            QTest::newRow(name) << (QStringList{"kn330"} + args) << static_cast<int>(action)
                                << file;
        };
        row("nothing", {}, A::Run);
        row("a file", {"site.okt"}, A::Run, "site.okt");
        row("a file after --", {"--", "-odd.okt"}, A::Run, "-odd.okt");
        row("--help", {"--help"}, A::Help);
        row("-h", {"-h"}, A::Help);
        row("--version", {"--version"}, A::Version);
        row("-V", {"-V"}, A::Version);
        // -v is neither version nor verbose: the same in all three programs.
        row("-v means nothing", {"-v"}, A::Error);
        // Before Qt has taken its own options out, they must not hide these.
        row("--help among Qt's options", {"-platform", "xcb", "--help"}, A::Help);
        row("--version with a file", {"site.okt", "--version"}, A::Version);
        row("an unknown option", {"--bogus"}, A::Error);
        row("two files", {"a.okt", "b.okt"}, A::Error);
    }
    void parsesTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QString, file);
        const WindowArguments parsed = parseWindowArguments(arguments);
        QCOMPARE(static_cast<int>(parsed.action), action);
        QCOMPARE(parsed.file, file);
        QCOMPARE(parsed.error.isEmpty(), parsed.action != WindowArguments::Action::Error);
    }

    // kn330 FILE: the file's values in its format's panel, the only panel
    // shown, its name in the title, and the open dialog offering it next.
    void opensAFileInItsFormatsPanel_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("name");
        for (const Edit& e : kEdits)
            QTest::newRow(e.suffix) << QString(e.suffix) << QString("site.") + e.suffix;
        // File managers hand over whatever case the name has.
        QTest::newRow("upper-case extension") << "vis"
                                              << "SITE.VIS";
    }
    void opensAFileInItsFormatsPanel()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, name);
        const QString path = dir_->filePath(name);
        saveSettingsFile(suffix, path);

        const std::unique_ptr<TForm1> form = newWindow();
        form->openSettingsFile(path);
        const Edit& e = editOf(suffix);
        QCOMPARE(form->formatPanel(e.suffix)->edit(e.field)->text(), QString(e.text));
        QCOMPARE(visibleFormatPanels(*form), QStringList{suffix});
        QVERIFY(!form->frequencyPanel()->isVisibleTo(form.get()));
        QCOMPARE(form->windowTitle(), kMainCaption + " - (" + name + ")");
        QCOMPARE(form->openDialog(e.suffix).fileName(), path);
        QCOMPARE(boxes_->messages, QStringList{});
    }

    // A relative name is the working folder's file, as a shell means it.
    void opensARelativeName()
    {
        saveSettingsFile("dec", dir_->filePath("site.dec"));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_->path()));
        const std::unique_ptr<TForm1> form = newWindow();
        form->openSettingsFile("site.dec");
        QDir::setCurrent(before);
        QCOMPARE(form->openDialog("dec").fileName(), dir_->filePath("site.dec"));
        QCOMPARE(form->formatPanel("dec")->edit("Nr_nad_dec")->text(), QString("4321"));
    }

    // What cannot be loaded says what "Załaduj" says and changes nothing: no
    // panel, the plain title, the window enabled.
    void reportsAFileThatCannotBeLoaded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::newRow("missing") << "gone.okt" << QByteArray();
        QTest::newRow("shorter than a record") << "short.nok" << QByteArray(10, '\1');
        QTest::newRow("a folder") << "folder.mul" << QByteArray("<folder>");
    }
    void reportsAFileThatCannotBeLoaded()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = dir_->filePath(name);
        if (content == "<folder>") {
            QVERIFY(QDir(dir_->path()).mkdir(name));
        } else if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const FormatDef& format = formatBySuffix(QFileInfo(name).suffix().toStdString());

        const std::unique_ptr<TForm1> form = newWindow();
        form->openSettingsFile(path);
        QCOMPARE(boxes_->messages, QStringList{loadFailure(path, format)});
        QCOMPARE(visibleFormatPanels(*form), QStringList{});
        QCOMPARE(form->windowTitle(), kMainCaption);
        QVERIFY(form->controlsEnabled());
    }

    void reportsAFileOfNoFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("another extension") << "notes.txt";
        QTest::newRow("no extension") << "site";
        QTest::newRow("an extension inside the name") << "site.okt.bak";
    }
    void reportsAFileOfNoFormat()
    {
        QFETCH(QString, name);
        const QString path = dir_->filePath(name);
        const std::unique_ptr<TForm1> form = newWindow();
        form->openSettingsFile(path);
        QCOMPARE(boxes_->messages.size(), 1);
        const QString message = boxes_->messages.front();
        QCOMPARE(message, unknownKindMessage(path));
        QVERIFY2(message.contains(path), qPrintable(message));
        for (const FormatDef* f : allFormats())
            QVERIFY2(message.contains(qs(f->suffix)), qPrintable(message));
        QCOMPARE(visibleFormatPanels(*form), QStringList{});
        QCOMPARE(form->windowTitle(), kMainCaption);
    }

    // Task bars draw the window's icon at these sizes, smaller than the
    // smallest built in too: it must render at each.
    void theWindowIconRenders()
    {
        const QIcon icon = windowIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 32, 48, 128}) {
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Not blank: the case is drawn in dark grey across the middle.
            QVERIFY2(qAlpha(image.pixel(size / 2, size * 3 / 4)) > 0,
                     qPrintable(QString::number(size)));
        }
    }

    // The file dialogs and standard buttons speak Polish. Last, since the
    // translation stays installed.
    void qtTextsArePolish()
    {
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
        QVERIFY(installQtPolish(*QCoreApplication::instance()));
        const struct {
            const char* context;
            const char* english;
            const char* polish;
        } texts[] = {
            {"QPlatformTheme", "Cancel", "Anuluj"},
            {"QFileDialog", "Look in:", "Szukaj w:"},
        };
        for (const auto& t : texts)
            QCOMPARE(QCoreApplication::translate(t.context, t.english),
                     QString::fromUtf8(t.polish));
    }
};

QTEST_MAIN(WindowDesktopTest)

#include "tst_window_desktop.moc"
