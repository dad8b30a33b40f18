// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

#include "field_names.h"

#include "format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kn330;

TEST(FieldForMessage, NamesAFieldByItsLabel)
{
    struct Case {
        const FormatDef& format;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        // The closing colon belongs to the panel, not to the message.
        {larsOkt(), "Czas_testh_okt", "\"Czas powtarzania testów\""},
        {larsOkt(), "Nr_nad_okt", "\"Numer nadajnika (000-777)\""},
        // A name the format does not hold (another format's field, or a
        // subject that is no field at all) is given as it is.
        {larsOkt(), "Nr_nad_dec", "Nr_nad_dec"},
        {larsDec(), "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldForMessage(c.format, c.name), c.expected) << c.name;
}

} // namespace
