// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The pieces the journal's listings are laid out with, where a shortcut
// must give what the general way gives: a row read by its pairs' known
// starts against the full reader, lines kept in a temporary file coming
// back whole across the reader's chunks, and local times from an hourly
// offset against the C library's own, across the changes of a few zones.

#include "csv_lines.h"
#include "line_spool.h"
#include "stored_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kn330::journal {
namespace {

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<StoredField>& fields)
{
    std::vector<std::pair<std::string, std::string>> p;
    for (const StoredField& f : fields)
        p.emplace_back(f.name, f.value);
    return p;
}

TEST(StoredNames, ReadsOnlyWhatTheFullReaderReadsTheSame)
{
    const std::string known = R"([["Nr_sys_okt","1"],["Wej1_okt",0],["Alarm",true]])";
    std::vector<StoredField> fields;
    ASSERT_TRUE(storedFields(known, fields));
    StoredNames names;
    names.remember(fields);
    const struct {
        const char* json;
        bool read;
    } cases[] = {
        {R"([["Nr_sys_okt","22"],["Wej1_okt",12],["Alarm",false]])", true},
        {R"([["Nr_sys_okt","a\"b"],["Wej1_okt",[1,{"x":2}]],["Alarm",null]])", true},
        {R"([["Nr_sys_okt","1"],["Wej1_okt",0]])", false},                        // one fewer
        {R"([["Nr_sys_okt","1"],["Wej1_okt",0],["Alarm",true],["B",1]])", false}, // one more
        {R"([["Nr_sys_ok","1"],["Wej1_okt",0],["Alarm",true]])", false},          // a name's prefix
        {R"([["Nr_sys_okt","1"],["Wej1_okt",0],["Alarmy",true]])", false},        // a longer name
        {R"([["Nr_sys_okt","1"],["Wej1_okt",0],["Alarm",true]] )", false},        // a space after
        {R"([["Nr_sys_okt","1"],["Wej1_okt",0],["Alarm",tru]])", false},          // no value
        {R"([["Nr_sys_okt","1],["Wej1_okt",0],["Alarm",true]])", false}, // a string unended
        {R"([])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<StoredField> read, full;
        EXPECT_EQ(names.read(c.json, read), c.read);
        if (c.read) {
            ASSERT_TRUE(storedFields(c.json, full));
            EXPECT_EQ(pairs(read), pairs(full));
        }
    }
    // No fields known: only an empty text is read.
    StoredNames none;
    none.remember({});
    EXPECT_TRUE(none.read("[]", fields));
    EXPECT_TRUE(fields.empty());
    EXPECT_FALSE(none.read(R"([["A",1]])", fields));
    EXPECT_FALSE(StoredNames().read("[]", fields)); // nothing remembered yet
}

TEST(LineSpool, GivesBackEveryLineInOrderAcrossItsChunks)
{
    // Lines that cross the 1 MiB the spool writes and reads at a time, one
    // longer than a chunk; the numbers ride along.
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(std::string(std::size_t(700 + i % 97), char('a' + i % 26)));
    lines.insert(lines.begin() + 1500, std::string(3 << 20, 'x'));
    lines.insert(lines.begin() + 10, std::string());
    LineSpool spool;
    for (std::size_t i = 0; i < lines.size(); ++i)
        spool.add({std::uint32_t(i % 2), std::uint32_t(i), 7, std::uint32_t(lines[i].size())},
                  lines[i]);
    std::size_t next = 0;
    EXPECT_TRUE(spool.replay([&](const SpoolTag& tag, std::string_view text) {
        EXPECT_EQ(tag.a, next);
        EXPECT_EQ(tag.kind, next % 2);
        EXPECT_EQ(tag.c, text.size());
        EXPECT_EQ(text, lines[next]) << "line " << next;
        ++next;
        return true;
    }));
    EXPECT_EQ(next, lines.size());
}

TEST(LineSpool, StopsWhereItsReaderStops)
{
    LineSpool spool;
    for (int i = 0; i < 10; ++i)
        spool.add({0, std::uint32_t(i), 0, 0}, "line");
    int given = 0;
    EXPECT_FALSE(spool.replay([&](const SpoolTag&, std::string_view) { return ++given < 4; }));
    EXPECT_EQ(given, 4);
}

class LocalTimes : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        ::setenv("TZ", GetParam(), 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (saved_)
            ::setenv("TZ", saved_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    std::optional<std::string> saved_;
};

// Every 7 minutes 13 seconds through 2021 and around 1972, both ways: the
// clock keeps its hour between calls, so going back matters as much.
TEST_P(LocalTimes, AreTheCLibrarysOwn)
{
    LocalClock clock;
    const auto check = [&](std::time_t t) {
        std::tm expected{}, got{};
        ASSERT_TRUE(::localtime_r(&t, &expected));
        ASSERT_TRUE(clock.at(t, got));
        ASSERT_EQ(
            std::tuple(got.tm_year, got.tm_mon, got.tm_mday, got.tm_hour, got.tm_min, got.tm_sec),
            std::tuple(expected.tm_year, expected.tm_mon, expected.tm_mday, expected.tm_hour,
                       expected.tm_min, expected.tm_sec))
            << GetParam() << " at " << t;
    };
    for (const std::time_t from : {std::time_t(1609459200), std::time_t(31536000)})
        for (std::time_t t = from; t < from + 366 * 86400; t += 433) {
            check(t);
            check(t - 86400 * 40);
        }
}

// UTC; a summer time; half-hour offsets; a half-hour summer time; a zone
// that counts leap seconds; an offset of minutes and seconds until 1972.
INSTANTIATE_TEST_SUITE_P(Zones, LocalTimes,
                         ::testing::Values("UTC", "Europe/Warsaw", "America/St_Johns",
                                           "Australia/Lord_Howe", "right/Europe/Warsaw",
                                           "Africa/Monrovia"));

} // namespace
} // namespace kn330::journal
