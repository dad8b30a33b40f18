#pragma once
// TForm1 (module "test"): the main window. The menu picks one of seven
// panels (five formats, the frequency panel, the port panel), at most one
// visible; the window owns the serial component CiaComPort1, the status bar,
// the open and save dialogs, and reads config.dat at start and writes it at
// close.
//
// Other subsystems add to this window without editing it: the programming,
// frequency and settings-file buttons exist here with their names, captions
// and hints but are left unconnected; those subsystems connect them through
// onEvent() (so their exceptions end in AppException) and use the accessors
// below.

#include "file_dialog.h"
#include "port_config.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class FormatPanel;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kn330 {
class TCiaComPort;
struct FormatDef;
} // namespace kn330

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // `programDir` holds config.dat and the default settings files: the
    // executable's folder.
    explicit TForm1(const QString& programDir = QCoreApplication::applicationDirPath(), QWidget* parent = nullptr);
    ~TForm1() override;

    // --- what other subsystems and tests use -----------------------------
    kn330::TCiaComPort& CiaComPort1() { return *comPort_; }
    const QString& programDir() const noexcept { return programDir_; }

    // The panel of a format by its suffix ("okt" ...); std::out_of_range
    // for an unknown suffix.
    FormatPanel* formatPanel(std::string_view suffix) const;
    // The current format: the visible format panel, nullptr when none is.
    FormatPanel* visibleFormatPanel() const;
    QGroupBox* frequencyPanel() const noexcept { return frequencyPanel_; }
    QGroupBox* portPanel() const noexcept { return portPanel_; }
    // Shows `panel` (one of the seven, or nullptr for none) and hides the
    // others.
    void showOnlyPanel(QWidget* panel);

    TFileDialog& openDialog(std::string_view suffix);
    TFileDialog& saveDialog(std::string_view suffix);

    // Panel 0 of the status bar, the only one written.
    QString statusText() const;
    void setStatusText(const QString& text);

    // The simple modal message box (caption: the application's title).
    void showMessage(const QString& text);
    void setMainCaption();

    // The load operation of the settings files (Odczyt_okt ...), which the
    // format menu calls for an existing default file. Until one is set the
    // menu only shows the panel.
    using LoadOperation = std::function<void(TForm1&, const kn330::FormatDef&)>;
    void setLoadOperation(LoadOperation load) { loadOperation_ = std::move(load); }

    // Connects a control's signal to a handler of this window; whatever the
    // handler throws ends in AppException, as every exception of an event
    // handler does.
    template <class Sender, class Signal, class Handler>
    QMetaObject::Connection onEvent(const Sender* sender, Signal signal, Handler handler) {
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
    void UruchomwersjDOSow1Click();
    void Czstotliwo1Click();
    void Button8Click();  // frequency panel "Anuluj"
    void Button13Click(); // port panel "Wybierz"
    void Button14Click(); // port panel "Anuluj"

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildPanels(QWidget* panel1);
    void buildFrequencyPanel(QWidget* panel1);
    void buildPortPanel(QWidget* panel1);
    void buildStatusBar();
    QPushButton* boldButton(const QString& name, std::string_view caption, QPoint pos, QWidget* parent);
    void runExternal(std::string_view commandLine);
    kn330::PortSelection portSelection() const;
    void setPortSelection(const kn330::PortSelection& selection);
    void readPortConfig();

    QString programDir_;
    std::unique_ptr<kn330::TCiaComPort> comPort_;
    std::vector<FormatPanel*> formatPanels_; // menu order
    QGroupBox* frequencyPanel_ = nullptr;
    QGroupBox* portPanel_ = nullptr;
    std::array<QRadioButton*, kn330::kPortCount> portButtons_{}; // COM1..COM4
    std::array<QLabel*, 3> statusPanels_{};
    std::vector<TFileDialog> openDialogs_; // menu order, as formatPanels_
    std::vector<TFileDialog> saveDialogs_;
    LoadOperation loadOperation_;
};
