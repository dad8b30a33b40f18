// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The programming and frequency runs of the main window: every handler says
// which panel or frequency, and the window's RunController does the rest.

#include "test.h"

#include "format.h"
#include "format_panel.h"
#include "run_controller.h"
#include "series_controller.h"

#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>

std::shared_ptr<RunController> TForm1::makeRunController(TForm1& window)
{
    // Shared ownership; the controller is built over this window, which must outlive it.
    return std::make_shared<RunController>(window);
}

void TForm1::setUpQuickOption()
{
    // The checkbox is bound first, then runs_ loads the stored choice into it and applies it to
    // the programmer's pacing.
    quickOption_ = port_.quick;
    runs_->setUpQuickOption(*quickOption_, programDir_);
}

// Applies the checkbox's current state to the programmer's pacing; the box must already be set up.
void TForm1::applyQuickOption() { runs_->applyQuickOption(); }

// Writes the checkbox's state to the preferences file under programming/quick.
void TForm1::storeQuickOption() { runs_->storeQuickOption(); }
void TForm1::addRunStatusControls() { runs_->addStatusControls(*statusBar()); }

// --- the run's pieces ------------------------------------------------------------

int TForm1::Init(int command) { return runs_->init(command); }

void TForm1::Delay(int count) { runs_->Delay(count); }

// Port data takes the same path as the session's own binding, to the programmer's DataAvailable.
void TForm1::CiaComPort1DataAvailable(kn330::TCiaComPort*) { runs_->dataAvailable(); }

// --- "Programuj" and "Ustaw" ----------------------------------------------------

void TForm1::programPanel(std::string_view suffix)
{
    // The panel's fields are checked before the port opens, and the run is journaled with the
    // format's last settings file.
    const FormatPanel& panel = *formatPanel(suffix);
    runs_->program(panel, lastSettingsFile(panel.format()));
}

void TForm1::seriesOfPanel(std::string_view suffix)
{
    FormatPanel& panel = *formatPanel(suffix);
    // A new SeriesController for each press, over this window and the same RunController.
    SeriesController(*this, *runs_).start(panel, lastSettingsFile(panel.format()));
}

// Each button programs the panel of the format with that suffix.
void TForm1::Button1Click() { programPanel("okt"); }
void TForm1::Button2Click() { programPanel("dec"); }
void TForm1::Button5Click() { programPanel("vis"); }
void TForm1::Button9Click() { programPanel("nok"); }
void TForm1::Button11Click() { programPanel("mul"); }

std::optional<int> TForm1::chosenFrequency() const
{
    // The first checked button in the order of frequency_.buttons counts.
    const auto checked = std::ranges::find_if(frequency_.buttons, &QRadioButton::isChecked);
    if (checked == frequency_.buttons.end())
        return std::nullopt;
    // The button's position is the frequency: with the third button checked this gives 2.
    return static_cast<int>(checked - frequency_.buttons.begin());
}

void TForm1::Button7Click()
{
    // With no button checked, nullopt is passed on, and the block keeps the transfer buffer's
    // frequency byte.
    runs_->setFrequency(chosenFrequency());
    // The panel closes after every ending, whatever the outcome.
    Button8Click();
}

// --- the encoders: a block of the panel's values, sent -----------------------------

void TForm1::Przepis_okt() { runs_->sendBlock(*formatPanel("okt"), 0); }
void TForm1::Przepis_dec() { runs_->sendBlock(*formatPanel("dec"), 0); }
void TForm1::Przepis_vis() { runs_->sendBlock(*formatPanel("vis"), 0); }
// The "vis" format has three encoders, for blocks 0, 1 and 2; every other format has block 0
// alone.
void TForm1::Przepis_vis2() { runs_->sendBlock(*formatPanel("vis"), 1); }
void TForm1::Przepis_vis3() { runs_->sendBlock(*formatPanel("vis"), 2); }
void TForm1::Przepis_nok() { runs_->sendBlock(*formatPanel("nok"), 0); }
void TForm1::Przepis_mul() { runs_->sendBlock(*formatPanel("mul"), 0); }

// The choice is read from the buttons at the moment the block is sent.
void TForm1::SetCzest() { runs_->sendFrequencyBlock(chosenFrequency()); }
