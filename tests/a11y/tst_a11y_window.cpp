// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The window as a screen reader and a keyboard-only installer meet it: every
// input of every panel has a name of its own and keeps its hint as its
// description, Tab goes through a panel in reading order and reaches every
// button, Space and Return press the focused button, Return in the menu acts
// on the menu (never on "Ustaw"), a panel chosen from the menu has the focus
// on its first input, a run gives the focus back to its button, and the
// access-code dialog is named and ordered as the installers know it without
// giving the code away.
// COM1 to COM4 are paths that do not exist; every modal window that a
// pressed button opens is answered by the test.

#include "format_panel.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "modal_answerer.h"
#include "qt_text.h"
#include "radio_group.h"
#include "test.h"

#include "format.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

using namespace kn330;

namespace {

QAccessibleInterface* accessible(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

QString nameOf(QObject* o) { return accessible(o)->text(QAccessible::Name); }

// Whatever modal window a pressed button opens is closed: message boxes by
// OK, dialogs (file choice) by cancelling them, so no file is touched.
testing::ModalPolicy closeEverything()
{
    testing::ModalPolicy p;
    p.codeDialog = [](TForm2& d) { d.reject(); };
    p.fileDialog = [](QFileDialog& d) { d.reject(); };
    p.otherDialog = [](QDialog& d) { d.reject(); };
    return p;
}

// The window shown, active, with one panel picked by the menu's handlers.
struct Window {
    QTemporaryDir programDir;
    testing::ModalAnswerer closer{closeEverything()};
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(programDir.path());

    Window()
    {
        form->show();
        form->activateWindow();
    }

    // "okt" ... "mul", or "GroupBox4" (frequency) / "GroupBox7" (port).
    QGroupBox* open(const QString& panel)
    {
        if (panel == "GroupBox4")
            form->Opcje1Click();
        else if (panel == "GroupBox7")
            form->Opcje2Click();
        else
            form->chooseFormat(panel.toStdString());
        auto* box = panel.startsWith("GroupBox") ? form->findChild<QGroupBox*>(panel)
                                                 : form->formatPanel(panel.toStdString());
        return box;
    }
};

void addPanelRows()
{
    QTest::addColumn<QString>("panel");
    for (const FormatDef* format : allFormats())
        QTest::newRow(format->panelName.data()) << qs(format->suffix);
    QTest::newRow("GroupBox4") << QStringLiteral("GroupBox4");
    QTest::newRow("GroupBox7") << QStringLiteral("GroupBox7");
}

// What a reader lists as the panel's inputs: every visible edit, check box,
// radio button and button below it in the accessibility tree.
void collectInputs(QAccessibleInterface* node, QList<QAccessibleInterface*>& out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child == nullptr || child->state().invisible)
            continue;
        switch (child->role()) {
        case QAccessible::EditableText:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::Button: out << child; break;
        default: break;
        }
        collectInputs(child, out);
    }
}

// Where Tab should stop: every control that takes the focus, but of a
// radio group only its selected item.
bool isTabStop(QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    auto* radio = qobject_cast<QRadioButton*>(w);
    return radio == nullptr || radio->isChecked();
}

// The Tab stops in reading order: the parameters' column, then the right
// column (the inputs and, below them, the buttons), each row by row and from
// left to right. Worked out from where the controls stand on screen.
QList<QWidget*> readingOrder(QGroupBox* panel)
{
    auto* paramsArea = panel->findChild<QWidget*>("ParamsArea");
    struct Stop {
        QWidget* widget;
        int column;
        QPoint centre;
    };
    QList<Stop> stops;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (!isTabStop(w))
            continue;
        const int column = (paramsArea && paramsArea->isAncestorOf(w)) ? 0 : 1;
        stops.push_back({w, column, w->mapTo(panel, w->rect().center())});
    }
    // Rows: controls whose centres lie within a few pixels of each other.
    std::sort(stops.begin(), stops.end(),
              [](const Stop& a, const Stop& b) { return a.centre.y() < b.centre.y(); });
    std::map<QWidget*, int> row;
    int r = 0;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (i > 0 && stops[i].centre.y() - stops[i - 1].centre.y() > 4)
            ++r;
        row[stops[i].widget] = r;
    }
    std::stable_sort(stops.begin(), stops.end(), [&row](const Stop& a, const Stop& b) {
        return std::tuple(a.column, row[a.widget], a.centre.x()) <
            std::tuple(b.column, row[b.widget], b.centre.x());
    });
    QList<QWidget*> order;
    for (const Stop& s : stops)
        order << s.widget;
    return order;
}

QStringList names(const QList<QWidget*>& widgets)
{
    QStringList out;
    for (QWidget* w : widgets)
        out << (w ? nameOf(w) : QStringLiteral("<none>"));
    return out;
}

} // namespace

class A11yWindowTest : public QObject {
    Q_OBJECT
private slots:
    void inputsHaveUniqueNames_data() { addPanelRows(); }
    void inputsHaveUniqueNames();
    void namesSayRowAndColumn_data();
    void namesSayRowAndColumn();
    void hintsAreDescriptions();
    void tabFollowsReadingOrder_data() { addPanelRows(); }
    void tabFollowsReadingOrder();
    void spacePressesEveryButton_data() { addPanelRows(); }
    void spacePressesEveryButton();
    void returnPressesTheFocusedButton_data() { addPanelRows(); }
    void returnPressesTheFocusedButton();
    void returnInTheMenuActsOnTheMenu_data();
    void returnInTheMenuActsOnTheMenu();
    void menuChoiceFocusesTheFirstInput_data() { addPanelRows(); }
    void menuChoiceFocusesTheFirstInput();
    void arrowsChooseWithinARadioGroup();
    void setIsTheFrequencyPanelsDefault();
    void accessCodeDialog();
    void accessCodeStaysSecret();
};

void A11yWindowTest::inputsHaveUniqueNames()
{
    QFETCH(QString, panel);
    Window w;
    QGroupBox* box = w.open(panel);
    QVERIFY(box->isVisible());

    QList<QAccessibleInterface*> inputs;
    collectInputs(accessible(box), inputs);
    QVERIFY(inputs.size() >= 4); // at least the panel's buttons

    QMap<QString, int> seen;
    for (QAccessibleInterface* input : inputs) {
        const QString name = input->text(QAccessible::Name).trimmed();
        QVERIFY2(!name.isEmpty(), qPrintable(input->object()->objectName() + " has no name"));
        ++seen[name];
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QVERIFY2(
            it.value() == 1,
            qPrintable(QStringLiteral("\"%1\" names %2 inputs").arg(it.key()).arg(it.value())));
}

void A11yWindowTest::namesSayRowAndColumn_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("item"); // radio item, -1 for the control itself
    QTest::addColumn<QString>("name");
    const auto row = [](const char* tag, const char* suffix, const char* control, int item,
                        const char* name) {
        QTest::newRow(tag) << suffix << control << item << QString::fromUtf8(name);
    };
    // One label, one field: the label is the name.
    row("own label", "okt", "Nr_nad_okt", -1, "Numer nadajnika (000-777):");
    row("own label, dec", "dec", "MaskEdit1", -1, "Numer systemu:");
    // One label, two fields: each by its unit.
    row("hours", "okt", "Czas_testh_okt", -1, "Czas powtarzania testów: [h]");
    row("quarter hours", "okt", "Czas_test_okt", -1, "Czas powtarzania testów: [kwd]");
    row("quarter hours, nok", "nok", "Czas_zas_nok", -1, "Opóźnienie zaniku zasilania: [kwd]");
    row("label and unit", "mul", "Czas_test_mul", -1, "Czas powtarzania testów: [min.]");
    // Radio items by input and meaning.
    row("NC", "okt", "Wej3_okt", 0, "Wejście 3: NC");
    row("NO", "okt", "Wej3_okt", 1, "Wejście 3: NO");
    row("B", "okt", "Wej3AB_okt", 0, "Wejście 3: B");
    row("P", "okt", "Wej3AB_okt", 1, "Wejście 3: P");
    row("NO, Centurion", "mul", "Wej8_mul", 1, "Wejście 8: NO");
    // MILCOL D codes by row and column; the lone test code by its label.
    row("alarm code", "vis", "Kod3", -1, "Wejście 3: Alarm");
    row("restore code", "vis", "Kodp3", -1, "Wejście 3: Powrót");
    row("test code", "vis", "Kodt", -1, "Kod testu okresowego:");
    row("mains alarm code", "vis", "Kod_zanik_zas", -1, "Kod zaniku zasilania sieciowego: Alarm");
    row("mains restore code", "vis", "Kod_pow_zas", -1, "Kod zaniku zasilania sieciowego: Powrót");
    row("battery restore code", "vis", "Kod_pow_niska_bat", -1,
        "Kod niskiego napięcia akumulatora: Powrót");
    // Check boxes by caption; the two without one by row and "Aktywny".
    row("caption", "okt", "Alarm_zas_akt", -1, "Alarm zaniku zasilania aktywny:");
    row("mains switch", "vis", "Zasil_akt", -1, "Kod zaniku zasilania sieciowego: Aktywny");
    row("battery switch", "vis", "Bat_akt", -1, "Kod niskiego napięcia akumulatora: Aktywny");
}

void A11yWindowTest::namesSayRowAndColumn()
{
    QFETCH(QString, suffix);
    QFETCH(QString, control);
    QFETCH(int, item);
    QFETCH(QString, name);
    Window w;
    FormatPanel* panel = static_cast<FormatPanel*>(w.open(suffix));
    QWidget* widget = panel->findChild<QWidget*>(control);
    QVERIFY(widget);
    if (item >= 0)
        widget = static_cast<TRadioGroup*>(widget)->item(item);
    QCOMPARE(nameOf(widget).trimmed(), name);
}

// Every hint of the tables reaches a reader as the description of the
// control it belongs to; a radio group's hint is told by each of its items.
void A11yWindowTest::hintsAreDescriptions()
{
    Window w;
    for (const FormatDef* format : allFormats()) {
        FormatPanel* panel = w.form->formatPanel(format->suffix);
        for (const FieldDef& field : format->fields) {
            if (field.hint.empty())
                continue;
            QList<QWidget*> controls;
            if (field.kind == FieldKind::RadioGroup) {
                TRadioGroup* group = panel->radioGroup(field.name);
                controls = {group->item(0), group->item(1)};
            } else {
                controls = {field.kind == FieldKind::MaskEdit
                                ? static_cast<QWidget*>(panel->edit(field.name))
                                : panel->checkBox(field.name)};
            }
            for (QWidget* c : controls)
                QVERIFY2(accessible(c)->text(QAccessible::Description) == qs(field.hint),
                         qPrintable(qs(field.name) + ": " +
                                    accessible(c)->text(QAccessible::Description)));
        }
        for (const auto& [button, def] : {std::pair{panel->loadButton(), format->loadButton},
                                          std::pair{panel->saveButton(), format->saveButton},
                                          std::pair{panel->programButton(), format->programButton}})
            QCOMPARE(accessible(button)->text(QAccessible::Description),
                     qs(def.hint) + (button == panel->programButton() ? " (F5)" : ""));
    }
}

void A11yWindowTest::tabFollowsReadingOrder()
{
    QFETCH(QString, panel);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QGroupBox* box = w.open(panel);

    const QList<QWidget*> expected = readingOrder(box);
    // The buttons stand below the inputs, so they come last in reading.
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
        QVERIFY2(expected.contains(b), qPrintable(b->text() + " cannot be reached by Tab"));
        if (auto* inputs = box->findChild<QWidget*>("InputsArea"))
            QVERIFY(b->geometry().top() >= inputs->geometry().bottom());
    }

    // Tab from the window's start lands on the first field, then goes round.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    QTest::keyClick(w.form.get(), Qt::Key_Tab);
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(names(visited), names(expected + QList<QWidget*>{expected.first()}));
    QVERIFY(QApplication::activeModalWidget() == nullptr); // no check complained on the way
}

void A11yWindowTest::spacePressesEveryButton()
{
    QFETCH(QString, panel);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    const QList<QPushButton*> buttons = w.open(panel)->findChildren<QPushButton*>();
    QVERIFY(!buttons.isEmpty());
    for (QPushButton* b : buttons) {
        w.open(panel);            // a pressed "Anuluj" hid it
        w.form->activateWindow(); // back from the box a pressed button showed
        QVERIFY2(QTest::qWaitForWindowActive(w.form.get()), qPrintable(b->text()));
        for (int tabs = 0; QApplication::focusWidget() != b && tabs < 100; ++tabs) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr ? focus : w.form.get(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), b);
        QSignalSpy pressed(b, &QPushButton::clicked);
        QTest::keyClick(b, Qt::Key_Space);
        QCOMPARE(pressed.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            w.form->controlsEnabled() && QApplication::activeModalWidget() == nullptr, 10000);
    }
}

// Return presses the focused button, whatever panel it is on ("Anuluj" of
// the frequency panel too, never "Ustaw" instead), and after a run the focus
// is back on the button that started it.
void A11yWindowTest::returnPressesTheFocusedButton()
{
    QFETCH(QString, panel);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    auto* set = w.form->findChild<QPushButton*>("Button7");
    const QList<QPushButton*> buttons = w.open(panel)->findChildren<QPushButton*>();
    QVERIFY(!buttons.isEmpty());
    for (QPushButton* b : buttons) {
        w.open(panel);
        w.form->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(w.form.get()), qPrintable(b->text()));
        b->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), b);
        QSignalSpy pressed(b, &QPushButton::clicked);
        QSignalSpy setPressed(set, &QPushButton::clicked);
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(setPressed.count(), b == set ? 1 : 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            w.form->controlsEnabled() && QApplication::activeModalWidget() == nullptr, 10000);
        if (!b->isVisible())
            continue; // "Anuluj", "Wybierz" and "Ustaw" close their panel
        // Back from the box or dialog (a desktop activates the window again).
        w.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
        QTRY_COMPARE(QApplication::focusWidget(), b);
    }
}

// With the frequency panel shown, Return in the menu acts on the menu item:
// it never starts a frequency run.
void A11yWindowTest::returnInTheMenuActsOnTheMenu_data()
{
    QTest::addColumn<int>("rights"); // from "Wybór systemu"
    QTest::addColumn<bool>("opensMenu");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Wybór systemu, first item") << 0 << true << "GroupBox1";
    QTest::newRow("Opcje") << 2 << false << "GroupBox7";
    QTest::newRow("Informacje") << 3 << true << "GroupBox4"; // its first item: the about box
}

void A11yWindowTest::returnInTheMenuActsOnTheMenu()
{
    QFETCH(int, rights);
    QFETCH(bool, opensMenu);
    QFETCH(QString, shown);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QGroupBox* frequency = w.open("GroupBox4");
    QSignalSpy setPressed(w.form->findChild<QPushButton*>("Button7"), &QPushButton::clicked);
    const auto press = [](Qt::Key key) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup != nullptr ? popup : QApplication::focusWidget(), key);
    };
    press(Qt::Key_Alt);
    QTRY_VERIFY(w.form->menuBar()->hasFocus());
    for (int i = 0; i < rights; ++i)
        press(Qt::Key_Right);
    press(Qt::Key_Return);
    if (opensMenu) {
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        press(Qt::Key_Return);
    }
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr &&
                QApplication::activeModalWidget() == nullptr);
    QCOMPARE(setPressed.count(), 0);
    QVERIFY(w.form->findChild<QGroupBox*>(shown)->isVisible());
    QCOMPARE(frequency->isVisible(), shown == "GroupBox4");
}

// A panel chosen from the menu has the focus on its first input, where Tab
// into it would land (of a radio group, the selected item).
void A11yWindowTest::menuChoiceFocusesTheFirstInput()
{
    QFETCH(QString, panel);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QGroupBox* box = w.open(panel);
    QWidget* first = readingOrder(box).value(0);
    QVERIFY(first != nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), first);
    // Also when another panel had the focus before.
    w.open(panel == "GroupBox7" ? "GroupBox4" : "GroupBox7");
    w.open(panel);
    QTRY_COMPARE(QApplication::focusWidget(), first);
}

// An input's convention is changed from the keyboard: the arrows select the
// other item of the group, and Tab then leaves from the new selection and
// comes back to it.
void A11yWindowTest::arrowsChooseWithinARadioGroup()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    auto* panel = static_cast<FormatPanel*>(w.open("okt"));
    TRadioGroup* group = panel->radioGroup("Wej3_okt");
    QCOMPARE(group->itemIndex(), 0);
    group->item(0)->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), group->item(0));

    QTest::keyClick(group->item(0), Qt::Key_Right);
    QCOMPARE(group->itemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), group->item(1));
    QCOMPARE(panel->state().index("Wej3_okt"), 1);

    QTest::keyClick(group->item(1), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(),
             panel->radioGroup("Wej3AB_okt")->item(1)); // "P", selected
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), group->item(1));
}

// Enter presses "Ustaw" while the frequency panel is shown; a reader is
// told it is the default button.
void A11yWindowTest::setIsTheFrequencyPanelsDefault()
{
    Window w;
    QGroupBox* box = w.open("GroupBox4");
    auto* set = box->findChild<QPushButton*>("Button7");
    QVERIFY(accessible(set)->state().defaultButton);
    QVERIFY(!accessible(box->findChild<QPushButton*>("Button8"))->state().defaultButton);
}

// The dialog's field is named by its label; Tab goes field, "OK",
// "Anuluj", and Space presses the focused button.
void A11yWindowTest::accessCodeDialog()
{
    TForm2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(nameOf(dialog.MaskEdit1), dialog.Label1->text());

    QCOMPARE(QApplication::focusWidget(), dialog.MaskEdit1);
    const QList<QWidget*> expected{dialog.Button1, dialog.Button2, dialog.MaskEdit1};
    QList<QWidget*> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, expected);

    QTest::keyClick(dialog.MaskEdit1, Qt::Key_Tab); // to "OK"
    QTest::keyClick(dialog.Button1, Qt::Key_Tab);   // to "Anuluj"
    QTest::keyClick(dialog.Button2, Qt::Key_Space);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.AccessCode(), std::string("****"));
}

// A reader gets the field's name and bullets, never the code itself.
void A11yWindowTest::accessCodeStaysSecret()
{
    TForm2 dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.MaskEdit1->setFocus();
    dialog.MaskEdit1->selectAll();
    QTest::keyClicks(dialog.MaskEdit1, "K9#z");
    QCOMPARE(dialog.MaskEdit1->Text(), QStringLiteral("K9#z"));

    QAccessibleInterface* field = accessible(dialog.MaskEdit1);
    QStringList told{field->text(QAccessible::Name), field->text(QAccessible::Value),
                     field->text(QAccessible::Description)};
    if (QAccessibleTextInterface* text = field->textInterface())
        told << text->text(0, text->characterCount());
    for (const QString& t : told)
        QVERIFY2(!t.contains("K9") && !t.contains("#z"), qPrintable(t));
}

QTEST_MAIN(A11yWindowTest)
#include "tst_a11y_window.moc"
