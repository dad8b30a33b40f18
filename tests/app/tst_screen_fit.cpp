// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// Every window and dialog the installer can reach, on a small screen: each
// lies inside the screen's free area, with room for a title bar in it,
// and every control it shows is inside it, or inside the contents of a
// scroll area that scrolls to it. ctest runs this on a 1366×768 laptop
// screen at scale 1.5 and at 120 DPI (tests/app/CMakeLists.txt).

#include "application.h"
#include "format_panel.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "message_box.h"
#include "port_failure_message.h"
#include "series_controller.h"
#include "series_dialog.h"
#include "settings_messages.h"
#include "test.h"
#include "ui_translations.h"
#include "window_font.h"
#include "window_rig.h"

#include "cia_types.h"
#include "format.h"
#include "journal_entry.h"
#include "journal_store.h"
#include "run_outcome.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <functional>
#include <map>

using namespace kn330;

namespace {

// The offscreen platform draws no title bar (its frame is 2 pixels all
// round); a desktop's, in device pixels, must fit in the free area with
// every window too.
constexpr int kTitleBarDevicePixels = 30;

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString describe(const QWidget& w)
{
    QString text = w.property("text").toString();
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("…");
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(), text);
}

QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What the installer reads or works.
bool isControl(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
        qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
        qobject_cast<const QAbstractItemView*>(&w) || qobject_cast<const QMenuBar*>(&w) ||
        qobject_cast<const QStatusBar*>(&w);
}

// The scroll area inside `window` whose contents hold `w`, if any.
const QScrollArea* scrolledBy(const QWidget& w, const QWidget& window)
{
    for (const QWidget* p = w.parentWidget(); p != nullptr && p != &window; p = p->parentWidget())
        if (const auto* area = qobject_cast<const QScrollArea*>(p))
            if (area->widget() != nullptr && area->widget()->isAncestorOf(&w))
                return area;
    return nullptr;
}

// What is wrong with where `window` and its controls lie; empty when nothing.
QStringList placeFaults(const QWidget& window)
{
    QStringList faults;
    const QString name = describe(window);
    const QRect free = window.screen()->availableGeometry();
    const int titleBar =
        static_cast<int>(std::ceil(kTitleBarDevicePixels / window.devicePixelRatioF()));
    const QRect outer = window.frameGeometry();
    if (!free.contains(outer))
        faults << name + " at " + rectText(outer) + ", outside the free area " + rectText(free);
    // Where it goes with a real title bar is the platform's to say (Qt
    // places dialogs by the frame it knows); it must have the room.
    if (outer.height() + titleBar > free.height())
        faults << name + ": " + QString::number(outer.height()) + " high, no room for a title bar in " +
                rectText(free);
    for (const QWidget* c : window.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&window) || c->isWindow() || !isControl(*c))
            continue;
        const QScrollArea* area = scrolledBy(*c, window);
        const QWidget& within = area != nullptr ? *area->widget() : window;
        const QRect at(c->mapTo(&within, QPoint(0, 0)), c->size());
        if (!within.rect().contains(at))
            faults << name + ": " + describe(*c) + " at " + rectText(at) + " outside " +
                    rectText(within.rect());
    }
    // A scroll area reaches its contents' every corner.
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        if (!area->isVisibleTo(&window) || area->widget() == nullptr)
            continue;
        const QSize hidden = area->widget()->size() - area->viewport()->size();
        if (area->horizontalScrollBar()->maximum() < hidden.width() ||
            area->verticalScrollBar()->maximum() < hidden.height())
            faults << name + ": " + describe(*area) + " cannot scroll to all of its contents";
    }
    return faults;
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::WindowRig<>> rig_;
    QStringList faults_;
    int checked_ = 0;

    TForm1& form() const { return *rig_->form; }

    void check(const QWidget& window)
    {
        QCoreApplication::processEvents();
        faults_ << placeFaults(window);
        ++checked_;
    }

    // How each window or dialog is opened: the main window's panels are
    // looked at in place, the modal windows while they are up (the rig's
    // answerer closes them after).
    using Opener = std::function<void(ScreenFitTest&)>;
    static const std::map<QString, Opener>& openers();

private slots:
    void initTestCase()
    {
        // A run for a font the machine lacks is skipped (only Liberation's
        // may be: fonts-liberation2 is optional for the tests).
        const QString wanted = qEnvironmentVariable("KN330_TEST_FONT");
        const QString used = QFontInfo(windowFont()).family();
        if (!wanted.isEmpty() && used != wanted) {
            if (wanted == QLatin1String("Liberation Sans"))
                QSKIP("Liberation Sans is not installed (Debian: fonts-liberation2)");
            QFAIL(qPrintable("the run wants " + wanted + " but has " + used));
        }
        qInfo("screen %dx%d device pixels, free area %s, scale %.2f, %.0f DPI",
              qRound(QGuiApplication::primaryScreen()->geometry().width() *
                     QGuiApplication::primaryScreen()->devicePixelRatio()),
              qRound(QGuiApplication::primaryScreen()->geometry().height() *
                     QGuiApplication::primaryScreen()->devicePixelRatio()),
              qPrintable(rectText(QGuiApplication::primaryScreen()->availableGeometry())),
              QGuiApplication::primaryScreen()->devicePixelRatio(),
              QGuiApplication::primaryScreen()->logicalDotsPerInch());
    }
    void init()
    {
        rig_ = std::make_unique<testing::WindowRig<>>();
        rig_->boxes.policy.watch = [this](QWidget& modal) { check(modal); };
        rig_->open();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
        faults_.clear();
        checked_ = 0;
    }
    void cleanup() { rig_.reset(); }

    void insideTheFreeArea_data();
    void insideTheFreeArea();
    void focusIsInView();
};

const std::map<QString, ScreenFitTest::Opener>& ScreenFitTest::openers()
{
    static const std::map<QString, Opener> table = [] {
        std::map<QString, Opener> t;
        t["window"] = [](ScreenFitTest& test) {
            test.form().showOnlyPanel(nullptr);
            test.check(test.form());
        };
        for (const FormatDef* format : allFormats()) {
            const std::string suffix(format->suffix);
            t["window, " + qs(suffix)] = [suffix](ScreenFitTest& test) {
                test.form().chooseFormat(suffix);
                test.check(test.form());
            };
        }
        t["window, Częstotliwość"] = [](ScreenFitTest& test) {
            test.form().Opcje1Click();
            test.check(test.form());
        };
        t["window, Opcje"] = [](ScreenFitTest& test) {
            test.form().Opcje2Click();
            test.check(test.form());
        };
        t["journal"] = [](ScreenFitTest& test) { test.form().DziennikProgramowania1Click(); };
        t["access code"] = [](ScreenFitTest& test) { TForm2::Ask(&test.form()); };
        t["series"] = [](ScreenFitTest& test) {
            test.form().chooseFormat("okt");
            test.form().formatPanel("okt")->seriesButton()->click();
        };
        t["between units"] = [](ScreenFitTest& test) {
            SeriesStepDialog step(&test.form());
            step.ask("Podłącz nadajnik 001 i naciśnij Programuj", false);
        };
        t["between units, after a failure"] = [](ScreenFitTest& test) {
            // The failed unit's message, as long as any: the port's, with
            // its reason.
            const QString reason = portFailureMessage(
                ECiaComPort("Nie można otworzyć portu 'COM1'", EACCES), "COM1",
                test.rig_->path("ttyUSB0").toStdString());
            SeriesStepDialog step(&test.form());
            step.ask("001: " + reason + "\n\nNadajnik 001 nie został zaprogramowany.", true);
        };
        t["open file"] = [](ScreenFitTest& test) {
            test.form().chooseFormat("okt");
            test.form().formatPanel("okt")->loadButton()->click();
        };
        t["save file"] = [](ScreenFitTest& test) {
            test.form().chooseFormat("okt");
            test.form().formatPanel("okt")->saveButton()->click();
        };
        t["numbers programmed before"] = [](ScreenFitTest& test) {
            // A series over sixty transmitters programmed before: the
            // question names each of them, one a line.
            PanelState panel(larsOkt());
            for (int n = 1; n <= 60; ++n) {
                panel.setText("Nr_nad_okt", QStringLiteral("%1").arg(n, 3, 8, QLatin1Char('0')).toStdString());
                journal::Entry entry = journal::beginEntry("kn330", "COM1", "/dev/ttyUSB0");
                entry.format = QStringLiteral("okt");
                entry.fields = journal::fieldsOf(panel);
                journal::endEntry(entry, RunResult{RunOutcome::Programmed});
                journal::appendEntry(test.form().journalFile(), entry);
            }
            test.rig_->boxes.policy.otherDialog = [](QDialog& dialog) {
                if (auto* series = qobject_cast<SeriesDialog*>(&dialog)) {
                    series->firstEdit()->setText("001");
                    series->countBox()->setValue(60);
                    series->accept();
                } else {
                    dialog.reject();
                }
            };
            test.form().chooseFormat("okt");
            test.form().formatPanel("okt")->seriesButton()->click();
            QCOMPARE(test.rig_->boxes.messages.size(), 1);
        };
        t["about"] = [](ScreenFitTest& test) { test.form().Informacje1Click(); };
        t["port error"] = [](ScreenFitTest& test) {
            // A device the user may not open: the longest reason, with
            // the command that gives access.
            const QString device = test.rig_->path("ttyUSB0");
            QFile file(device);
            QVERIFY(file.open(QIODevice::WriteOnly));
            test.form().showMessage(portFailureMessage(
                ECiaComPort("Nie można otworzyć portu 'COM1'", EACCES), "COM1",
                device.toStdString()));
        };
        t["unsaved edits"] = [](ScreenFitTest& test) {
            askYesNoCancel(&test.form(),
                           saveChangesQuestion(qs(allFormats().front()->caption)));
        };
        return t;
    }();
    return table;
}

void ScreenFitTest::insideTheFreeArea_data()
{
    QTest::addColumn<QString>("which");
    for (const auto& [which, open] : openers())
        QTest::newRow(which.toUtf8().constData()) << which;
}

void ScreenFitTest::insideTheFreeArea()
{
    QFETCH(QString, which);
    openers().at(which)(*this);
    QVERIFY2(checked_ >= 1, "the window was never shown");
    QVERIFY2(faults_.isEmpty(), qPrintable(faults_.join('\n')));
}

// Tab through a format panel with the window scrolled to its top: the
// control that gets the focus is scrolled into view, the buttons at the
// panel's bottom too; and so is a field the window puts the focus in.
void ScreenFitTest::focusIsInView()
{
    form().chooseFormat("okt");
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    auto* area = form().findChild<QScrollArea*>(QStringLiteral("ClientScroll"));
    QVERIFY(area != nullptr);
    area->verticalScrollBar()->setValue(0);
    QStringList faults;
    QSet<const QWidget*> reached;
    for (int i = 0; i < 60; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        if (area->widget()->isAncestorOf(focus)) {
            reached.insert(focus);
            const QRect at(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
            if (!area->viewport()->rect().contains(at))
                faults << describe(*focus) + " at " + rectText(at) + ", out of view " +
                        rectText(area->viewport()->rect());
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QVERIFY(reached.contains(form().formatPanel("okt")->programButton()));
    // The focus the window gives back, as after a refused field, with the
    // window scrolled to its bottom.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QWidget* field = form().formatPanel("okt")->edit("Nr_sys_okt");
    field->setFocus(Qt::OtherFocusReason);
    const QRect at(field->mapTo(area->viewport(), QPoint(0, 0)), field->size());
    if (!area->viewport()->rect().contains(at))
        faults << describe(*field) + " at " + rectText(at) + ", out of view";
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

int main(int argc, char** argv)
{
    Kn330Application app(argc, argv);
    // The language as the window chooses it: with LANGUAGE=en_US.UTF-8 the
    // texts are English, and longer.
    if (!installWindowTexts(app, windowLanguage(processEnv))) {
        qCritical("the window's English texts are not built in");
        return 1;
    }
    ScreenFitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screen_fit.moc"
