// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#pragma once
// TForm1 (module "test"): the main window. The menu picks one of seven
// panels (five formats, the frequency panel, the port panel), at most one
// visible; the window owns the serial component CiaComPort1, the status bar,
// the open and save dialogs, and reads config.dat at start and writes it at
// close.
//
// The window's handlers say what and when; controllers do the work: the
// port (PortController), the journal (JournalController), the runs
// (RunController) and the settings files (SettingsFilesController). The
// methods of the programming run and of the settings files are defined in
// programming/ui and settings/ui and use the accessors below. Every control
// and menu item is connected to its handler in one place,
// connectHandlers(), through onEvent() (so the handlers' exceptions end in
// AppException); the window holds typed pointers to what it connects, so
// no handler depends on an object name.

#include "file_dialog.h"
#include "frequency.h"
#include "message_box.h"
#include "port_config.h"
#include "run_lock.h"
#include "program_dir.h"
#include "window_parts.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class FormatPanel;
class JournalController;
class PortController;
class QAction;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class RunController;
class SettingsFilesController;

namespace kn330 {
class FormatPanelSet;
class PortDeviceBox;
class TCiaComPort;
struct FormatDef;
struct LoadedValue;
namespace journal {
struct Entry;
}
} // namespace kn330

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `folders.config` holds config.dat and the default settings files,
    // `folders.state` the journal: for an installed copy the user's
    // configuration and state folders (kn330::programFolders(),
    // program_dir.h).
    explicit TForm1(const kn330::ProgramFolders& folders, QWidget* parent = nullptr);
    // One folder for both, as a build folder's copy has.
    explicit TForm1(const QString& programDir = QCoreApplication::applicationDirPath(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // --- what other subsystems and tests use -----------------------------
    kn330::TCiaComPort& CiaComPort1() { return *comPort_; }
    const QString& programDir() const noexcept { return programDir_; }
    // The programming journal's file (journal_location.h).
    QString journalFile() const;

    // The panel of a format by its suffix ("okt" ...); std::out_of_range
    // for an unknown suffix. A panel is built when first asked for (most
    // runs of the program use one format), hidden, at the size the panels
    // built before it have.
    FormatPanel* formatPanel(std::string_view suffix) const;
    // The same while it has not been built yet: nullptr.
    FormatPanel* builtFormatPanel(std::string_view suffix) const;
    // The current format: the visible format panel, nullptr when none is.
    FormatPanel* visibleFormatPanel() const;
    QGroupBox* frequencyPanel() const noexcept { return frequency_.panel; }
    QGroupBox* portPanel() const noexcept { return port_.panel; }
    // Shows `panel` (one of the seven, or nullptr for none) and hides the
    // others.
    void showOnlyPanel(QWidget* panel);

    TFileDialog& openDialog(std::string_view suffix);
    TFileDialog& saveDialog(std::string_view suffix);

    // Panel 0 of the status bar: the progress of a run.
    QString statusText() const;
    void setStatusText(const QString& text);
    // Panel 1 of the status bar: the port's state ("COM1: otwarty").
    QString portStateText() const;
    // Panel 2 of the status bar: the time of the run under way.
    QLabel* runTimePanel() const noexcept { return statusPanels_[2]; }
    // Panel 0 itself, where a run shows its progress.
    QLabel* progressPanel() const noexcept { return statusPanels_[0]; }
    // Panel 1 itself, which the port controller keeps up to date.
    QLabel* portStatePanel() const noexcept { return statusPanels_[1]; }
    // The device list of the port panel.
    kn330::PortDeviceBox* portDeviceBox() const noexcept { return port_.deviceBox; }

    // A run disables the menu, the panels and the window's keys, but not
    // the status bar, which shows the run's progress and holds its
    // "Przerwij": the window itself stays enabled, so that these can be.
    void setControlsEnabled(bool enabled);
    bool controlsEnabled() const noexcept { return runLock_.enabled(); }

    // The simple modal message box (caption: the application's title), with
    // the standard icon of its kind.
    void showMessage(const QString& text, kn330::MessageIcon icon = kn330::MessageIcon::None);
    void setMainCaption();

    // The load operation of the settings files (Odczyt_okt ...), which the
    // format menu calls for an existing default file: loadSettings unless
    // replaced (tests put a stand-in here).
    using LoadOperation = std::function<void(TForm1&, const kn330::FormatDef&)>;
    void setLoadOperation(LoadOperation load) { loadOperation_ = std::move(load); }

    // Connects a control's signal to a handler of this window; whatever the
    // handler throws ends in AppException, as every exception of an event
    // handler does.
    template <class Sender, class Signal, class Handler>
    QMetaObject::Connection onEvent(const Sender* sender, Signal signal, Handler handler)
    {
        return connect(sender, signal, this, [this, handler] { guarded(handler); });
    }
    // Runs a handler the same way.
    void guarded(const std::function<void()>& handler);

    // --- handlers ---------------------------------------------------------
    void FormCreate();
    void FormClose();
    // The application's handler for exceptions that reach the event loop:
    // shows the message of an ECiaComPort, drops the rest, and enables the
    // window again in every case.
    void AppException(std::exception_ptr e);

    // The "Wybór systemu" items (LarsOkltalny1Click, LARSDecymalny1Click,
    // MILCOLD1Click, CenturionNR4K31Click, CenturionMulti1Click).
    void chooseFormat(std::string_view suffix);
    // The format panels' "Anuluj" (Button3Click, Button4Click, Button6Click,
    // Button10Click, Button12Click).
    void cancelFormat(std::string_view suffix);
    void Opcje1Click();      // "Częstotliwość": the frequency panel
    void Opcje2Click();      // "Opcje": the port panel
    void Informacje1Click(); // about box
    // "Dziennik programowania…": the programming journal (app/form1_journal.cpp).
    void DziennikProgramowania1Click();
    // "Załaduj do panelu": the entry's values into its panel, as a settings
    // file's load puts them, and the panel shown.
    // Asks first when that panel holds unsaved edits; false when the
    // installer cancelled.
    bool loadJournalEntry(const kn330::journal::Entry& entry);
    void UruchomwersjDOSow1Click();
    void Czstotliwo1Click();
    void Button8Click();  // frequency panel "Anuluj"
    void Button13Click(); // port panel "Wybierz"
    void Button14Click(); // port panel "Anuluj"

protected:
    void closeEvent(QCloseEvent* event) override;
    // A settings file dropped on the window (settings/form_settings.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenu();
    // Ctrl+O, Ctrl+S and F5 press the shown format panel's "Załaduj",
    // "Zapisz" and "Programuj" (F5's tool tip says so), Ctrl+Q closes the
    // window as its close button does.
    void buildShortcuts();
    // A format panel just built: its buttons and its recent files' menu to
    // the window's handlers.
    void connectFormatPanel(FormatPanel& panel);
    // Connects every control and menu item to its handler; called once,
    // when everything is built.
    void connectHandlers();
    void runExternal(std::string_view commandLine);

    QString programDir_;
    QString stateDir_;
    std::unique_ptr<kn330::TCiaComPort> comPort_;
    std::unique_ptr<PortController> ports_; // made with the port panel
    std::unique_ptr<JournalController> journal_;
    std::unique_ptr<kn330::FormatPanelSet> formatPanels_; // menu order
    kn330::FrequencyPanelParts frequency_; // GroupBox4
    kn330::PortPanelParts port_;           // GroupBox7
    std::vector<QAction*> formatItems_;              // "Wybór systemu", menu order
    QAction* frequencyItem_ = nullptr;               // Opcje1
    QAction* optionsItem_ = nullptr;                 // Opcje2
    QAction* infoItem_ = nullptr;                    // Informacje1
    QAction* journalItem_ = nullptr;                 // DziennikProgramowania1
    QAction* runDosItem_ = nullptr;                  // UruchomwersjDOSow1
    QAction* runFrequencyToolItem_ = nullptr;        // Czstotliwo1
    std::array<QLabel*, 3> statusPanels_{};
    kn330::RunLock runLock_{*this};
    std::vector<TFileDialog> openDialogs_; // menu order, as formatPanels_
    std::vector<TFileDialog> saveDialogs_;
    LoadOperation loadOperation_ = &TForm1::loadSettings;

    // ---- BEGIN programming: the programming and frequency runs ----------------
    // Defined in programming/ui/form1_programming.cpp; each forwards to the
    // window's RunController (run_controller.h), which runs a
    // kn330::TransmitterSession over CiaComPort1.
public:
    int Init(int command); // the handshake: 0 stop, 1 code accepted, 2 code refused
    void Delay(int count); // waits about count / 400 ms, handling events
    void CiaComPort1DataAvailable(kn330::TCiaComPort* Sender);
    void Button1Click();  // "Programuj": LARS octal
    void Button2Click();  // "Programuj": LARS1 decimal
    void Button5Click();  // "Programuj": MILCOL D, three blocks
    void Button9Click();  // "Programuj": Centurion NR4-K3
    void Button11Click(); // "Programuj": Centurion MULTI
    void Button7Click();  // "Ustaw": the frequency run
    void SetCzest();
    // "Szybkie programowanie" of the port panel, set from and kept in the
    // preferences file.
    void setUpQuickOption();
    // Its state put to use ("Wybierz") and kept for the next start (close).
    void applyQuickOption();
    void storeQuickOption();
    // Panel 2 sized for a run's texts, and the run's "Przerwij" in the
    // status bar.
    void addRunStatusControls();
    QCheckBox* quickOption() const noexcept { return quickOption_; }
    void Przepis_okt();
    void Przepis_dec();
    void Przepis_vis();
    void Przepis_vis2();
    void Przepis_vis3();
    void Przepis_nok();
    void Przepis_mul();

    // "Seria…" of the panel of `suffix`: its settings into a row of
    // transmitters (series_controller.h).
    void seriesOfPanel(std::string_view suffix);

private:
    static std::shared_ptr<RunController> makeRunController(TForm1& window);
    // "Programuj" of the panel of `suffix`.
    void programPanel(std::string_view suffix);
    // The frequency panel's checked button, 0 to 3 (A to D); none when no
    // button is checked.
    std::optional<int> chosenFrequency() const;
    std::shared_ptr<RunController> runs_ = makeRunController(*this);
    QCheckBox* quickOption_ = nullptr;
    // ---- END programming ------------------------------------------------------

    // ---- BEGIN settings files: "Zapisz", "Załaduj" and the default files ------
    // Defined in settings/ui/form_settings.cpp; each forwards to the
    // window's SettingsFilesController (settings_files_controller.h).
    // Zapis_* saves the panel to the current file name of its save dialog,
    // Odczyt_* loads the current file of its open dialog into the panel
    // (change checks run as for typed input); both then put the file's name
    // into the title. A failure shows a message
    // naming the file and the reason, changes no control and no title, and is
    // raised again (kn330::FileError) to end the calling handler, so a
    // failing default file ends the format menu's action.
public:
    void Zapis_okt();
    void Zapis_dec();
    void Zapis_nok();
    void Zapis_mul();
    void Zapis_vis();
    void Odczyt_okt();
    void Odczyt_dec();
    void Odczyt_nok();
    void Odczyt_mul();
    void Odczyt_vis();
    void Button15Click(); // "Załaduj": LARS octal
    void Button16Click(); // "Zapisz": LARS octal
    void Button17Click(); // LARS1 decimal
    void Button18Click();
    void Button19Click(); // Centurion NR4-K3
    void Button20Click();
    void Button21Click(); // Centurion MULTI
    void Button22Click();
    void Button23Click(); // MILCOL D
    void Button24Click();
    void saveSettings(const kn330::FormatDef& format);
    void loadSettings(const kn330::FormatDef& format);
    // The values a load puts into the panel of `format`, set as the program
    // sets a control: the change checks run, with their messages.
    void putLoadedValues(const kn330::FormatDef& format,
                         const std::vector<kn330::LoadedValue>& values);
    // `kn330 FILE`: loads FILE into the panel of the format its extension
    // names, as that panel's "Załaduj" would, and shows the panel. A failure
    // or an unknown extension shows its message; the panels stay as they were.
    void openSettingsFile(const QString& path);
    // The settings file last loaded into or saved from the panel of `format`
    // in this run (by its button, the format menu's default file, a recent
    // file, a dropped file or the command line), as an absolute path; empty
    // while there has been none. Only a load or save that succeeded counts.
    QString lastSettingsFile(const kn330::FormatDef& format) const;
    // One of the panel's recent files, loaded as its "Załaduj" would load
    // it; a file that is gone leaves the list without a message.
    void openRecentFile(const kn330::FormatDef& format, const QString& path);
    // Before the panel of `format` is loaded over, or the window closes: the
    // question about edits not yet saved (SettingsFilesController::settleEdits).
    // True to go on.
    bool settleUnsavedEdits(const kn330::FormatDef& format);
    // The same for every panel, in the menu's order, before the window
    // closes; false at the first "Anuluj" or a save that did not happen.
    bool settleAllUnsavedEdits();

private:
    static std::shared_ptr<SettingsFilesController> makeSettingsFiles(TForm1& window);
    // The recent files of the format, as the drop-down beside "Załaduj" lists
    // them.
    void fillRecentMenu(const kn330::FormatDef& format, QMenu* menu);
    // The button flow: the dialog in the folder last used for the format's
    // files, the question before a save replaces a file, then the
    // operation; a cancelled dialog touches no file.
    bool settingsButtonClicked(const kn330::FormatDef& format, TFileDialog::Mode mode);
    std::shared_ptr<SettingsFilesController> files_ = makeSettingsFiles(*this);
    // ---- END settings files -----------------------------------------------------
};
