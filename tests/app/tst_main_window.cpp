// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The main window: its layout and menu, panel switching and captions, the
// about box, the checks' message boxes, config.dat at start and close, the
// port panel, the frequency panel's default button, and AppException. COM1 to
// COM4 are pseudo-terminals (or paths that do not exist, where a test needs a
// port that cannot be opened); every modal box is answered by the test.

#include "application.h"
#include "first_frame.h"
#include "format_panel.h"
#include "mask_edit.h"
#include "messages.h"
#include "pseudo_terminal.h"
#include "qt_text.h"
#include "run_summary.h"
#include "test.h"
#include "texts.h"
#include "window_rig.h"

#include "format.h"
#include "port_names.h"
#include "uCiaComport.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <stdexcept>

using namespace kn330;

using kn330::testing::PseudoTerminal;
using kn330::testing::PseudoTerminals;

namespace {

const QStringList kAllPanels = {"GroupBox1", "GroupBox2", "GroupBox3", "GroupBox5",
                                "GroupBox6", "GroupBox4", "GroupBox7"};

QStringList visiblePanels(const TForm1& form)
{
    QStringList names;
    // A format panel is built when first needed: one not built is not shown.
    for (const QString& name : kAllPanels)
        if (const auto* panel = form.findChild<QWidget*>(name); panel && panel->isVisibleTo(&form))
            names << name;
    return names;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QList<bool> portButtons(const TForm1& form)
{
    QList<bool> on;
    for (const char* name : {"RadioButton5", "RadioButton6", "RadioButton8", "RadioButton7"})
        on << form.findChild<QRadioButton*>(name)->isChecked();
    return on;
}

QAction* action(const TForm1& form, const QString& name)
{
    auto* a = form.findChild<QAction*>(name);
    if (!a)
        qFatal("no menu item %s", qPrintable(name));
    return a;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminals> ports_;
    // Its window is built by makeForm(), sometimes twice in one test.
    std::unique_ptr<kn330::testing::WindowRig<>> rig_;

    QString configPath() const { return rig_->path("config.dat"); }
    std::unique_ptr<TForm1> makeForm()
    {
        auto form = std::make_unique<TForm1>(rig_->dir.path());
        form->show();
        form->activateWindow();
        return form;
    }

private slots:
    void init()
    {
        ports_ = std::make_unique<PseudoTerminals>();
        rig_ = std::make_unique<kn330::testing::WindowRig<>>();
    }
    void cleanup()
    {
        rig_.reset();
        ports_.reset();
    }

    void shell();
    void panelBuiltBeforeShowStaysHidden();
    void panelBuiltLateTakesTheCommonSize();
    void afterFirstFrameRunsOnceAfterThePaint();
    void afterFirstFrameWithoutAPaint();
    void menu();
    void hiddenPanelsHoldTheirValues();
    void menuSwitchesPanels_data();
    void menuSwitchesPanels();
    void formatChoiceLoadsDefaultFile();
    void failingDefaultLoadKeepsPanels();
    void cancelRestoresMainCaption_data();
    void cancelRestoresMainCaption();
    void optionPanelsCancelOnlyHide();
    void aboutBox();
    void checkMessagesAreModalBoxes();
    void configAtStartAndClose_data();
    void configAtStartAndClose();
    void shortConfigLeavesPortClosed();
    void cancelAfterMovingSelection();
    void chooseOpenablePort();
    void chooseUnopenablePort();
    void startWithUnopenablePort();
    void portTooltipsNameDevices();
    void frequencyPanel();
    void launcherClosesPort();
    void handlersDoNotHangOnNames();
    void exceptionsEndInAppException_data();
    void exceptionsEndInAppException();
};

void MainWindowTest::shell()
{
    auto form = makeForm();
    QCOMPARE(form->windowTitle(), qs(texts::kMainCaption));
    QCOMPARE(form->centralWidget()->size(), QSize(571, 449));
    QCOMPARE(form->findChild<QWidget*>("Panel1")->geometry(), QRect(2, 0, 569, 449));

    auto* label3 = form->findChild<QLabel*>("Label3");
    QCOMPARE(label3->text(), qs(texts::kLabel3));
    QVERIFY(label3->font().bold());
    QCOMPARE(label3->pos(), QPoint(64, 56));
    auto* label4 = form->findChild<QLabel*>("Label4");
    QCOMPARE(label4->text(), qs(texts::kLabel4));
    QCOMPARE(label4->pos(), QPoint(64, 90));

    QStatusBar* status = form->statusBar();
    QCOMPARE(status->objectName(), QString("StatusBar1"));
    QCOMPARE(status->height(), 21);
    // Panel 1 as drawn; panel 2, drawn 50 wide for the run's time, holds the
    // block under way and the result as well, in room panel 0 gives up
    // while keeping its progress texts whole.
    QLabel* statusPanels[3];
    for (int i = 0; i < 3; ++i)
        statusPanels[i] = status->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
    QCOMPARE(statusPanels[1]->width(), 100);
    QVERIFY(statusPanels[2]->width() >= 50);
    for (const QString& text : kn330::longestRunTexts())
        QVERIFY2(statusPanels[2]->contentsRect().width() >=
                     statusPanels[2]->fontMetrics().horizontalAdvance(text),
                 qPrintable(text));
    for (const std::string_view text : {texts::kCheckingVersion, texts::kVerifyingCode})
        QVERIFY(statusPanels[0]->contentsRect().width() >=
                statusPanels[0]->fontMetrics().horizontalAdvance(qs(text)));
    QVERIFY(statusPanels[0]->geometry().right() < statusPanels[1]->x());
    QVERIFY(statusPanels[1]->geometry().right() < statusPanels[2]->x());
    QVERIFY(statusPanels[2]->geometry().right() < status->width());
    QVERIFY(form->statusText().isEmpty());

    // The format panels are built when first asked for, hidden, in their
    // place.
    QCOMPARE(form->findChildren<FormatPanel*>(), QList<FormatPanel*>());
    for (const FormatDef* f : allFormats())
        QCOMPARE(form->formatPanel(f->suffix)->geometry(), QRect(16, 16, 537, 425));
    QCOMPARE(form->findChild<QWidget*>("GroupBox4")->geometry(), QRect(48, 40, 473, 213));
    QCOMPARE(form->findChild<QWidget*>("GroupBox7")->geometry(), QRect(48, 40, 473, 165));
    QCOMPARE(visiblePanels(*form), QStringList());
    QVERIFY(!form->visibleFormatPanel());
}

// A panel asked for before the window is shown (a file named on the command
// line, a test) must not appear with the window.
void MainWindowTest::panelBuiltBeforeShowStaysHidden()
{
    TForm1 form(rig_->dir.path());
    FormatPanel* panel = form.formatPanel("dec");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!panel->isVisible());
    QCOMPARE(form.visibleFormatPanel(), nullptr);
}

// The format panels share one size however many of them are built: one
// built after another has grown (a larger font) takes its size, and Panel1
// grows around it with the margins drawn.
void MainWindowTest::panelBuiltLateTakesTheCommonSize()
{
    auto form = makeForm();
    FormatPanel* first = form->formatPanel("okt");
    first->resize(first->size() + QSize(40, 30));
    QCOMPARE(form->builtFormatPanel("mul"), nullptr);
    FormatPanel* later = form->formatPanel("mul");
    QCOMPARE(later->size(), first->size());
    form->showOnlyPanel(later);
    later->resize(later->size() + QSize(10, 0));
    QCOMPARE(first->size(), later->size());
    const QWidget* panel1 = form->findChild<QWidget*>("Panel1");
    QCOMPARE(panel1->size(), QSize(16 + later->width() + 16, 16 + later->height() + 8));
}

// What the window defers past its first frame (its icon, Qt's texts, a file
// from the command line) runs once, after the window has been painted.
void MainWindowTest::afterFirstFrameRunsOnceAfterThePaint()
{
    QWidget window;
    int paints = 0;
    QList<int> paintsAtRun;
    class PaintCounter : public QObject {
    public:
        explicit PaintCounter(int& paints) : paints_(paints) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints_ += e->type() == QEvent::Paint;
            return false;
        }

    private:
        int& paints_;
    } counter(paints);
    window.installEventFilter(&counter);
    kn330::afterFirstFrame(window, [&] { paintsAtRun << paints; });
    QCoreApplication::processEvents();
    QCOMPARE(paintsAtRun, QList<int>());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(paintsAtRun.size(), 1);
    QVERIFY(paintsAtRun.front() >= 1);
    window.repaint();
    QTest::qWait(kn330::kFirstFrameWaitMs + 200); // nor again when the wait ends
    QCOMPARE(paintsAtRun.size(), 1);
}

// A window the system never paints (started minimized) gets it all the same.
void MainWindowTest::afterFirstFrameWithoutAPaint()
{
    QWidget window;
    bool ran = false;
    kn330::afterFirstFrame(window, [&] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10 * kn330::kFirstFrameWaitMs);
}

void MainWindowTest::menu()
{
    auto form = makeForm();
    const QList<QAction*> top = form->menuBar()->actions();
    QStringList texts;
    for (QAction* a : top)
        texts << a->text().remove('&'); // '&': the Alt letter
    QCOMPARE(texts,
             QStringList({qs(texts::kMenuSystems), qs(texts::kMenuFrequency),
                          qs(texts::kMenuOptions), qs(texts::kMenuInfo), qs(texts::kMenuExtras)}));
    QVERIFY(!top.last()->isVisible()); // "Dodatki" is never shown

    QStringList formats;
    for (QAction* a : top.first()->menu()->actions())
        formats << a->text().remove('&');
    QStringList expected;
    for (const FormatDef* f : allFormats())
        expected << qs(f->menuText);
    QCOMPARE(formats, expected);

    QStringList extras;
    for (QAction* a : top.last()->menu()->actions())
        extras << a->text().remove('&');
    QCOMPARE(extras, QStringList({qs(texts::kMenuRunDos), qs(texts::kMenuRunFrequencyTool)}));
}

// A panel that was never shown already holds its initial values, takes
// values from the program, and shows them when it is chosen.
void MainWindowTest::hiddenPanelsHoldTheirValues()
{
    auto form = makeForm();
    for (const FormatDef* f : allFormats()) {
        FormatPanel* panel = form->formatPanel(f->suffix);
        const PanelState initial(*f);
        const PanelState state = panel->state();
        for (int i = 0; i < static_cast<int>(f->fields.size()); ++i)
            QVERIFY2(state.value(i) == initial.value(i),
                     f->fields[static_cast<std::size_t>(i)].name.data());
    }
    form->formatPanel("mul")->setFieldText("Nr_nad_mul", "200");
    form->chooseFormat("mul");
    QCOMPARE(form->formatPanel("mul")->findChild<TMaskEdit*>("Nr_nad_mul")->QLineEdit::text(),
             QString("200"));
}

void MainWindowTest::menuSwitchesPanels_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("panel");
    for (const FormatDef* f : allFormats()) {
        QString item = qs(f->menuHandler);
        item.chop(5); // "...Click"
        QTest::newRow(f->suffix.data()) << item << qs(f->panelName);
    }
    QTest::newRow("frequency") << "Opcje1"
                               << "GroupBox4";
    QTest::newRow("port") << "Opcje2"
                          << "GroupBox7";
}

void MainWindowTest::menuSwitchesPanels()
{
    QFETCH(QString, item);
    QFETCH(QString, panel);
    auto form = makeForm();
    // Start from another panel with a file name in the caption.
    action(*form, item == "Opcje2" ? "Opcje1" : "Opcje2")->trigger();
    form->setWindowTitle(qs(texts::kMainCaption) + " - (x.okt)");

    action(*form, item)->trigger();
    QCOMPARE(visiblePanels(*form), QStringList{panel});
    QCOMPARE(form->windowTitle(), qs(texts::kMainCaption));
}

void MainWindowTest::formatChoiceLoadsDefaultFile()
{
    auto form = makeForm();
    QStringList loaded;
    form->setLoadOperation([&](TForm1& f, const FormatDef& format) {
        loaded << f.openDialog(format.suffix).fileName();
        f.formatPanel(format.suffix)->setFieldText("Nr_nad_okt", "765");
    });

    // No default file: the panel opens with its values, nothing is loaded.
    action(*form, "LarsOkltalny1")->trigger();
    QVERIFY(loaded.isEmpty());
    QCOMPARE(form->visibleFormatPanel(), form->formatPanel("okt"));
    QCOMPARE(form->openDialog("okt").fileName(), rig_->path("default.okt"));

    // With one, every choice loads it again, over the edits in between.
    putFile(rig_->path("default.okt"), QByteArray(96, '\0'));
    action(*form, "LarsOkltalny1")->trigger();
    form->formatPanel("okt")->setFieldText("Nr_nad_okt", "001");
    action(*form, "LarsOkltalny1")->trigger();
    QCOMPARE(loaded, QStringList({rig_->path("default.okt"), rig_->path("default.okt")}));
    QCOMPARE(form->formatPanel("okt")->edit("Nr_nad_okt")->Text(), QString("765"));
}

void MainWindowTest::failingDefaultLoadKeepsPanels()
{
    auto form = makeForm();
    putFile(rig_->path("default.dec"), QByteArray(3, '\0'));
    form->setLoadOperation([](TForm1& f, const FormatDef&) {
        f.setWindowTitle("half-way");
        throw std::ios_base::failure("short read");
    });
    action(*form, "Opcje2")->trigger();
    form->setEnabled(false);
    action(*form, "LARSDecymalny1")->trigger();
    QCOMPARE(visiblePanels(*form), QStringList{"GroupBox7"}); // the menu action ended at the load
    QVERIFY(form->controlsEnabled());
    QVERIFY(rig_->boxes.messages.isEmpty()); // a file error is not shown
}

void MainWindowTest::cancelRestoresMainCaption_data()
{
    QTest::addColumn<QString>("suffix");
    for (const FormatDef* f : allFormats())
        QTest::newRow(f->suffix.data()) << qs(f->suffix);
}

void MainWindowTest::cancelRestoresMainCaption()
{
    QFETCH(QString, suffix);
    auto form = makeForm();
    form->chooseFormat(suffix.toStdString());
    form->setWindowTitle(qs(texts::kMainCaption) + " - (moje." + suffix + ")");
    form->formatPanel(suffix.toStdString())->cancelButton()->click();
    QCOMPARE(visiblePanels(*form), QStringList());
    QCOMPARE(form->windowTitle(), qs(texts::kMainCaption));
}

void MainWindowTest::optionPanelsCancelOnlyHide()
{
    auto form = makeForm();
    for (const auto& [item, button] :
         {std::pair{"Opcje1", "Button8"}, std::pair{"Opcje2", "Button14"}}) {
        action(*form, item)->trigger();
        form->setWindowTitle("unchanged");
        form->findChild<QPushButton*>(button)->click();
        QCOMPARE(visiblePanels(*form), QStringList());
        QCOMPARE(form->windowTitle(), QString("unchanged"));
    }
}

void MainWindowTest::aboutBox()
{
    auto form = makeForm();
    action(*form, "Informacje1")->trigger();
    QCOMPARE(rig_->boxes.messages, QStringList{qs(texts::kAboutText)});
    QCOMPARE(rig_->boxes.titles, QStringList{qs(texts::kApplicationTitle)});
}

// A failing check shows its message in a real modal box titled with the
// application's title, then puts its value back.
void MainWindowTest::checkMessagesAreModalBoxes()
{
    auto form = makeForm();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->chooseFormat("okt");
    TMaskEdit* edit = form->formatPanel("okt")->edit("Licz_alarm_okt");
    edit->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, "0");
    QCOMPARE(rig_->boxes.messages,
             QStringList{qs(larsOkt().find("Licz_alarm_okt")->check.message)});
    QCOMPARE(rig_->boxes.titles, QStringList{qs(texts::kApplicationTitle)});
    QCOMPARE(edit->Text(), QString("4"));
}

// config.dat as found at start (absent, or these bytes), the radio buttons
// and the port that follow, and the file left at close.
void MainWindowTest::configAtStartAndClose_data()
{
    QTest::addColumn<std::optional<QByteArray>>("before");
    QTest::addColumn<QList<bool>>("buttons");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no file") << std::optional<QByteArray>()
                             << QList<bool>{true, false, false, false} << 1
                             << QByteArray("\1\0\0\0", 4);
    QTest::newRow("0 0 1 0") << std::optional(QByteArray("\0\0\1\0", 4))
                             << QList<bool>{false, false, true, false} << 3
                             << QByteArray("\0\0\1\0", 4);
    QTest::newRow("1 1 0 0") << std::optional(QByteArray("\1\1\0\0", 4))
                             << QList<bool>{false, true, false, false} << 2
                             << QByteArray("\0\1\0\0", 4);
    QTest::newRow("0 0 0 0") << std::optional(QByteArray("\0\0\0\0", 4))
                             << QList<bool>{false, false, false, false} << 1
                             << QByteArray("\0\0\0\0", 4);
    QTest::newRow("10 bytes") << std::optional(QByteArray("\0\0\0\1ABCDEF", 10))
                              << QList<bool>{false, false, false, true} << 4
                              << QByteArray("\0\0\0\1ABCDEF", 10);
}

void MainWindowTest::configAtStartAndClose()
{
    QFETCH(std::optional<QByteArray>, before);
    QFETCH(QList<bool>, buttons);
    QFETCH(int, port);
    QFETCH(QByteArray, after);
    if (before)
        putFile(configPath(), *before);

    auto form = makeForm();
    QCOMPARE(portButtons(*form), buttons);
    QCOMPARE(form->CiaComPort1().Port(), port);
    QVERIFY(form->CiaComPort1().Active());
    QVERIFY(rig_->boxes.messages.isEmpty());

    form->close();
    QCOMPARE(fileBytes(configPath()), after);
}

// A record that cannot be read ends the start-up work: the form's port and
// buttons stay, the port stays closed, and nothing is said.
void MainWindowTest::shortConfigLeavesPortClosed()
{
    putFile(configPath(), QByteArray("\0\1", 2));
    auto form = makeForm();
    QCOMPARE(portButtons(*form), (QList<bool>{true, false, false, false}));
    QCOMPARE(form->CiaComPort1().Port(), 1);
    QVERIFY(!form->CiaComPort1().Active());
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void MainWindowTest::cancelAfterMovingSelection()
{
    {
        auto form = makeForm();
        action(*form, "Opcje2")->trigger();
        form->findChild<QRadioButton*>("RadioButton6")->click();
        form->findChild<QPushButton*>("Button14")->click();
        QCOMPARE(visiblePanels(*form), QStringList());
        QCOMPARE(form->CiaComPort1().Port(), 1); // the port in use stays
        QVERIFY(form->CiaComPort1().Active());
        form->close();
    }
    QCOMPARE(fileBytes(configPath()), QByteArray("\0\1\0\0", 4));
    auto next = makeForm(); // the next start uses the new choice
    QCOMPARE(next->CiaComPort1().Port(), 2);
}

void MainWindowTest::chooseOpenablePort()
{
    auto form = makeForm();
    action(*form, "Opcje2")->trigger();
    form->findChild<QRadioButton*>("RadioButton8")->click(); // COM3
    form->findChild<QPushButton*>("Button13")->click();
    QCOMPARE(form->CiaComPort1().Port(), 3);
    QVERIFY(form->CiaComPort1().Active());
    QCOMPARE(visiblePanels(*form), QStringList());
    QVERIFY(rig_->boxes.messages.isEmpty());
}

void MainWindowTest::chooseUnopenablePort()
{
    auto form = makeForm();
    PseudoTerminal::makeMissing(3);
    action(*form, "Opcje2")->trigger();
    form->findChild<QRadioButton*>("RadioButton8")->click();
    form->findChild<QPushButton*>("Button13")->click();
    // The component's message, then why: the device is not there.
    QCOMPARE(rig_->boxes.messages,
             QStringList{QString::fromUtf8("Nie można otworzyć portu 'COM3'\n\nUrządzenie "
                                           "/nonexistent/kn330-com3 nie jest podłączone.")});
    QCOMPARE(form->portStateText(), QString::fromUtf8("COM3: odłączony"));
    QVERIFY(!form->CiaComPort1().Active());
    QCOMPARE(visiblePanels(*form), QStringList{"GroupBox7"}); // the panel stays for another choice
    QVERIFY(form->controlsEnabled());
}

void MainWindowTest::startWithUnopenablePort()
{
    PseudoTerminal::makeMissing(1);
    auto form = makeForm();
    QCOMPARE(rig_->boxes.messages,
             QStringList{QString::fromUtf8("Nie można otworzyć portu 'COM1'\n\nUrządzenie "
                                           "/nonexistent/kn330-com1 nie jest podłączone.")});
    QCOMPARE(form->portStateText(), QString::fromUtf8("COM1: odłączony"));
    QCOMPARE(rig_->boxes.titles, QStringList{qs(texts::kApplicationTitle)});
    QVERIFY(!form->CiaComPort1().Active());
    QVERIFY(form->isVisible());
}

void MainWindowTest::portTooltipsNameDevices()
{
    auto form = makeForm();
    const char* names[] = {"RadioButton5", "RadioButton6", "RadioButton8", "RadioButton7"};
    for (int i = 0; i < 4; ++i) {
        auto* button = form->findChild<QRadioButton*>(names[i]);
        QCOMPARE(button->text(), qs(texts::kPortCaptions[static_cast<std::size_t>(i)]));
        QVERIFY(button->toolTip().contains(QString::fromStdString(comDevicePath(i + 1))));
    }
}

void MainWindowTest::frequencyPanel()
{
    auto form = makeForm();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    for (int i = 0; i < 4; ++i) {
        auto* r = form->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(i + 1));
        QCOMPARE(r->text(), qs(texts::kFrequencyCaptions[static_cast<std::size_t>(i)]));
        QCOMPARE(r->pos(), QPoint(172, 36 + 28 * i));
        QCOMPARE(r->isChecked(), i == 0);
    }
    auto* set = form->findChild<QPushButton*>("Button7");
    QCOMPARE(set->text().remove('&'), qs(texts::kSetCaption));
    QVERIFY(set->font().bold());
    QSignalSpy pressed(set, &QPushButton::clicked);

    // Enter presses "Ustaw" only while the panel is shown.
    QTest::keyClick(form.get(), Qt::Key_Return);
    QCOMPARE(pressed.count(), 0);
    action(*form, "Opcje1")->trigger();
    QTest::keyClick(form.get(), Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
}

// The handlers hang on the controls themselves: renaming every control and
// menu item unhooks none of them.
void MainWindowTest::handlersDoNotHangOnNames()
{
    PseudoTerminal::makeMissing(1); // each run ends at once, at the port
    // The advice, and under it why the port did not open.
    const QString notOpen = qs(texts::kChoosePort) +
        QString::fromUtf8("\n\nUrządzenie /nonexistent/kn330-com1 nie jest podłączone.");
    auto form = makeForm();
    QPushButton* set = form->findChild<QPushButton*>("Button7");
    QPushButton* cancelFrequency = form->findChild<QPushButton*>("Button8");
    FormatPanel* vis = form->formatPanel("vis");
    QAction* frequencyItem = action(*form, "Opcje1");
    QAction* visItem = action(*form, "MILCOLD1");
    QAction* infoItem = action(*form, "Informacje1");
    for (QObject* child : form->findChildren<QObject*>())
        child->setObjectName("renamed");
    rig_->boxes.clear();

    frequencyItem->trigger();
    QVERIFY(form->frequencyPanel()->isVisible());
    set->click(); // "Ustaw": the frequency run, then the panel closes
    QCOMPARE(rig_->boxes.messages, QStringList{notOpen});
    QVERIFY(!form->frequencyPanel()->isVisible());
    frequencyItem->trigger();
    cancelFrequency->click();
    QVERIFY(!form->frequencyPanel()->isVisible());

    visItem->trigger();
    QCOMPARE(form->visibleFormatPanel(), vis);
    rig_->boxes.clear();
    vis->programButton()->click();
    QCOMPARE(rig_->boxes.messages, QStringList{notOpen});
    QVERIFY(form->controlsEnabled());
    vis->cancelButton()->click();
    QCOMPARE(form->visibleFormatPanel(), nullptr);

    rig_->boxes.clear();
    infoItem->trigger();
    QCOMPARE(rig_->boxes.messages, QStringList{qs(texts::kAboutText)});
}

void MainWindowTest::launcherClosesPort()
{
    auto form = makeForm();
    QVERIFY(form->CiaComPort1().Active());
    action(*form, "UruchomwersjDOSow1")->trigger();
    QVERIFY(!form->CiaComPort1().Active());
    QVERIFY(rig_->boxes.messages.isEmpty()); // the tool's outcome is not reported
}

// Whatever a handler throws reaches AppException through the event loop:
// the program goes on, only the serial component's errors are shown, and the
// window is enabled again.
void MainWindowTest::exceptionsEndInAppException_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("serial port error") << 0 << QStringList{"Port not open"};
    QTest::newRow("file error") << 1 << QStringList{};
    QTest::newRow("foreign exception") << 2 << QStringList{};
}

void MainWindowTest::exceptionsEndInAppException()
{
    QFETCH(int, kind);
    QFETCH(QStringList, shown);
    QVERIFY2(Kn330Application::instance(), "the test runs on the application class of kn330");
    auto form = makeForm();
    form->setEnabled(false); // as during a programming run
    bool ran = false;
    QTimer::singleShot(0, form.get(), [&] {
        ran = true;
        switch (kind) {
        case 0: throw ECiaComPort("Port not open");
        case 1: throw std::ios_base::failure("disk full");
        default: throw 42;
        }
    });
    QTRY_VERIFY(ran);
    QTRY_VERIFY(form->controlsEnabled());
    QCOMPARE(rig_->boxes.messages, shown);
}

int main(int argc, char** argv)
{
    Kn330Application app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
