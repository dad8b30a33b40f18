// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The layout with the font in use. ctest runs this test under several font
// configurations (tests/fonts) and DPI settings, see tests/app/CMakeLists.txt.
// In the window with each of its panels, the access-code dialog and the about
// box: every control lies inside its panel and every panel inside the window,
// no two controls overlap, every text gets the room it needs, and a control
// whose text fits keeps its drawn size. The window, its dialogs and its
// message boxes share one font.

#include "application.h"
#include "format.h"
#include "format_panel.h"
#include "journal_dialog.h"
#include "kodpin.h"
#include "mask_edit.h"
#include "port_device_box.h"
#include "preferences.h"
#include "pseudo_terminal.h"
#include "test.h"
#include "ui_translations.h"
#include "window_font.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A panel or dialog and the controls on it that show a text or take input.
struct Surface {
    QWidget* root = nullptr;
    QRect inside; // where its controls may lie, in root's coordinates
    QList<QWidget*> controls;

    QRect rectOf(const QWidget* w) const { return {w->mapTo(root, QPoint(0, 0)), w->size()}; }
};

Surface surfaceOf(QWidget* root, QRect inside)
{
    Surface s{root, inside, {}};
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisibleTo(root) &&
            (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
             qobject_cast<QLineEdit*>(w)))
            s.controls << w;
    return s;
}

QString describe(const QWidget* w)
{
    return w->objectName() + " \"" + w->property("text").toString() + "\"";
}

// The control's text shown whole: labels and check or radio buttons get
// their size hint; a push button's caption and an edit's text (bullets for a
// hidden one) fit inside its frame.
QString textFault(const QWidget* w)
{
    const QFontMetrics fm(w->font());
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        const QSize hint = label->sizeHint();
        const bool fits = label->wordWrap()
            ? label->height() >= label->heightForWidth(label->width())
            : label->width() >= hint.width() && label->height() >= hint.height();
        return fits ? QString() : describe(w) + QStringLiteral(" is cut");
    }
    if (const auto* push = qobject_cast<const QPushButton*>(w)) {
        const int iconWidth = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
        // As shown: the "&" of an Alt letter takes no room.
        const int textWidth = fm.size(Qt::TextShowMnemonic, push->text()).width();
        if (textWidth + iconWidth + 10 > push->width() ||
            fm.height() + 4 > push->height())
            return describe(w) + QStringLiteral(" fills its button");
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        const QSize hint = button->sizeHint();
        return button->width() >= hint.width() && button->height() >= hint.height()
            ? QString()
            : describe(w) + QStringLiteral(" is cut");
    }
    if (const auto* box = qobject_cast<const QComboBox*>(w)) {
        // The closed box's text, drawn a pixel in from each side of its field.
        QStyleOptionComboBox option;
        option.initFrom(box);
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, box);
        if (fm.horizontalAdvance(box->currentText()) > field.width() - 2)
            return describe(w) + " cuts \"" + box->currentText() + "\"";
        return {};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // Frame and QLineEdit's margins: at least 4 pixels on each side.
        if (fm.horizontalAdvance(edit->displayText()) + 8 > edit->width() ||
            fm.height() + 4 > edit->height())
            return describe(w) + " clips \"" + edit->displayText() + "\"";
        return {};
    }
    return {};
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kn330::testing::PseudoTerminals> ports_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TForm1> form_;

    // Shows the surface of the row and hands it to `check`; the about box is
    // checked while it is up.
    void withSurface(const QString& which, const std::function<void(const Surface&)>& check)
    {
        if (which == "access code") {
            TForm2 dialog(form_.get());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            check(surfaceOf(&dialog, dialog.rect()));
            return;
        }
        if (which == "about") {
            bool checked = false;
            QTimer::singleShot(0, this, [&] {
                QWidget* box = QApplication::activeModalWidget();
                if (box != nullptr) {
                    check(surfaceOf(box, box->rect()));
                    checked = true;
                    box->close();
                }
            });
            form_->Informacje1Click();
            QVERIFY(checked);
            return;
        }
        QWidget* panel = nullptr;
        if (which == "frequency")
            panel = form_->frequencyPanel();
        else if (which == "port")
            panel = form_->portPanel();
        else if (which != "window")
            panel = form_->formatPanel(which.toStdString());
        if (panel == form_->frequencyPanel())
            form_->Opcje1Click();
        else if (panel == form_->portPanel())
            form_->Opcje2Click();
        else if (panel != nullptr)
            form_->chooseFormat(which.toStdString());
        QCoreApplication::processEvents();
        if (panel == nullptr)
            panel = form_->findChild<QWidget*>("Panel1");
        check(surfaceOf(panel, panel->contentsRect()));
    }

private slots:
    void initTestCase();
    void init()
    {
        ports_ = std::make_unique<kn330::testing::PseudoTerminals>();
        dir_ = std::make_unique<QTemporaryDir>();
        form_ = std::make_unique<TForm1>(dir_->path());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }
    void cleanup()
    {
        form_.reset();
        dir_.reset();
        ports_.reset();
    }

    void insideItsPanel_data();
    void insideItsPanel();
    void nothingOverlaps_data() { insideItsPanel_data(); }
    void nothingOverlaps();
    void textsFit_data() { insideItsPanel_data(); }
    void textsFit();
    void drawnSizeWhereTextFits();
    void unpluggedAdapterKeepsItsNoteWhole();
    void oneFont();
    void journalDialogFitsTheScreen();
};

// The run names the font it is meant to have; a run for a font the machine
// lacks is skipped (only the Liberation run may be: fonts-liberation2 is
// an optional package for the tests).
void LayoutTest::initTestCase()
{
    const QString wanted = qEnvironmentVariable("KN330_TEST_FONT");
    const QString used = QFontInfo(kn330::windowFont()).family();
    if (!wanted.isEmpty() && used != wanted) {
        if (wanted == QLatin1String("Liberation Sans"))
            QSKIP("Liberation Sans is not installed (Debian: fonts-liberation2): "
                  "the layout is checked with DejaVu only");
        QFAIL(qPrintable("the run wants " + wanted + " but has " + used));
    }
    qInfo("font %s, %d px", qPrintable(used), QFontInfo(kn330::windowFont()).pixelSize());
}

void LayoutTest::insideItsPanel_data()
{
    QTest::addColumn<QString>("which");
    for (const kn330::FormatDef* f : kn330::allFormats())
        QTest::newRow(f->suffix.data()) << qs(f->suffix);
    for (const char* row : {"frequency", "port", "window", "access code", "about"})
        QTest::newRow(row) << QString::fromLatin1(row);
}

// Every control inside its panel, every panel inside its parent up to the
// window.
void LayoutTest::insideItsPanel()
{
    QFETCH(QString, which);
    withSurface(which, [](const Surface& s) {
        for (const QWidget* c : s.controls)
            QVERIFY2(s.inside.contains(s.rectOf(c)), qPrintable(describe(c) + " leaves its panel"));
        for (const QWidget* w = s.root; !w->isWindow(); w = w->parentWidget()) {
            // A scroll area's contents, where the screen is too small for the
            // window, lie beyond its view: scrolling reaches them.
            const auto* area = qobject_cast<const QScrollArea*>(w->parentWidget()->parentWidget());
            if (area != nullptr && area->widget() == w)
                continue;
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                     qPrintable(w->objectName() + " leaves " + w->parentWidget()->objectName()));
        }
    });
}

void LayoutTest::nothingOverlaps()
{
    QFETCH(QString, which);
    withSurface(which, [](const Surface& s) {
        for (qsizetype i = 0; i < s.controls.size(); ++i)
            for (qsizetype j = i + 1; j < s.controls.size(); ++j) {
                const QWidget* a = s.controls[i];
                const QWidget* b = s.controls[j];
                if (a->isAncestorOf(b) || b->isAncestorOf(a))
                    continue;
                QVERIFY2(!s.rectOf(a).intersects(s.rectOf(b)),
                         qPrintable(describe(a) + " overlaps " + describe(b)));
            }
    });
}

void LayoutTest::textsFit()
{
    QFETCH(QString, which);
    withSurface(which, [](const Surface& s) {
        for (const QWidget* c : s.controls) {
            const QString fault = textFault(c);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    });
}

// The controls placed by hand keep the size they were drawn with wherever
// their texts fit it, and never shrink below it. A format panel's buttons
// grow together, in columns and rows.
void LayoutTest::drawnSizeWhereTextFits()
{
    auto dialog = std::make_unique<TForm2>(form_.get());
    const QSize button(75, 25);
    // A control grows with what shares its row: a format panel's first row of
    // buttons is as high as the recent files' drop-down beside "Załaduj".
    struct Drawn {
        QList<QWidget*> controls;
        QSize drawn;
        const QWidget* rowMate = nullptr;
    };
    std::vector<Drawn> drawn = {
        {{dialog->Label1}, {217, 13}},
        {{dialog->MaskEdit1}, {40, 21}},
        {{dialog->Button1}, button},
        {{dialog->Button2}, button},
        {{form_->findChild<QWidget*>("Button7")}, button},
        {{form_->findChild<QWidget*>("Button8")}, button},
        {{form_->findChild<QWidget*>("Button13")}, button},
        {{form_->findChild<QWidget*>("Button14")}, button},
    };
    for (const char* suffix : {"okt", "dec", "vis", "nok", "mul"}) {
        const FormatPanel* p = form_->formatPanel(suffix);
        drawn.push_back(Drawn{QList<QWidget*>{p->loadButton(), p->saveButton()}, button,
                              p->recentButton()});
        drawn.push_back(Drawn{QList<QWidget*>{p->programButton(), p->cancelButton()}, button});
    }
    // Would the text have fitted at the drawn size?
    const auto fitsDrawn = [](QWidget* c, QSize size) {
        const QSize now = c->size();
        c->resize(size);
        const bool fits = textFault(c).isEmpty();
        c->resize(now);
        return fits;
    };
    for (const auto& d : drawn) {
        bool allFit = !d.rowMate || d.rowMate->sizeHint().height() <= d.drawn.height();
        for (QWidget* c : d.controls) {
            QVERIFY2(c->width() >= d.drawn.width() && c->height() >= d.drawn.height(),
                     qPrintable(describe(c) + " shrank"));
            allFit = allFit && fitsDrawn(c, d.drawn);
        }
        if (allFit)
            for (QWidget* c : d.controls)
                QVERIFY2(c->size() == d.drawn,
                         qPrintable(describe(c) + " grew although its text fits"));
    }
    // The panels and the dialog never shrink either.
    QVERIFY(dialog->width() >= 335 && dialog->height() >= 108);
    QVERIFY(form_->frequencyPanel()->width() >= 473 && form_->frequencyPanel()->height() >= 213);
    QVERIFY(form_->portPanel()->width() >= 473 && form_->portPanel()->height() >= 165);
}

// COM1 bound to an adapter with a long name that is not plugged in: the
// device list shows "(brak urządzenia)" whole in the closed box.
void LayoutTest::unpluggedAdapterKeepsItsNoteWhole()
{
    const QTemporaryDir machine; // where the adapter's by-id link was
    const QByteArray com1 = qgetenv("KN330_COM1");
    qunsetenv("KN330_COM1");
    kn330::openPreferences(dir_->path())
        ->setValue("ports/COM1",
                   machine.filePath("dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_"
                                    "Controller_0001-if00-port0"));
    form_->Opcje2Click();
    QCoreApplication::processEvents();
    const QComboBox* box = form_->portDeviceBox();
    const QString fault = textFault(box);
    const QString shown = box->currentText();
    qputenv("KN330_COM1", com1);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QVERIFY2(shown.startsWith("Silicon Labs"), qPrintable(shown));
    QVERIFY2(shown.endsWith(QCoreApplication::translate("kn330", " (brak urządzenia)")),
             qPrintable(shown));
}

// The window, the access-code dialog and the message boxes show one font.
void LayoutTest::oneFont()
{
    const QFontInfo window(form_->font());
    const QFontInfo expected(kn330::windowFont());
    QCOMPARE(window.family(), expected.family());
    QCOMPARE(window.pixelSize(), expected.pixelSize());
    TForm2 dialog(form_.get());
    QCOMPARE(QFontInfo(dialog.Label1->font()).family(), window.family());
    QCOMPARE(QFontInfo(dialog.Label1->font()).pixelSize(), window.pixelSize());
    QFont boxFont;
    QTimer::singleShot(0, this, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
                boxFont = label->font();
            box->close();
        }
    });
    form_->Informacje1Click();
    QCOMPARE(QFontInfo(boxFont).family(), window.family());
    QCOMPARE(QFontInfo(boxFont).pixelSize(), window.pixelSize());
}

// The journal opens whole inside the screen's free area, its buttons
// included, whatever the scale, and can be resized.
void LayoutTest::journalDialogFitsTheScreen()
{
    JournalDialog dialog(dir_->filePath("journal.sqlite"), form_.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect room = dialog.screen()->availableGeometry();
    QVERIFY2(room.contains(dialog.frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                            .arg(dialog.x())
                            .arg(dialog.y())
                            .arg(dialog.width())
                            .arg(dialog.height())
                            .arg(room.width())
                            .arg(room.height())));
    for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
        const QRect onScreen(b->mapToGlobal(QPoint(0, 0)), b->size());
        QVERIFY2(room.contains(onScreen), qPrintable(b->text()));
    }
    QVERIFY(dialog.minimumSize() != dialog.maximumSize());

    // Its texts fit, the longer English ones too, and in English none is
    // left in Polish.
    QStringList texts{dialog.windowTitle(),
                      dialog.findChild<QLineEdit*>("JournalFilter")->placeholderText()};
    for (const QWidget* c : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Laid out by Qt: what the style asks for its text is room enough.
        const QSize hint = c->sizeHint();
        QVERIFY2(!qobject_cast<const QAbstractButton*>(c) ||
                     (c->width() >= hint.width() && c->height() >= hint.height()),
                 qPrintable(describe(c) + " is cut"));
        if (qobject_cast<const QLabel*>(c)) {
            const QString fault = textFault(c);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        if (const auto* label = qobject_cast<const QLabel*>(c))
            texts << label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(c))
            texts << button->text();
        if (const auto* box = qobject_cast<const QComboBox*>(c))
            texts << box->itemText(0);
    }
    const QAbstractItemModel* list = dialog.findChild<QTreeView*>("JournalList")->model();
    for (int column = 0; column < list->columnCount(); ++column)
        texts << list->headerData(column, Qt::Horizontal).toString();
    if (kn330::windowLanguage(kn330::processEnv) == kn330::UiLanguage::English) {
        static const QRegularExpression polish(QStringLiteral(
            "[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]|\\b(Szukaj|Seria|wszystkie|Zamknij|Eksportuj|Czas|Wynik|"
            "Numer|nadajnika|Dziennik)\\b"));
        for (const QString& text : texts)
            QVERIFY2(!polish.match(text).hasMatch(), qPrintable(text));
    }
}

int main(int argc, char** argv)
{
    Kn330Application app(argc, argv);
    // The language as the window chooses it: the suite runs in Polish and,
    // with LANGUAGE=en_US.UTF-8, in English, whose texts are longer.
    if (!kn330::installWindowTexts(app, kn330::windowLanguage(kn330::processEnv))) {
        qCritical("the window's English texts are not built in");
        return 1;
    }
    LayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layout.moc"
