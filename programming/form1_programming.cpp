// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The programming and frequency runs of the main window: thin glue between
// the window's controls and kn330::Programmer, which does the work.

#include "test.h"

#include "com_port_link.h"
#include "errors.h"
#include "event_wait.h"
#include "format.h"
#include "format_panel.h"
#include "frequency.h"
#include "kodpin.h"
#include "messages.h"
#include "programmer.h"
#include "qt_text.h"
#include "uCiaComport.h"

#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>

using kn330::qs;

namespace {

// How the installer knows a field: its label on the panel, else its name.
std::string fieldForMessage(const kn330::FormatDef& format, const std::string& name)
{
    // A label "Level:" gives "\"Level\"", with the quotes. A field that has no label, or that the
    // format does not know, keeps its bare name.
    const kn330::FieldDef* field = format.find(name);
    if (field == nullptr || field->label.empty())
        return name;
    std::string_view label = field->label;
    if (label.ends_with(':'))
        label.remove_suffix(1);
    return "\"" + std::string(label) + "\"";
}

// Links a format panel, found by its suffix, to the window method that runs its programming.
struct ProgramButton {
    std::string_view suffix;
    void (TForm1::*handler)();
};

// ConnectProgramming expects exactly these five panels. The "vis" entry runs three blocks; each of
// the others runs one.
constexpr std::array<ProgramButton, 5> kProgramButtons{{
    {"okt", &TForm1::Button1Click},
    {"dec", &TForm1::Button2Click},
    {"vis", &TForm1::Button5Click},
    {"nok", &TForm1::Button9Click},
    {"mul", &TForm1::Button11Click},
}};

// Looked up by object name on the frequency panel. A button's index is the frequency number passed
// to frequencyBlock.
constexpr std::array<const char*, kn330::kFrequencyCount> kFrequencyButtons{
    "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4"};

} // namespace

// The window as the run's host, the component as its port, and the run.
struct TForm1::ProgrammingPart : QObject, kn330::RunHost {
    // link refers to the window's serial component, and run is built from link and this part.
    // Members are initialised in declaration order, so link must stay declared before run.
    explicit ProgrammingPart(TForm1& window) : form(window), link(window.CiaComPort1()) {}

    ~ProgrammingPart() override
    {
        // Closing the port at the window's end may still report data.
        form.CiaComPort1().OnDataAvailable = nullptr;
    }

    // These overrides let the run ask, show and wait through the window. Delay goes through
    // TForm1::Delay, which handles events while it waits.
    std::string AskAccessCode() override { return TForm2::Ask(&form); }
    void ShowMessage(std::string_view text) override { form.showMessage(qs(text)); }
    void SetStatus(std::string_view text) override { form.setStatusText(qs(text)); }
    void Delay(int count) override { form.Delay(count); }
    void SetWindowEnabled(bool enabled) override { form.setEnabled(enabled); }

    TForm1& form;
    kn330::ComPortLink link;
    kn330::Programmer run{link, *this};
    // Set once the buttons are wired, so a later call does not connect every click a second time.
    bool connected = false;
};

std::shared_ptr<TForm1::ProgrammingPart> TForm1::attachProgramming(TForm1* form)
{
    auto part = std::make_shared<ProgrammingPart>(*form);
    // Data from the component goes to the window's handler, which passes it to the run; the part's
    // destructor clears this hook again.
    form->CiaComPort1().OnDataAvailable = [form](kn330::TCiaComPort* sender) {
        form->CiaComPort1DataAvailable(sender);
    };
    return part;
}

void TForm1::ConnectProgramming()
{
    if (programming_->connected)
        return;
    QPushButton* set =
        frequencyPanel_ ? frequencyPanel_->findChild<QPushButton*>("Button7") : nullptr;
    // Returns without marking itself connected, so it can be called again once the panels exist.
    if (set == nullptr || formatPanels_.size() != kProgramButtons.size())
        return; // not built yet
    for (const ProgramButton& b : kProgramButtons)
        onEvent(formatPanel(b.suffix)->programButton(), &QPushButton::clicked,
                [this, handler = b.handler] { (this->*handler)(); });
    onEvent(set, &QPushButton::clicked, [this] { Button7Click(); });
    programming_->connected = true;
}

// --- the run's pieces ------------------------------------------------------------

int TForm1::Init(int command)
{
    // The command is narrowed to a byte, so 300 would reach the run as 44.
    return static_cast<int>(programming_->run.Init(static_cast<std::uint8_t>(command)));
}

void TForm1::Delay(int count) { kn330::waitHandlingEvents(count); }

void TForm1::CiaComPort1DataAvailable(kn330::TCiaComPort*) { programming_->run.DataAvailable(); }

// --- "Programuj" and "Ustaw" ----------------------------------------------------

void TForm1::Button1Click()
{
    programming_->run.RunOneBlock([this] { Przepis_okt(); });
}

void TForm1::Button2Click()
{
    programming_->run.RunOneBlock([this] { Przepis_dec(); });
}

void TForm1::Button5Click()
{
    // The vis panel's three encoders, blocks 0 to 2, go to the run as one three-block run.
    programming_->run.RunThreeBlocks(
        {[this] { Przepis_vis(); }, [this] { Przepis_vis2(); }, [this] { Przepis_vis3(); }});
}

void TForm1::Button9Click()
{
    programming_->run.RunOneBlock([this] { Przepis_nok(); });
}

void TForm1::Button11Click()
{
    programming_->run.RunOneBlock([this] { Przepis_mul(); });
}

void TForm1::Button7Click()
{
    programming_->run.RunOneBlock([this] { SetCzest(); });
    // The panel closes after every ending, whatever the outcome.
    Button8Click();
}

// --- the encoders: read the panel, let the core encode, send --------------------

void TForm1::sendFormatBlock(std::string_view suffix, std::size_t block)
{
    // format.blocks.at throws std::out_of_range for a block the format lacks.
    const FormatPanel* panel = formatPanel(suffix);
    const kn330::FormatDef& format = panel->format();
    const kn330::BlockCodec& encoder = format.blocks.at(block);
    // The lambda holds panel, format and encoder by reference, so SendBlock must call it before
    // sendFormatBlock returns.
    programming_->run.SendBlock(encoder.statusText, [&] {
        try {
            return encoder.encode(panel->state());
        } catch (const kn330::ConversionError& e) {
            // The error keeps its text, but through fieldForMessage it names the field as the
            // installer sees it.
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
    kn330::Programmer& run = programming_->run;
    run.SendBlock(kn330::texts::kSettingFrequency, [&] {
        int chosen = -1;
        // The first checked button of the four wins; with none checked, chosen stays -1.
        for (int i = 0; i < kn330::kFrequencyCount && chosen < 0; ++i) {
            const auto* button = frequencyPanel_->findChild<QRadioButton*>(kFrequencyButtons[i]);
            if (button != nullptr && button->isChecked())
                chosen = i;
        }
        // When no frequency is chosen, frequency 0 builds the block, and its byte 5 is replaced
        // below.
        kn330::Block block = kn330::frequencyBlock(chosen < 0 ? 0 : chosen, run.AccessCode());
        // With no frequency chosen the byte keeps what the last block left.
        if (chosen < 0)
            block[5] = kn330::TransferBuffer[5];
        return block;
    });
}
