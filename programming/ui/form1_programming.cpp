// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The programming and frequency runs of the main window: thin glue between
// the window's controls and kn330::Programmer, which does the work.

#include "test.h"

#include "texts.h"

#include "errors.h"
#include "event_wait.h"
#include "fit_to_text.h"
#include "format.h"
#include "format_panel.h"
#include "frequency.h"
#include "journal_store.h"
#include "kodpin.h"
#include "messages.h"
#include "port_names.h"
#include "preferences.h"
#include "programmer.h"
#include "qt_text.h"
#include "transmitter_session.h"
#include "uCiaComport.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

#include <algorithm>

using kn330::qs;

namespace {

// How the installer knows a field: its label on the panel, else its name.
std::string fieldForMessage(const kn330::FormatDef& format, const std::string& name)
{
    const kn330::FieldDef* field = format.find(name);
    if (field == nullptr || field->label.empty())
        return name;
    std::string_view label = field->label;
    if (label.ends_with(':'))
        label.remove_suffix(1);
    return "\"" + std::string(label) + "\"";
}

// Quick programming, in the "programming" group of the preferences file.
const QString kQuickKey = QStringLiteral("programming/quick");

// How often panel 2 of the status bar shows the run's time anew.
constexpr int kRunClockTickMs = 100;

} // namespace

// The window as the run's host, and the session that puts the run on the
// window's serial component.
struct TForm1::ProgrammingPart : kn330::RunHost {
    explicit ProgrammingPart(TForm1& window) : form(window), session(window.CiaComPort1(), *this)
    {
        runClockTick.setInterval(kRunClockTickMs);
        QObject::connect(&runClockTick, &QTimer::timeout, [this] { showRunTime(); });
    }

    std::string AskAccessCode() override { return TForm2::Ask(&form); }
    void ShowMessage(std::string_view text) override { form.showMessage(qs(text)); }
    void SetStatus(std::string_view text) override { form.setStatusText(qs(text)); }
    void Delay(int count) override { form.Delay(count); }
    void DelayUntil(int count, const kn330::QuickWaitCheck& check) override
    {
        kn330::waitHandlingEventsUntil(count, check);
    }
    // The window is disabled for exactly the run: panel 2 of the status bar
    // counts its time meanwhile, and stops when the result is shown.
    void SetWindowEnabled(bool enabled) override
    {
        if (!enabled) {
            runClock.start();
            showRunTime();
            runClockTick.start();
        } else {
            runClockTick.stop();
            form.statusPanels_[2]->clear();
        }
        form.setEnabled(enabled);
    }
    void ShowOutcome(const kn330::RunResult& result) override
    {
        // The run ends here; the message box may stay open a while.
        outcomeAt = QDateTime::currentDateTimeUtc();
        runClockTick.stop();
        showRunTime();
        RunHost::ShowOutcome(result);
    }

    // Runs `run` and appends it to the programming journal: `entry` holds
    // the format, and the fields as they are sent.
    kn330::RunResult journaled(kn330::journal::Entry entry,
                               const std::function<kn330::RunResult()>& run)
    {
        const int port = form.CiaComPort1().Port();
        entry.program = QStringLiteral("kn330");
        entry.port = qs(kn330::comPortName(port));
        entry.device = QString::fromStdString(form.CiaComPort1().DevicePath());
        outcomeAt = {};
        const kn330::RunResult result = run();
        kn330::journal::endEntry(entry, result,
                                 outcomeAt.isValid() ? outcomeAt : QDateTime::currentDateTimeUtc());
        write(entry);
        return result;
    }

    // A journal that cannot be written never stands in the way of a run:
    // the status bar says so once, until it works again.
    void write(const kn330::journal::Entry& entry)
    {
        try {
            kn330::journal::appendEntry(form.journalFile(), entry);
            failureSaid = false;
        } catch (const kn330::journal::JournalError& e) {
            if (!failureSaid)
                form.setStatusText(qs(kn330::texts::kJournalNotWritten) +
                                   QString::fromUtf8(e.what()));
            failureSaid = true;
        }
    }

    // "2,4 s": seconds with one decimal, as the window's other numbers.
    void showRunTime()
    {
        const double seconds = static_cast<double>(runClock.elapsed()) / 1000.0;
        form.statusPanels_[2]->setText(
            QStringLiteral("%1 s").arg(QString::number(seconds, 'f', 1).replace('.', ',')));
    }

    TForm1& form;
    kn330::TransmitterSession session;
    QDateTime outcomeAt;
    bool failureSaid = false;
    QElapsedTimer runClock;
    QTimer runClockTick;
};

std::shared_ptr<TForm1::ProgrammingPart> TForm1::attachProgramming(TForm1* form)
{
    return std::make_shared<ProgrammingPart>(*form);
}

// --- "Szybkie programowanie" -------------------------------------------------------

void TForm1::addQuickOption()
{
    // Below whatever the port panel holds, at the left edge of its controls;
    // the panel grows only where the check box would not fit in it.
    int left = portPanel_->width();
    int bottom = 0;
    for (const QWidget* w : portPanel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        left = std::min(left, w->x());
        bottom = std::max(bottom, w->geometry().bottom());
    }
    quickOption_ = new QCheckBox(qs(kn330::texts::kQuickOptionCaption), portPanel_);
    quickOption_->setObjectName("CheckBoxQuick");
    quickOption_->adjustSize();
    quickOption_->move(left, bottom + 1 + kn330::kControlGap);
    const QRect room = quickOption_->geometry().adjusted(0, 0, left, kn330::kControlGap);
    portPanel_->resize(std::max(portPanel_->width(), room.right() + 1),
                       std::max(portPanel_->height(), room.bottom() + 1));

    // Off unless the installer turned it on; kept from then on.
    const bool quick = kn330::openPreferences(programDir_)->value(kQuickKey, false).toBool();
    quickOption_->setChecked(quick);
    programming_->session.programmer().setPacing({.quick = quick});
    onEvent(quickOption_, &QCheckBox::toggled, [this] {
        const bool on = quickOption_->isChecked();
        programming_->session.programmer().setPacing({.quick = on});
        kn330::openPreferences(programDir_)->setValue(kQuickKey, on);
    });
}

// --- the run's pieces ------------------------------------------------------------

int TForm1::Init(int command)
{
    return static_cast<int>(
        programming_->session.programmer().Init(static_cast<std::uint8_t>(command)));
}

void TForm1::Delay(int count) { kn330::waitHandlingEvents(count); }

void TForm1::CiaComPort1DataAvailable(kn330::TCiaComPort*)
{
    programming_->session.programmer().DataAvailable();
}

// --- "Programuj" and "Ustaw" ----------------------------------------------------

void TForm1::programFormat(const kn330::FormatDef& format,
                           std::initializer_list<void (TForm1::*)()> senders)
{
    // The window is disabled for the whole run: the panel's values now are
    // the values sent.
    kn330::journal::Entry entry = kn330::journal::beginEntry("kn330", {}, {});
    entry.format = qs(format.suffix);
    entry.fields = kn330::journal::fieldsOf(formatPanel(format.suffix)->state());
    entry.settingsFile =
        kn330::journal::fileNameText(QFile::encodeName(lastSettingsFile(format)).toStdString());
    programming_->journaled(std::move(entry), [&] {
        // The session picks the blocks by the format; here each has its encoder.
        return programming_->session.Program(
            format, [this, senders](std::size_t block) { (this->*senders.begin()[block])(); });
    });
}

void TForm1::Button1Click() { programFormat(kn330::larsOkt(), {&TForm1::Przepis_okt}); }

void TForm1::Button2Click() { programFormat(kn330::larsDec(), {&TForm1::Przepis_dec}); }

void TForm1::Button5Click()
{
    programFormat(kn330::milcolVis(),
                  {&TForm1::Przepis_vis, &TForm1::Przepis_vis2, &TForm1::Przepis_vis3});
}

void TForm1::Button9Click() { programFormat(kn330::centurionNok(), {&TForm1::Przepis_nok}); }

void TForm1::Button11Click() { programFormat(kn330::centurionMul(), {&TForm1::Przepis_mul}); }

void TForm1::Button7Click()
{
    kn330::journal::Entry entry = kn330::journal::beginEntry("kn330", {}, {});
    entry.format = qs(kn330::journal::kFrequencyFormat);
    int chosen = -1;
    for (int i = kn330::kFrequencyCount - 1; i >= 0; --i)
        if (frequencyButtons_[static_cast<std::size_t>(i)]->isChecked())
            chosen = i;
    entry.fields = kn330::journal::frequencyFields(chosen);
    programming_->journaled(std::move(entry), [this] {
        return programming_->session.SetFrequency([this] { SetCzest(); });
    });
    // The panel closes after every ending, whatever the outcome.
    Button8Click();
}

// --- the encoders: read the panel, let the core encode, send --------------------

void TForm1::sendFormatBlock(std::string_view suffix, std::size_t block)
{
    const FormatPanel* panel = formatPanel(suffix);
    const kn330::FormatDef& format = panel->format();
    const kn330::BlockCodec& encoder = format.blocks.at(block);
    programming_->session.programmer().SendBlock(encoder.statusText, [&] {
        try {
            return encoder.encode(panel->state());
        } catch (const kn330::ConversionError& e) {
            throw kn330::ConversionError(fieldForMessage(format, e.subject()), e.text());
        }
    });
}

void TForm1::Przepis_okt() { sendFormatBlock("okt", 0); }
void TForm1::Przepis_dec() { sendFormatBlock("dec", 0); }
void TForm1::Przepis_vis() { sendFormatBlock("vis", 0); }
void TForm1::Przepis_vis2() { sendFormatBlock("vis", 1); }
void TForm1::Przepis_vis3() { sendFormatBlock("vis", 2); }
void TForm1::Przepis_nok() { sendFormatBlock("nok", 0); }
void TForm1::Przepis_mul() { sendFormatBlock("mul", 0); }

void TForm1::SetCzest()
{
    kn330::Programmer& run = programming_->session.programmer();
    run.SendBlock(kn330::texts::kSettingFrequency, [&] {
        int chosen = -1;
        for (int i = 0; i < kn330::kFrequencyCount && chosen < 0; ++i) {
            if (frequencyButtons_[static_cast<std::size_t>(i)]->isChecked())
                chosen = i;
        }
        kn330::Block block = kn330::frequencyBlock(chosen < 0 ? 0 : chosen, run.AccessCode());
        // With no frequency chosen the byte keeps what the last block left.
        if (chosen < 0)
            block[5] = kn330::TransferBuffer[5];
        return block;
    });
}
