// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// config.dat: how a record sets the port radio buttons, which port follows,
// and how the record is read and written without disturbing the rest of the
// file.

#include "port_config.h"

#include "file_error.h"
#include "file_size_limit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace kn330;

namespace {

constexpr PortSelection kInitial = {true, false, false, false}; // COM1, as the form starts

struct RecordCase {
    PortRecord record;
    PortSelection selection;
    int port;
};

class ApplyRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(ApplyRecord, SetsButtonsInOrderAndPicksTheFirstSelected)
{
    const PortSelection s = applyPortRecord(GetParam().record, kInitial);
    EXPECT_EQ(s, GetParam().selection);
    EXPECT_EQ(selectedPort(s, 1), GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(Records, ApplyRecord,
                         testing::Values(RecordCase{{0, 0, 1, 0}, {false, false, true, false}, 3},
                                         // The second selection deselects the first.
                                         RecordCase{{1, 1, 0, 0}, {false, true, false, false}, 2},
                                         // Nothing selected: the port keeps the form's value.
                                         RecordCase{{0, 0, 0, 0}, {false, false, false, false}, 1},
                                         RecordCase{{0, 0, 0, 1}, {false, false, false, true}, 4},
                                         RecordCase{{1, 0, 0, 0}, {true, false, false, false}, 1}));

TEST(PortRecord, RoundTripsTheSelection)
{
    EXPECT_EQ(portRecordOf({false, true, false, false}), (PortRecord{0, 1, 0, 0}));
    EXPECT_EQ(portRecordOf({false, false, false, false}), (PortRecord{0, 0, 0, 0}));
}

TEST(PortRecord, PathIsTheWholeFolderPlusName)
{
    const fs::path longDir = fs::path("/srv") / std::string(120, 'x');
    EXPECT_EQ(portConfigPath(longDir), longDir / "config.dat");
}

class PortFile : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
            ("kn330-port-config-" + std::to_string(::getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        file_ = dir_ / "config.dat";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void put(const std::vector<unsigned char>& bytes)
    {
        std::ofstream(file_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<unsigned char> bytes() const
    {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PortFile, MissingFileReadsAsNothing) { EXPECT_FALSE(readPortRecord(file_).has_value()); }

TEST_F(PortFile, WriteCreatesAFourByteFile)
{
    writePortRecord(file_, {1, 0, 0, 0});
    EXPECT_EQ(bytes(), (std::vector<unsigned char>{1, 0, 0, 0}));
}

TEST_F(PortFile, LongerFileKeepsItsLengthAndTail)
{
    put({0, 0, 1, 0, 9, 8, 7, 6, 5, 4});
    EXPECT_EQ(readPortRecord(file_), (PortRecord{0, 0, 1, 0}));
    writePortRecord(file_, {0, 1, 0, 0});
    EXPECT_EQ(bytes(), (std::vector<unsigned char>{0, 1, 0, 0, 9, 8, 7, 6, 5, 4}));
}

FileError::Reason readFailure(const fs::path& file)
{
    try {
        readPortRecord(file);
    } catch (const FileError& e) {
        EXPECT_EQ(e.file(), file);
        return e.reason();
    }
    ADD_FAILURE() << "read " << file;
    return FileError::Reason::System;
}

TEST_F(PortFile, ShortFileIsAnError)
{
    put({1, 0});
    EXPECT_EQ(readFailure(file_), FileError::Reason::TooShort);
}

// Refused by its mark, also for root, whom the system would let write it.
TEST_F(PortFile, ReadOnlyFileIsAnError)
{
    put({1, 0, 0, 0});
    fs::permissions(file_, fs::perms::owner_read);
    EXPECT_EQ(readFailure(file_), FileError::Reason::ReadOnly);
    EXPECT_THROW(writePortRecord(file_, {0, 1, 0, 0}), FileError);
    EXPECT_EQ(bytes(), (std::vector<unsigned char>{1, 0, 0, 0}));
}

TEST_F(PortFile, MissingFolderIsAnErrorOnWrite)
{
    EXPECT_THROW(writePortRecord(dir_ / "absent" / "config.dat", {1, 0, 0, 0}), FileError);
}

// config.dat is saved like a settings file: a write that fails half way (the
// disk fills up after two bytes) leaves the old record whole, and a new file
// that could not be written whole does not appear at all.
TEST_F(PortFile, FailedWriteLeavesTheOldRecordWhole)
{
    put({0, 0, 1, 0, 9});
    {
        const FileSizeLimit limit(2);
        EXPECT_THROW(writePortRecord(file_, {0, 1, 0, 0}), FileError);
        EXPECT_THROW(writePortRecord(dir_ / "new.dat", {0, 1, 0, 0}), FileError);
    }
    EXPECT_EQ(bytes(), (std::vector<unsigned char>{0, 0, 1, 0, 9}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

} // namespace
