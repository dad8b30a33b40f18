// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The format tables the window builds its panels from: what each format is
// called and where it lives, and the rules every control of every table must
// keep (initial values that pass their own checks, replacements that pass
// again, one control per place).

#include "edit_mask.h"
#include "format.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

namespace kn330 {
namespace {

// allFormats() gives the formats in menu order, and each suffix resolves to the very object its
// own accessor returns, since the checks compare addresses; a suffix no format has throws
// std::out_of_range.
TEST(FormatTables, MenuOrderAndLookup)
{
    std::string order;
    for (const FormatDef* f : allFormats())
        order += std::string(f->suffix) + " ";
    // Each suffix is followed by a space, so the expected string ends with one too.
    EXPECT_EQ(order, "okt dec vis nok mul ");
    EXPECT_EQ(&formatBySuffix("vis"), &milcolVis());
    EXPECT_EQ(&formatBySuffix("okt"), &larsOkt());
    EXPECT_EQ(&formatBySuffix("dec"), &larsDec());
    EXPECT_EQ(&formatBySuffix("nok"), &centurionNok());
    EXPECT_EQ(&formatBySuffix("mul"), &centurionMul());
    EXPECT_THROW(formatBySuffix("xyz"), std::out_of_range);
}

// The codecs find the fields they read in their table once, when it is
// built: a name that is not there, or that names a control of another kind,
// stops the program at start-up instead of a run.
TEST(FormatTables, FieldLookupRefusesUnknownNamesAndOtherKinds)
{
    const FormatDef& okt = larsOkt();
    // field() returns a FieldRef whose index points into the format's fields vector, so the lookup
    // can be checked by reading that entry's name back.
    const FieldRef ref = okt.field("Nr_nad_okt", FieldKind::MaskEdit);
    EXPECT_EQ(okt.fields.at(static_cast<std::size_t>(ref.index)).name, "Nr_nad_okt");
    // A fresh PanelState shows each field's initial text, so this reference reads the transmitter
    // number's initial "001".
    EXPECT_EQ(PanelState(okt).shown(ref), "001");
    // A name that differs from a real one by a single character is refused with std::logic_error
    // rather than matched loosely.
    EXPECT_THROW(okt.field("Nr_nad_0kt", FieldKind::MaskEdit), std::logic_error);
    EXPECT_THROW(okt.field("Alarm_zas_akt", FieldKind::MaskEdit), std::logic_error);
    // The array overload looks up several names of one kind at once and returns their references
    // in the order the names were given.
    const auto inputs =
        okt.field(std::array<std::string_view, 2>{"Wej1_okt", "Wej2_okt"}, FieldKind::RadioGroup);
    EXPECT_EQ(inputs[1].name, "Wej2_okt");
    // A field found in one format's table is no field of another's panel.
    EXPECT_THROW(PanelState(larsDec()).shown(ref), std::invalid_argument);
    // Every block of every format goes both ways.
    for (const FormatDef* f : allFormats())
        for (const BlockCodec& block : f->blocks)
            EXPECT_TRUE(block.encode && block.decode) << f->suffix;
}

// The expected identity of one format: its window, dialog and button object names, record size in
// bytes, number of blocks, and which optional input columns it has.
struct Identity {
    std::string_view suffix, panel, caption, menuText, menuHandler, openDialog, saveDialog, filter;
    std::string_view load, save, program, cancel;
    int recordSize;
    std::size_t blocks;
    bool restoreGroups, eventCodes;
};

// Rows are found by suffix, so their order here does not matter; only "vis" has three blocks and
// event codes, and only the two Centurion rows lack restore groups.
const Identity kIdentities[] = {
    {"okt", "GroupBox1", "LARS Oktalny", "KN330 - LARS Oktalny", "LarsOkltalny1Click",
     "OpenDialog1", "SaveDialog1", "oktalny", "Button15", "Button16", "Button1", "Button3", 96, 1,
     true, false},
    {"dec", "GroupBox2", "LARS1 Dziesiętny", "KN330 - LARS1 Dziesiętny", "LARSDecymalny1Click",
     "OpenDialog2", "SaveDialog2", "decymalny", "Button17", "Button18", "Button2", "Button4", 92, 1,
     true, false},
    {"vis", "GroupBox3", "MILCOL D", "KN330 - MILCOL D", "MILCOLD1Click", "OpenDialog5",
     "SaveDialog5", "milcol", "Button23", "Button24", "Button5", "Button6", 140, 3, true, true},
    {"nok", "GroupBox5", "Centurion NR4-k3", "KN330 - Centurion NR4-K3", "CenturionNR4K31Click",
     "OpenDialog3", "SaveDialog3", "nokton", "Button19", "Button20", "Button9", "Button10", 64, 1,
     false, false},
    {"mul", "GroupBox6", "Centurion MULTI", "KN330 - Centurion MULTI", "CenturionMulti1Click",
     "OpenDialog4", "SaveDialog4", "multi", "Button21", "Button22", "Button11", "Button12", 64, 1,
     false, false},
};

TEST(FormatTables, PanelsDialogsAndButtons)
{
    for (const Identity& id : kIdentities) {
        SCOPED_TRACE(id.suffix);
        const FormatDef& f = formatBySuffix(id.suffix);
        EXPECT_EQ(f.panelName, id.panel);
        EXPECT_EQ(f.caption, id.caption);
        EXPECT_EQ(f.menuText, id.menuText);
        EXPECT_EQ(f.menuHandler, id.menuHandler);
        EXPECT_EQ(f.openDialog, id.openDialog);
        EXPECT_EQ(f.saveDialog, id.saveDialog);
        EXPECT_EQ(f.filterName, id.filter);
        EXPECT_EQ(f.recordSize, id.recordSize);
        EXPECT_EQ(f.blocks.size(), id.blocks);
        EXPECT_EQ(f.hasRestoreGroups, id.restoreGroups);
        EXPECT_EQ(f.hasEventCodes, id.eventCodes);

        // Pairs each button of the format with its expected object name, caption and boldness;
        // only Programuj and Anuluj are bold.
        const std::tuple<const ButtonDef&, std::string_view, std::string_view, bool> buttons[] = {
            {f.loadButton, id.load, "Załaduj", false},
            {f.saveButton, id.save, "Zapisz", false},
            {f.programButton, id.program, "Programuj", true},
            {f.cancelButton, id.cancel, "Anuluj", true},
        };
        for (const auto& [button, name, caption, bold] : buttons) {
            EXPECT_EQ(button.name, name);
            EXPECT_EQ(button.caption, caption);
            EXPECT_EQ(button.bold, bold);
        }
        // The load hint of "mul" is compared with its own spelling and every other format with the
        // other, letter for letter.
        EXPECT_EQ(f.loadButton.hint,
                  id.suffix == "mul" ? "Ładowanie ustawień zapianych w pliku"
                                     : "Ładowanie ustawień zapisanych w pliku");
        EXPECT_EQ(f.saveButton.hint, "Zapis ustawień do pliku");
        EXPECT_EQ(f.programButton.hint, "Programowanie nadajnika");
        // The cancel button has no hint, so its hint is the empty string.
        EXPECT_EQ(f.cancelButton.hint, "");
    }
}

// Every format's first block shows the same status text while it is sent.
TEST(FormatTables, StatusTextsOfTheBlocks)
{
    for (const FormatDef* f : allFormats())
        EXPECT_EQ(f->blocks.at(0).statusText, "Programowanie parametrów...");
    // The later MILCOL D blocks reuse the text with more dots: three for block 0, six for block 1
    // and nine for block 2.
    EXPECT_EQ(milcolVis().blocks.at(1).statusText, "Programowanie parametrów......");
    EXPECT_EQ(milcolVis().blocks.at(2).statusText, "Programowanie parametrów.........");
}

TEST(FormatTables, CenturionInputFunctions)
{
    using Labels = std::array<std::string_view, 8>;
    EXPECT_EQ(centurionNok().inputFunctions,
              (Labels{"Tryb", "Alarm", "Napad", "Pożar", "Alarm", "Alarm", "Alarm", "Alarm"}));
    EXPECT_EQ(centurionMul().inputFunctions,
              (Labels{"Partycja 1", "Alarm 2", "Alarm 3", "Alarm 4", "Partycja 2", "Alarm 6",
                      "Alarm 7", "Alarm 8"}));
    // A format without input functions keeps a default array of eight empty labels.
    EXPECT_EQ(larsOkt().inputFunctions, Labels{});
}

// Texts whose blanks and misspellings are easy to "fix" by accident.
TEST(FormatTables, TextsKeptLetterForLetter)
{
    // One expected text: the hint flag picks whether the field's hint or its label is compared.
    const struct {
        std::string_view format, field;
        bool hint; // else the label / caption
        std::string_view text;
    } texts[] = {
        {"okt", "Wej1_okt", true, "NC - normalnie zwarte;  NO - normalnie otwarte"},
        {"okt", "Wej5AB_okt", true, "P - z sygnalizacją powrotu;  B - bez sygnalizacji powrotu"},
        {"dec", "Wej1_dec", true, "NC - normalnie zwarte;  NO - normalnie otwarte"},
        {"dec", "Wej2_dec", true, ""},
        {"dec", "Alarm_zas_akt_dec", false, "Alarm zaniku zasilania aktywny:     "},
        {"dec", "Zerow_czas_test_dec", false, "Zerowanie czasu testu przez alarm:  "},
        {"vis", "Zero_alarm", false, "Zerowanie czasu testu przez alarm:  "},
        {"vis", "Czas_alarm_vis", true, "Czas powtarzania telegramów alrmowych"},
        {"vis", "Czash_zasil_vis", true, "Opóźnienie sygnalizacji awarii zailania"},
        {"vis", "Wej4_vis", true, "NO - normalnie otwarte; NC - normalnie zamknięte"},
        {"vis", "Czas_test_vis", true, ""},
        {"nok", "Alarm_zasil_akt", true, "Włączenie sygnalizacji awarii zasilania sieciwego"},
        {"mul", "Nr_nad_mul", true, "Numer ndajnika"},
        {"nok", "Czas_test_nok", false, "Czas powtarzania testów:"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.field);
        const FieldDef* f = formatBySuffix(t.format).find(t.field);
        ASSERT_NE(f, nullptr);
        // Trailing blanks and double spaces count, because the strings are compared whole.
        EXPECT_EQ(t.hint ? f->hint : f->label, t.text);
    }
    EXPECT_EQ(centurionNok().find("Czas_test_nok")->unit, "[min.]");
    EXPECT_EQ(centurionMul().find("Czas_zasil_mul")->mask, "0");
    // The mask string is stored as written, so "0;1;_" is kept whole and not split into parts.
    EXPECT_EQ(centurionNok().find("Czas_zas_nok")->mask, "0;1;_");
}

// Checks every control of every table: unique names and places, initial values that fit their
// masks and pass their checks, and the input columns each format's flags promise.
TEST(FormatTables, EveryControlIsSound)
{
    for (const FormatDef* format : allFormats()) {
        std::set<std::string_view> names;
        std::set<std::tuple<Section, int, Column>> places;
        for (const FieldDef& f : format->fields) {
            SCOPED_TRACE(f.name);
            // set::insert reports false in .second when the name is already present, which flags a
            // duplicate.
            EXPECT_TRUE(names.insert(f.name).second) << "name used twice";
            // A place is the triple of section, row and column; two controls there would overlap
            // on the panel.
            EXPECT_TRUE(places.insert({f.place.section, f.place.row, f.place.column}).second)
                << "two controls in one place";
            switch (f.kind) {
            case FieldKind::MaskEdit: {
                // Fitting the initial text to the mask and reading it back must give the same
                // text, and the fitted text must fill the mask completely.
                const EditMask mask(f.mask);
                const std::string shown = mask.fit(f.initialText);
                EXPECT_EQ(mask.textOf(shown), f.initialText);
                EXPECT_TRUE(mask.isComplete(shown));
                // runCheck returns a message only on failure, so an empty optional means the
                // initial value passes.
                EXPECT_FALSE(runCheck(f.check, f.initialText).has_value());
                if (f.check.rule != CheckRule::None) {
                    EXPECT_FALSE(f.check.message.empty());
                    // A replacement fits the mask and passes the check itself,
                    // so a correction never triggers a second message.
                    for (std::string_view replacement : {f.check.belowText, f.check.aboveText}) {
                        // Each correction text fits the mask unchanged and passes the same check,
                        // so applying it cannot raise another message.
                        EXPECT_EQ(mask.textOf(mask.fit(replacement)), replacement);
                        EXPECT_FALSE(runCheck(f.check, replacement).has_value());
                    }
                }
                break;
            }
            case FieldKind::CheckBox:
                // Every check box starts with index 1, which is checked, and is never checked
                // against a rule.
                EXPECT_EQ(f.initialIndex, 1) << "every check box starts checked";
                EXPECT_EQ(f.check.when, CheckWhen::Never);
                break;
            case FieldKind::RadioGroup:
                // Radio groups hold two items here, so the initial index is 0 or 1, and they live
                // only in the Inputs section.
                EXPECT_TRUE(f.initialIndex == 0 || f.initialIndex == 1);
                EXPECT_EQ(f.check.when, CheckWhen::Never);
                EXPECT_EQ(f.place.section, Section::Inputs);
                break;
            }
        }
        // Each of the eight input rows has an NC/NO group; the BP column exists exactly when
        // hasRestoreGroups is set, and the Alarm and Restore columns exactly when hasEventCodes is
        // set. For "vis" both flags are true, so all four columns are present on all eight rows.
        for (int row = 0; row < 8; ++row) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(places.count({Section::Inputs, row, Column::NcNo}));
            EXPECT_EQ(places.count({Section::Inputs, row, Column::BP}) == 1,
                      format->hasRestoreGroups);
            EXPECT_EQ(places.count({Section::Inputs, row, Column::Alarm}) == 1,
                      format->hasEventCodes);
            EXPECT_EQ(places.count({Section::Inputs, row, Column::Restore}) == 1,
                      format->hasEventCodes);
        }
    }
}

TEST(FormatTables, InitialInputConventions)
{
    // LARS and MILCOL D: inputs 1-7 NC, input 8 NO, every restore P;
    // Centurion: every input NO.
    for (const FormatDef* format : allFormats()) {
        // A format without restore groups counts as Centurion here; per kIdentities those are
        // "nok" and "mul".
        const bool centurion = !format->hasRestoreGroups;
        for (const FieldDef& f : format->fields) {
            if (f.kind != FieldKind::RadioGroup)
                continue;
            SCOPED_TRACE(f.name);
            const bool restore = f.place.column == Column::BP;
            // The expected index is 1 for every Centurion group, for any BP group, and for row 7
            // (input 8); otherwise it is 0. For example, LARS row 0 in the NcNo column expects 0,
            // while its row 7 expects 1.
            const int expected = (centurion || restore || f.place.row == 7) ? 1 : 0;
            EXPECT_EQ(f.initialIndex, expected);
        }
    }
}

TEST(FormatTables, AlarmRepetitionTimeHasNoSettingsSlot)
{
    for (const FormatDef* format : allFormats()) {
        // The name is built from the suffix, for example "Czas_alarm_okt" for LARS Oktalny, and
        // must exist in every format.
        const std::string name = "Czas_alarm_" + std::string(format->suffix);
        const FieldDef* f = format->find(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->slot.kind, SlotKind::None);
        // Only that one field lacks a settings slot; every other field of the format must have a
        // slot kind other than None.
        for (const FieldDef& other : format->fields) {
            if (other.name != name) {
                EXPECT_NE(other.slot.kind, SlotKind::None) << other.name;
            }
        }
    }
}

} // namespace
} // namespace kn330
