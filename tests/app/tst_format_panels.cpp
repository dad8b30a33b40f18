// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The five format panels as built from the core's tables: every control with
// its initial value, hint, label and unit; the checks on the event the table
// names, with their messages and the value they put back; the panel's values
// as the encoder reads them. The layout is tst_layout's. Expected texts come
// from the tables, never retyped here.

#include "format_panel.h"
#include "mask_edit.h"
#include "qt_text.h"
#include "radio_group.h"
#include "window_font.h"

#include "edit_mask.h"
#include "format.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kn330;

namespace {

// A panel in a window of its own, with the messages its checks show
// collected instead of shown.
struct PanelWindow {
    QWidget window;
    QStringList messages;
    FormatPanel* panel;

    explicit PanelWindow(const FormatDef& format) : panel(nullptr)
    {
        // The font is set on the window before the panel exists, so the panel inherits it as a
        // child widget from the moment it is constructed.
        window.setFont(windowFont()); // the main window's font, so the layout is the real one
        // Each message the panel would show goes to this callback, which appends it to messages in
        // arrival order; a test then compares the whole list, so a check that fires twice shows up
        // as two entries.
        panel = new FormatPanel(
            format, [this](const QString& m) { messages << m; }, &window);
        // The window has no layout, so it is sized by hand to the panel; otherwise the panel could
        // be clipped and its children would not be visible.
        window.resize(panel->size());
        window.show();
        // Activation matters: hasFocus only reports true for a widget in the active window, so
        // type() and the focus checks would time out without it.
        window.activateWindow();
    }

    // Types into a field as the user does: focus in by Tab order (text
    // selected), then the keys.
    void type(TMaskEdit* edit, const QString& keys)
    {
        // Tab as the reason mimics reaching the field by keyboard, which is the path on which a
        // line edit selects its content.
        edit->setFocus(Qt::TabFocusReason);
        // QTRY_VERIFY keeps processing events until focus arrives or its timeout passes, since
        // focus changes are delivered through the event loop.
        QTRY_VERIFY(edit->hasFocus());
        // Selecting explicitly as well means the typed keys replace the whole content whatever the
        // field's own focus-in handling did.
        edit->selectAll();
        // keyClicks sends one key press and release per character, so a check that runs on change
        // sees every intermediate text: with "018", "0" and "01" pass and only the "8" triggers
        // the complaint.
        QTest::keyClicks(edit, keys);
    }
};

// The table's message for a field, as the test expects it verbatim; find's result is dereferenced
// directly, so the field must be in the format's table.
QString message(const FormatDef& format, std::string_view field)
{
    return qs(format.find(field)->check.message);
}

} // namespace

class FormatPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void initialControls_data();
    void initialControls();
    void buttons_data();
    void buttons();
    void changeChecks_data();
    void changeChecks();
    void exitChecks_data();
    void exitChecks();
    void exitCheckDoesNotKeepTheFocus();
    void programSetRunsChangeChecksOnly();
    void stateFeedsTheEncoder();
};

namespace {
// One data row per format in allFormats(), named and keyed by its suffix, shared by the per-format
// tests.
void addFormatRows()
{
    QTest::addColumn<QString>("suffix");
    for (const FormatDef* f : allFormats())
        QTest::newRow(f->suffix.data()) << qs(f->suffix);
}
} // namespace

void FormatPanelsTest::initialControls_data() { addFormatRows(); }

void FormatPanelsTest::initialControls()
{
    QFETCH(QString, suffix);
    // Each row carries only the suffix; the format itself is looked up again here in the test
    // function.
    const FormatDef& format = formatBySuffix(suffix.toStdString());
    PanelWindow w(format);
    QCOMPARE(w.panel->objectName(), qs(format.panelName));
    QCOMPARE(w.panel->title(), qs(format.caption));
    // Drawn 537 x 425; larger where the font needs more room (tst_layout).
    QVERIFY(w.panel->width() >= 537 && w.panel->height() >= 425);

    for (const FieldDef& f : format.fields) {
        const QString name = qs(f.name);
        // Every table field must exist as a child widget named exactly as in the table; a missing
        // one fails with its name.
        QWidget* control = w.panel->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->toolTip(), qs(f.hint));
        switch (f.kind) {
        case FieldKind::MaskEdit: {
            auto* e = qobject_cast<TMaskEdit*>(control);
            QVERIFY(e);
            QCOMPARE(e->editMask(), qs(f.mask));
            // The expected shown text is what the core's own EditMask makes of the initial text
            // under the field's mask, so panel and core must agree on fitting.
            QCOMPARE(e->shown().toStdString(), EditMask(f.mask).fit(f.initialText));
            // Only mask edits in the Params section get a separate "_label" child; other labelled
            // fields are found among all panel texts further down.
            if (!f.label.empty() && f.place.section == Section::Params) {
                auto* label = w.panel->findChild<QLabel*>(name + "_label");
                QVERIFY2(label, qPrintable(name));
                QCOMPARE(label->text(), qs(f.label));
            }
            if (!f.unit.empty()) {
                auto* unit = w.panel->findChild<QLabel*>(name + "_unit");
                QVERIFY2(unit, qPrintable(name));
                QCOMPARE(unit->text(), qs(f.unit));
            }
            break;
        }
        case FieldKind::CheckBox: {
            auto* c = qobject_cast<QCheckBox*>(control);
            QVERIFY(c);
            QCOMPARE(c->text(), qs(f.label));
            // A check box starts checked exactly when its table index is nonzero.
            QCOMPARE(c->isChecked(), f.initialIndex != 0);
            break;
        }
        case FieldKind::RadioGroup: {
            auto* g = qobject_cast<TRadioGroup*>(control);
            QVERIFY(g);
            QCOMPARE(g->itemIndex(), f.initialIndex);
            // Both radio items are expected to carry no text of their own.
            QVERIFY(g->item(0)->text().isEmpty() && g->item(1)->text().isEmpty());
            break;
        }
        }
    }

    // Row labels, headings and Centurion input functions, as texts on the
    // panel.
    QStringList texts;
    // findChildren searches recursively, so labels nested inside group boxes are collected too.
    for (QLabel* l : w.panel->findChildren<QLabel*>())
        texts << l->text();
    // Check box labels are skipped here because they are the box's own text, already compared
    // above.
    for (const FieldDef& f : format.fields)
        if (!f.label.empty() && f.kind != FieldKind::CheckBox)
            QVERIFY2(texts.contains(qs(f.label)), f.name.data());
    // Input functions appear wrapped in double quotes; empty entries in the table are skipped.
    for (std::string_view fn : format.inputFunctions)
        if (!fn.empty())
            QVERIFY2(texts.contains("\"" + qs(fn) + "\""), fn.data());
    QVERIFY(texts.contains(QString::fromUtf8("Konwencja wejść")));
    QVERIFY(texts.contains("NC / NO"));
    // Comparing presence with the flag checks both ways: the heading must be there when the format
    // has the feature and absent when it does not.
    QCOMPARE(texts.contains("B    P"), format.hasRestoreGroups);
    QCOMPARE(texts.contains(QString::fromUtf8("Powrót")), format.hasEventCodes);
    QCOMPARE(texts.contains("Aktywny"), format.hasEventCodes);
}

void FormatPanelsTest::buttons_data() { addFormatRows(); }

void FormatPanelsTest::buttons()
{
    QFETCH(QString, suffix);
    const FormatDef& format = formatBySuffix(suffix.toStdString());
    PanelWindow w(format);
    // The four buttons with their positions at the design size of 537 x 425.
    const struct {
        const ButtonDef& def;
        QPushButton* button;
        QPoint pos;
    } expected[] = {
        {format.loadButton, w.panel->loadButton(), {344, 346}},
        {format.saveButton, w.panel->saveButton(), {440, 346}},
        {format.programButton, w.panel->programButton(), {344, 386}},
        {format.cancelButton, w.panel->cancelButton(), {440, 386}},
    };
    for (const auto& e : expected) {
        QCOMPARE(e.button->objectName(), qs(e.def.name));
        // '&' marks the mnemonic in the caption and is stripped before comparing with the table
        // caption.
        QCOMPARE(e.button->text().remove('&'), qs(e.def.caption)); // '&': the Alt letter
        // "Programuj" also names its key.
        QCOMPARE(e.button->toolTip(),
                 qs(e.def.hint) + (&e.def == &format.programButton ? " (F5)" : ""));
        QCOMPARE(e.button->font().bold(), e.def.bold);
        // At the bottom right: where the panel grew, they moved along.
        const QPoint grown(w.panel->width() - 537, w.panel->height() - 425);
        // The size stays 75 x 25 whatever the panel's size; only the position moves.
        QCOMPARE(e.button->geometry(), QRect(e.pos + grown, QSize(75, 25)));
    }
}

// Typed input into a field whose check runs on change: the message the
// table gives (or none) and the text the field ends with.
void FormatPanelsTest::changeChecks_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("complains");
    QTest::addColumn<QString>("result");

    // Columns: complains means exactly one message equal to the table's message for that field,
    // and result is the field's Text() after the keys.
    QTest::newRow("okt octal digit 8 clears") << "okt"
                                              << "Nr_nad_okt"
                                              << "8" << true << "";
    QTest::newRow("okt 8 in the last place clears") << "okt"
                                                    << "Nr_nad_okt"
                                                    << "018" << true << "";
    QTest::newRow("okt octal 777 passes") << "okt"
                                          << "Nr_nad_okt"
                                          << "777" << false << "777";
    QTest::newRow("okt alarms 0 gives 4") << "okt"
                                          << "Licz_alarm_okt"
                                          << "0" << true << "4";
    QTest::newRow("okt codes typed 0 is unfilled") << "okt"
                                                   << "Licz_kod_okt"
                                                   << "0" << false << "";
    QTest::newRow("okt tests typed 0 is unfilled") << "okt"
                                                   << "Licz_test_okt"
                                                   << "0" << false << "";
    QTest::newRow("okt group Q gives P") << "okt"
                                         << "Nr_grup_okt"
                                         << "q" << true << "P";
    QTest::newRow("okt group lower case b") << "okt"
                                            << "Nr_grup_okt"
                                            << "b" << false << "B";
    QTest::newRow("okt system 5 clears") << "okt"
                                         << "Nr_sys_okt"
                                         << "5" << true << "";
    QTest::newRow("okt test quarters 4 gives 0") << "okt"
                                                 << "Czas_test_okt"
                                                 << "4" << true << "0";
    QTest::newRow("okt mains quarters 9 gives 0") << "okt"
                                                  << "Czas_zas_okt"
                                                  << "9" << true << "0";
    QTest::newRow("dec system 0 gives 1") << "dec"
                                          << "MaskEdit1"
                                          << "0" << true << "1";
    QTest::newRow("dec system 8 gives 1") << "dec"
                                          << "MaskEdit1"
                                          << "8" << true << "1";
    QTest::newRow("dec system 7 passes") << "dec"
                                         << "MaskEdit1"
                                         << "7" << false << "7";
    QTest::newRow("dec codes 0 gives 8") << "dec"
                                         << "Licz_kod_dec"
                                         << "0" << true << "8";
    QTest::newRow("dec test quarters 5 gives 0") << "dec"
                                                 << "Czas_test_dec"
                                                 << "5" << true << "0";
    QTest::newRow("vis octal 8 clears") << "vis"
                                        << "Nr_nad_vis"
                                        << "8" << true << "";
}

// A change check is expected to fire while typing, before the field is left.
void FormatPanelsTest::changeChecks()
{
    QFETCH(QString, suffix);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(bool, complains);
    QFETCH(QString, result);
    const FormatDef& format = formatBySuffix(suffix.toStdString());
    PanelWindow w(format);
    // The field is looked up by table name; the row must name a mask edit on that panel.
    TMaskEdit* edit = w.panel->edit(field.toStdString());

    w.type(edit, keys);
    QCOMPARE(w.messages,
             complains ? QStringList{message(format, field.toStdString())} : QStringList{});
    QCOMPARE(edit->Text(), result);
    // A change check leaves the focus in the field being typed into.
    QVERIFY(edit->hasFocus());
}

// Typed input into a field whose check runs when the field is left.
void FormatPanelsTest::exitChecks_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("complains");
    QTest::addColumn<QString>("result");

    // Same columns as the change checks, but here the complaint may only come after Tab leaves the
    // field.
    QTest::newRow("okt test hours 64 gives 63") << "okt"
                                                << "Czas_testh_okt"
                                                << "64" << true << "63";
    QTest::newRow("okt test hours 63 passes") << "okt"
                                              << "Czas_testh_okt"
                                              << "63" << false << "63";
    QTest::newRow("dec 9999 gives 0001") << "dec"
                                         << "Nr_nad_dec"
                                         << "9999" << true << "0001";
    QTest::newRow("dec 8191 passes") << "dec"
                                     << "Nr_nad_dec"
                                     << "8191" << false << "8191";
    QTest::newRow("dec 0000 passes") << "dec"
                                     << "Nr_nad_dec"
                                     << "0000" << false << "0000";
    QTest::newRow("dec test hours 99 gives 63") << "dec"
                                                << "Czash_test_dec"
                                                << "99" << true << "63";
    QTest::newRow("vis code G gives F") << "vis"
                                        << "Kod3"
                                        << "g" << true << "F";
    QTest::newRow("vis code a passes as A") << "vis"
                                            << "Kodp2"
                                            << "a" << false << "A";
    QTest::newRow("vis test code Z gives F") << "vis"
                                             << "Kodt"
                                             << "z" << true << "F";
    QTest::newRow("vis system 256 gives 255") << "vis"
                                              << "Nr_sys_vis"
                                              << "256" << true << "255";
    QTest::newRow("vis codes 16 gives 15") << "vis"
                                           << "Licz_kod_vis"
                                           << "16" << true << "15";
    QTest::newRow("vis test quarters 4 gives 0") << "vis"
                                                 << "Czas_test_vis"
                                                 << "4" << true << "0";
    QTest::newRow("vis mains quarters 7 gives 0") << "vis"
                                                  << "Czas_zasil_vis"
                                                  << "7" << true << "0";
    QTest::newRow("nok network 512 gives 511") << "nok"
                                               << "Nr_sieci_nok"
                                               << "512" << true << "511";
    QTest::newRow("nok subscriber 999 gives 255") << "nok"
                                                  << "Nr_nad_nok"
                                                  << "999" << true << "255";
    QTest::newRow("nok codes 31 gives 30") << "nok"
                                           << "Licz_kod_nok"
                                           << "31" << true << "30";
    QTest::newRow("nok alarms 16 gives 15") << "nok"
                                            << "Licz_alarm_nok"
                                            << "16" << true << "15";
    QTest::newRow("nok test time 256 gives 255") << "nok"
                                                 << "Czas_test_nok"
                                                 << "256" << true << "255";
    QTest::newRow("nok mains quarters 4 gives 0") << "nok"
                                                  << "Czas_zas_nok"
                                                  << "4" << true << "0";
    QTest::newRow("mul network 512 gives 511") << "mul"
                                               << "Nr_sieci_mul"
                                               << "512" << true << "511";
    QTest::newRow("mul network 000 passes") << "mul"
                                            << "Nr_sieci_mul"
                                            << "000" << false << "000";
    QTest::newRow("mul mains quarters 9 gives 0") << "mul"
                                                  << "Czas_zasil_mul"
                                                  << "9" << true << "0";
}

void FormatPanelsTest::exitChecks()
{
    QFETCH(QString, suffix);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(bool, complains);
    QFETCH(QString, result);
    const FormatDef& format = formatBySuffix(suffix.toStdString());
    PanelWindow w(format);
    TMaskEdit* edit = w.panel->edit(field.toStdString());

    w.type(edit, keys);
    // Typing alone must produce no message, proving that the check is bound to leaving the field
    // and not to change.
    QVERIFY(w.messages.isEmpty()); // nothing before the field is left
    QTest::keyClick(edit, Qt::Key_Tab);
    // The focus-out is delivered through the event loop, so the test waits for it before looking
    // at messages.
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(w.messages,
             complains ? QStringList{message(format, field.toStdString())} : QStringList{});
    QCOMPARE(edit->Text(), result);
}

// A check that corrects the field lets the focus go where the user sent it.
void FormatPanelsTest::exitCheckDoesNotKeepTheFocus()
{
    // A mouse move of the focus to another field: the correcting exit check on the left field must
    // not pull the focus back.
    PanelWindow w(centurionNok());
    TMaskEdit* edit = w.panel->edit("Nr_sieci_nok");
    TMaskEdit* next = w.panel->edit("Nr_nad_nok");
    w.type(edit, "999");
    next->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(next->hasFocus());
    // Pending events are processed once more, so any deferred attempt to refocus the corrected
    // field would have run before the second check.
    QCoreApplication::processEvents();
    QVERIFY(next->hasFocus());
    QCOMPARE(w.messages.size(), 1);
    // 999 is over the network range and the exit check sets the table's limit, 511, as in the
    // exitChecks row for 512.
    QCOMPARE(edit->Text(), QString("511"));
}

// The program's changes (a settings file being loaded) raise the change
// checks, never the exit checks.
void FormatPanelsTest::programSetRunsChangeChecksOnly()
{
    PanelWindow w(larsOkt());
    // "181" contains the non-octal digit 8, so the change check clears the field and reports one
    // message, just as typed input would.
    w.panel->setFieldText("Nr_nad_okt", "181");
    QCOMPARE(w.messages, QStringList{message(larsOkt(), "Nr_nad_okt")});
    QCOMPARE(w.panel->edit("Nr_nad_okt")->Text(), QString());

    w.messages.clear();
    // 99 is above the 63 that the exit check would set, yet stays, showing that setting text from
    // the program does not run the exit check.
    w.panel->setFieldText("Czas_testh_okt", "99");
    QVERIFY(w.messages.isEmpty());
    QCOMPARE(w.panel->edit("Czas_testh_okt")->Text(), QString("99"));
}

void FormatPanelsTest::stateFeedsTheEncoder()
{
    PanelWindow w(larsOkt());
    // Defaults give the block the LARS octal transmitters expect.
    const Block defaults = larsOkt().blocks.at(0).encode(w.panel->state());
    const Block expected = {0x01, 0xFF, 0x1C, 0xCA, 0xA0, 0x0C, 0x50, 0x10, 0x03, 0x04};
    QCOMPARE(defaults, expected);

    w.panel->setFieldText("Nr_grup_okt", "B");
    w.panel->setFieldText("Nr_sys_okt", "2");
    w.panel->setFieldText("Nr_nad_okt", "123");
    // An index of -1 means no item selected; the state must report it unchanged rather than
    // falling back to a default.
    w.panel->setItemIndex("Wej8_okt", -1);
    w.panel->setChecked("Alarm_zas_akt", false);
    PanelState s = w.panel->state();
    QCOMPARE(s.text("Nr_nad_okt"), std::string("123"));
    QCOMPARE(s.index("Wej8_okt"), -1);
    QCOMPARE(s.checked("Alarm_zas_akt"), false);
    w.panel->setItemIndex("Wej8_okt", 0);
    // The state is taken again after the change, since an earlier PanelState is not expected to
    // follow later panel edits.
    s = w.panel->state();
    QCOMPARE(s.index("Wej8_okt"), 0);
    const Block b = larsOkt().blocks.at(0).encode(s);
    // Only the last two bytes are compared; the expected values come from the settings made above
    // on group, system, number, the Wej8 item and the check box.
    QCOMPARE(b[8], std::uint8_t{0xA7});
    QCOMPARE(b[9], std::uint8_t{0x18});
}

// QTEST_MAIN creates the application object and runs each private slot, calling each _data slot
// first for its rows; the included moc file supplies the Q_OBJECT code for this class.
QTEST_MAIN(FormatPanelsTest)
#include "tst_format_panels.moc"
