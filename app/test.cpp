// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "test.h"

#include "application.h"
#include "fit_to_text.h"
#include "format_panel.h"
#include "format_panel_set.h"
#include "journal_controller.h"
#include "message_box.h"
#include "mnemonics.h"
#include "port_controller.h"
#include "port_device_box.h"
#include "port_failure_message.h"
#include "qt_text.h"
#include "screen_fit.h"
#include "texts.h"
#include "window_font.h"
#include "window_keys.h"
#include "window_parts.h"

#include "format.h"
#include "port_names.h"
#include "uCiaComport.h"
#include "ui_translations.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>
#include <iterator>
#include <stdexcept>

using kn330::qs;

namespace {

// Where the format panels stand on Panel1.
constexpr QPoint kFormatPanelPos{16, 16};

std::size_t formatSlot(std::string_view suffix)
{
    const auto formats = kn330::allFormats();
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (formats[i]->suffix == suffix)
            return i;
    throw std::out_of_range("no format " + std::string(suffix));
}

// "LarsOkltalny1Click" names the menu item "LarsOkltalny1".
QString itemName(std::string_view handler)
{
    QString name = qs(handler);
    if (name.endsWith("Click"))
        name.chop(5);
    return name;
}

// A format panel's "Załaduj", "Zapisz", "Programuj", "Seria…" and "Anuluj"
// to the window's handlers; "Anuluj" hides the panel (Button3Click ...
// Button12Click).
void connectPanelButtons(TForm1& window, const FormatPanel& panel)
{
    using Handler = void (TForm1::*)();
    static constexpr struct {
        std::string_view suffix;
        Handler load, save, program;
    } handlers[] = {
        {"okt", &TForm1::Button15Click, &TForm1::Button16Click, &TForm1::Button1Click},
        {"dec", &TForm1::Button17Click, &TForm1::Button18Click, &TForm1::Button2Click},
        {"vis", &TForm1::Button23Click, &TForm1::Button24Click, &TForm1::Button5Click},
        {"nok", &TForm1::Button19Click, &TForm1::Button20Click, &TForm1::Button9Click},
        {"mul", &TForm1::Button21Click, &TForm1::Button22Click, &TForm1::Button11Click},
    };
    const std::string suffix(panel.format().suffix);
    const auto& h = *std::find_if(std::begin(handlers), std::end(handlers),
                                  [&suffix](const auto& row) { return row.suffix == suffix; });
    TForm1* w = &window;
    window.onEvent(&panel, &FormatPanel::loadRequested, [w, f = h.load] { (w->*f)(); });
    window.onEvent(&panel, &FormatPanel::saveRequested, [w, f = h.save] { (w->*f)(); });
    window.onEvent(&panel, &FormatPanel::programRequested, [w, f = h.program] { (w->*f)(); });
    window.onEvent(&panel, &FormatPanel::seriesRequested,
                   [w, suffix] { w->seriesOfPanel(suffix); });
    window.onEvent(&panel, &FormatPanel::cancelRequested, [w, suffix] { w->cancelFormat(suffix); });
}

} // namespace

TForm1::TForm1(const QString& programDir, QWidget* parent)
    : TForm1(kn330::ProgramFolders{programDir, programDir}, parent)
{
}

TForm1::TForm1(const kn330::ProgramFolders& folders, QWidget* parent)
    : QMainWindow(parent), programDir_(folders.config), stateDir_(folders.state),
      comPort_(std::make_unique<kn330::TCiaComPort>(this)),
      journal_(std::make_unique<JournalController>(*this, frequency_.buttons))
{
    setObjectName("Form1");
    setFont(kn330::windowFont());
    setMainCaption();

    QFrame* panel1 = kn330::buildClientArea(*this);
    formatPanels_ = std::make_unique<kn330::FormatPanelSet>(
        *panel1, kFormatPanelPos, [this](const QString& m) { showMessage(m); },
        [this](FormatPanel& panel) { connectFormatPanel(panel); });
    for (const kn330::FormatDef* format : kn330::allFormats()) {
        openDialogs_.emplace_back(kn330::translated(format->openDialog), TFileDialog::Mode::Open,
                                  kn330::translated(format->filterName), qs(format->suffix));
        saveDialogs_.emplace_back(kn330::translated(format->saveDialog), TFileDialog::Mode::Save,
                                  kn330::translated(format->filterName), qs(format->suffix));
    }
    frequency_ = kn330::buildFrequencyPanel(panel1);
    new kn330::WindowKeys(this, frequency_.set);
    port_ = kn330::buildPortPanel(panel1);
    // Sets the serial component up for COM1's device and fills the device
    // list, before the panel grows to its texts.
    ports_ = std::make_unique<PortController>(*this, port_.buttons, *port_.deviceBox);
    kn330::fitToText(port_.panel);
    setUpQuickOption();
    buildMenu();
    statusPanels_ = kn330::buildStatusPanels(*statusBar());
    addRunStatusControls();
    showOnlyPanel(nullptr);
    // A panel that grows to its texts (the format panels do when first
    // shown) makes the window grow with it, the format panels too, which are
    // built later at the place drawn for them.
    kn330::holdGrowingChildren(panel1, {QRect(kFormatPanelPos, FormatPanel::kDrawnSize)});
    kn330::holdGrowingChildren(centralWidget());

    // Sized to its contents and not resizable, centred on the desktop; on a
    // screen too small for that, as large as the screen and scrolling.
    kn330::fitToScreen(*this);

    connectHandlers();
    buildShortcuts();
    setAcceptDrops(true); // settings files from a file manager
    FormCreate();
}

TForm1::~TForm1()
{
    if (auto* app = Kn330Application::instance())
        app->setExceptionHandler(nullptr);
}

void TForm1::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    QMenu* systems = bar->addMenu(kn330::withMnemonic(kn330::texts::kMenuSystems));
    systems->setObjectName("Wybrsystemu1");
    for (const kn330::FormatDef* format : kn330::allFormats()) {
        QAction* item = systems->addAction(kn330::withMnemonic(format->menuText));
        item->setObjectName(itemName(format->menuHandler));
        formatItems_.push_back(item);
    }

    const struct {
        const char* name;
        std::string_view text;
        QAction* TForm1::*item;
    } topItems[] = {
        {"Opcje1", kn330::texts::kMenuFrequency, &TForm1::frequencyItem_},
        {"Opcje2", kn330::texts::kMenuOptions, &TForm1::optionsItem_},
    };
    for (const auto& top : topItems) {
        QAction* item = bar->addAction(kn330::withMnemonic(top.text));
        item->setObjectName(top.name);
        this->*top.item = item;
    }
    // "Informacje": the about box, and the programming journal.
    QMenu* info = bar->addMenu(kn330::withMnemonic(kn330::texts::kMenuInfo));
    info->setObjectName("Informacje");
    infoItem_ = info->addAction(kn330::withMnemonic(kn330::texts::kMenuAbout));
    infoItem_->setObjectName("Informacje1");
    journalItem_ = info->addAction(kn330::withMnemonic(kn330::texts::kMenuJournal));
    journalItem_->setObjectName("DziennikProgramowania1");

    // The launchers of the maker's own tools: present, never shown.
    QMenu* extras = bar->addMenu(kn330::withMnemonic(kn330::texts::kMenuExtras));
    extras->setObjectName("Dodatki1");
    extras->menuAction()->setVisible(false);
    runDosItem_ = extras->addAction(kn330::withMnemonic(kn330::texts::kMenuRunDos));
    runDosItem_->setObjectName("UruchomwersjDOSow1");
    runFrequencyToolItem_ =
        extras->addAction(kn330::withMnemonic(kn330::texts::kMenuRunFrequencyTool));
    runFrequencyToolItem_->setObjectName("Czstotliwo1");
}

void TForm1::connectHandlers()
{
    using Handler = void (TForm1::*)();

    // The format panels are connected as they are built (connectFormatPanel).

    // "Wybór systemu" (LarsOkltalny1Click ...), in the menu's order.
    const auto formats = kn330::allFormats();
    for (std::size_t i = 0; i < formatItems_.size(); ++i)
        onEvent(formatItems_[i], &QAction::triggered,
                [this, suffix = std::string(formats[i]->suffix)] { chooseFormat(suffix); });

    const std::pair<const QAction*, Handler> items[] = {
        {frequencyItem_, &TForm1::Opcje1Click},
        {optionsItem_, &TForm1::Opcje2Click},
        {infoItem_, &TForm1::Informacje1Click},
        {journalItem_, &TForm1::DziennikProgramowania1Click},
        {runDosItem_, &TForm1::UruchomwersjDOSow1Click},
        {runFrequencyToolItem_, &TForm1::Czstotliwo1Click},
    };
    for (const auto& [item, handler] : items)
        onEvent(item, &QAction::triggered, [this, h = handler] { (this->*h)(); });

    const std::pair<const QPushButton*, Handler> buttons[] = {
        {frequency_.set, &TForm1::Button7Click},
        {frequency_.cancel, &TForm1::Button8Click},
        {port_.choose, &TForm1::Button13Click},
        {port_.cancel, &TForm1::Button14Click},
    };
    for (const auto& [button, handler] : buttons)
        onEvent(button, &QPushButton::clicked, [this, h = handler] { (this->*h)(); });
}

void TForm1::connectFormatPanel(FormatPanel& panel)
{
    connectPanelButtons(*this, panel);
    onEvent(panel.recentMenu(), &QMenu::aboutToShow,
            [this, p = &panel] { fillRecentMenu(p->format(), p->recentMenu()); });
}

void TForm1::buildShortcuts()
{
    // Nothing while no format panel is shown, nor during a run (the
    // controls are disabled then). The focus goes to the button first, as with a
    // click: the field being left runs its exit check before the file is
    // written.
    const auto pressOnPanel = [this](QPushButton* (FormatPanel::*button)() const) {
        return [this, button] {
            FormatPanel* panel = visibleFormatPanel();
            if (panel == nullptr || !controlsEnabled())
                return;
            QPushButton* pressed = (panel->*button)();
            pressed->setFocus(Qt::ShortcutFocusReason);
            pressed->click();
        };
    };
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), pressOnPanel(&FormatPanel::loadButton)},
        {QKeySequence(Qt::CTRL | Qt::Key_S), pressOnPanel(&FormatPanel::saveButton)},
        {QKeySequence(Qt::Key_F5), pressOnPanel(&FormatPanel::programButton)},
        {QKeySequence(Qt::CTRL | Qt::Key_Q),
         [this] {
             if (controlsEnabled())
                 close();
         }},
    };
    for (const auto& [sequence, action] : keys) {
        auto* shortcut = new QAction(this);
        shortcut->setShortcut(sequence);
        shortcut->setShortcutContext(Qt::WindowShortcut);
        addAction(shortcut);
        onEvent(shortcut, &QAction::triggered, action);
    }
}

// --- accessors --------------------------------------------------------------

FormatPanel* TForm1::formatPanel(std::string_view suffix) const
{
    return formatPanels_->panel(formatSlot(suffix));
}

FormatPanel* TForm1::builtFormatPanel(std::string_view suffix) const
{
    return formatPanels_->built(formatSlot(suffix));
}

FormatPanel* TForm1::visibleFormatPanel() const
{
    const auto panels = formatPanels_->builtPanels();
    const auto shown = std::find_if(panels.begin(), panels.end(),
                                    [this](auto* p) { return p->isVisibleTo(this); });
    return shown == panels.end() ? nullptr : *shown;
}

void TForm1::showOnlyPanel(QWidget* panel)
{
    const auto built = formatPanels_->builtPanels();
    std::vector<QWidget*> all(built.begin(), built.end());
    all.push_back(frequency_.panel);
    all.push_back(port_.panel);
    for (QWidget* p : all)
        if (p != panel)
            p->hide();
    if (panel) {
        panel->show();
        kn330::focusFirstInput(panel);
    }
}

TFileDialog& TForm1::openDialog(std::string_view suffix)
{
    return openDialogs_.at(formatSlot(suffix));
}

TFileDialog& TForm1::saveDialog(std::string_view suffix)
{
    return saveDialogs_.at(formatSlot(suffix));
}

QString TForm1::statusText() const { return statusPanels_[0]->text(); }

QString TForm1::portStateText() const { return statusPanels_[1]->text(); }

void TForm1::setStatusText(const QString& text)
{
    // The label tells assistive technology of its new text (a name change)
    // by itself, as long as it has no fixed accessible name: so it gets none.
    statusPanels_[0]->setText(text);
}

void TForm1::setControlsEnabled(bool enabled) { runLock_.setEnabled(enabled); }

void TForm1::showMessage(const QString& text, kn330::MessageIcon icon)
{
    kn330::showMessage(this, text, icon);
}

void TForm1::setMainCaption() { setWindowTitle(kn330::translated(kn330::texts::kMainCaption)); }

void TForm1::guarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        AppException(std::current_exception());
    }
}

// --- start and close ----------------------------------------------------------

void TForm1::FormCreate()
{
    if (auto* app = Kn330Application::instance())
        app->setExceptionHandler([this](std::exception_ptr e) { AppException(e); });
    ports_->start();
}

void TForm1::FormClose()
{
    // A failure to write config.dat is not reported.
    guarded([this] { ports_->saveChoice(); });
    storeQuickOption();
}

// "Anuluj" to the question about unsaved edits keeps the window open.
void TForm1::closeEvent(QCloseEvent* event)
{
    event->setAccepted(settleAllUnsavedEdits());
    if (event->isAccepted())
        FormClose();
}

void TForm1::AppException(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const kn330::ECiaComPort& port) {
        showMessage(kn330::portFailureMessage(port, kn330::comPortName(comPort_->Port()),
                                              comPort_->DevicePath()),
                    kn330::MessageIcon::Warning);
    } catch (...) {
        // Anything else ends its handler without a word.
    }
    setControlsEnabled(true);
}

// --- menu and panels ----------------------------------------------------------

void TForm1::chooseFormat(std::string_view suffix)
{
    const kn330::FormatDef& format = kn330::formatBySuffix(suffix);
    const QString defaultFile = programDir_ + "/default." + qs(format.suffix);
    const bool reload = loadOperation_ && QFileInfo::exists(defaultFile);
    // Choosing the format again reloads its default file; edits made since
    // the last load or save are not thrown away unasked. "Anuluj" leaves
    // everything as it was.
    if (reload && !settleUnsavedEdits(format))
        return;
    setMainCaption();
    TFileDialog& dialog = openDialog(suffix);
    dialog.setFileName(defaultFile);
    // A failing load ends the handler here: the panels stay as they were.
    if (reload)
        loadOperation_(*this, format);
    showOnlyPanel(formatPanel(suffix));
}

void TForm1::cancelFormat(std::string_view suffix)
{
    if (FormatPanel* panel = builtFormatPanel(suffix))
        panel->hide();
    setMainCaption();
}

void TForm1::Opcje1Click()
{
    setMainCaption();
    showOnlyPanel(frequency_.panel);
}

void TForm1::Opcje2Click()
{
    setMainCaption();
    ports_->fillDeviceBox(false);
    showOnlyPanel(port_.panel);
}

void TForm1::Informacje1Click() { showMessage(kn330::translated(kn330::texts::kAboutText)); }

void TForm1::runExternal(std::string_view commandLine)
{
    ports_->closeOnPurpose();
    // Started through the shell and left alone: nothing of it is reported.
    QProcess::startDetached("/bin/sh", {"-c", qs(commandLine)});
}

void TForm1::UruchomwersjDOSow1Click() { runExternal(kn330::texts::kRunDosCommand); }

void TForm1::Czstotliwo1Click() { runExternal(kn330::texts::kRunFrequencyToolCommand); }

void TForm1::Button8Click() { frequency_.panel->hide(); }

// --- port choice ----------------------------------------------------------------

// A port that cannot be opened ends the handler after the quick option was
// applied: AppException says why.
void TForm1::Button13Click()
{
    applyQuickOption();
    ports_->choose();
    port_.panel->hide();
}

void TForm1::Button14Click() { port_.panel->hide(); }
