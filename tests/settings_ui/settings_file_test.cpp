// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The file layer under the settings buttons: where the record goes, what an
// existing file keeps, and that every failure leaves the old file as it was.

#include "settings_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kn330::readRecordFile;
using kn330::SettingsFileError;
using kn330::writeRecordFile;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes pattern(std::size_t size, std::uint8_t start)
{
    Bytes b(size);
    std::iota(b.begin(), b.end(), start);
    return b;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "kn330-settings-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    static void put(const fs::path& p, const Bytes& bytes)
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    static Bytes get(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_;
};

// --- saving ------------------------------------------------------------------

TEST_F(SettingsFileTest, NewFileGetsExactlyTheRecordAndNoLeftovers)
{
    const Bytes record = pattern(96, 1);
    writeRecordFile(path("a.okt"), record);
    EXPECT_EQ(get(path("a.okt")), record);
    EXPECT_EQ(entries(), std::vector<std::string>{"a.okt"});
}

TEST_F(SettingsFileTest, ExistingFileKeepsTailAndLengthOnlyHeadReplaced)
{
    struct Case {
        std::size_t oldSize;
        std::size_t expectedSize;
    };
    // Longer than a record, exactly one, shorter than one, empty.
    for (const Case c : {Case{200, 200}, Case{92, 92}, Case{50, 92}, Case{0, 92}}) {
        SCOPED_TRACE(c.oldSize);
        const fs::path p = path("b.dec");
        const Bytes old = pattern(c.oldSize, 100);
        put(p, old);
        const Bytes record = pattern(92, 7);
        writeRecordFile(p, record);

        const Bytes now = get(p);
        ASSERT_EQ(now.size(), c.expectedSize);
        EXPECT_EQ(Bytes(now.begin(), now.begin() + 92), record);
        if (c.oldSize > 92) {
            EXPECT_EQ(Bytes(now.begin() + 92, now.end()), Bytes(old.begin() + 92, old.end()));
        }
        EXPECT_EQ(entries(), std::vector<std::string>{"b.dec"});
    }
}

TEST_F(SettingsFileTest, ExistingFileKeepsItsPermissionsAndOwner)
{
    const fs::path p = path("c.nok");
    put(p, pattern(70, 0));
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Root saving over an installer's file must leave it the installer's.
    const bool otherOwner = ::chown(p.c_str(), 4242, 4343) == 0;
    writeRecordFile(p, pattern(64, 9));
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (otherOwner) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4242u);
        EXPECT_EQ(st.st_gid, 4343u);
    }
}

TEST_F(SettingsFileTest, SavingThroughALinkChangesTheFileNotTheLink)
{
    const Bytes old = pattern(80, 0);
    put(path("real.mul"), old);
    fs::create_symlink("real.mul", path("link.mul"));
    const Bytes record = pattern(64, 50);
    writeRecordFile(path("link.mul"), record);
    EXPECT_TRUE(fs::is_symlink(path("link.mul")));
    EXPECT_EQ(get(path("real.mul")), concat(record, Bytes(old.begin() + 64, old.end())));
}

TEST_F(SettingsFileTest, ReadOnlyFileIsRefusedAndUntouched)
{
    // Refused by its mark, also for root, whom the system would let write.
    const fs::path p = path("ro.vis");
    const Bytes old = pattern(150, 3);
    put(p, old);
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        writeRecordFile(p, pattern(140, 0));
        FAIL() << "saved over a read-only file";
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(e.reason(), SettingsFileError::Reason::ReadOnly);
        EXPECT_EQ(e.file(), p);
        EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos);
    }
    EXPECT_EQ(get(p), old);
    EXPECT_THROW(readRecordFile(p, 140), SettingsFileError);
}

TEST_F(SettingsFileTest, SystemFailuresNameFileAndErrno)
{
    struct Case {
        const char* what;
        fs::path file;
        int errnoValue;
    };
    const Case cases[] = {
        {"missing folder", path("no-such-folder") / "x.okt", ENOENT},
        {"a folder", dir_, EISDIR},
        {"full device", "/dev/full", ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.file == "/dev/full" && !fs::exists(c.file))
            continue;
        try {
            writeRecordFile(c.file, pattern(96, 0));
            FAIL() << "no error";
        } catch (const SettingsFileError& e) {
            EXPECT_EQ(e.reason(), SettingsFileError::Reason::System);
            EXPECT_EQ(e.code(), std::error_code(c.errnoValue, std::generic_category()));
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.reasonText(),
                      std::error_code(c.errnoValue, std::generic_category()).message());
        }
    }
    EXPECT_FALSE(fs::exists(path("no-such-folder")));
}

// A write that fails half way (the disk fills up) must not damage the old
// file nor leave a temporary file. The file size limit makes the failure
// happen at a known byte, without filling a real disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(SettingsFileTest, FailedWriteLeavesOldFileWholeAndNoTemporaryFile)
{
    const fs::path p = path("big.okt");
    const Bytes old = pattern(300, 11);
    put(p, old);
    {
        FileSizeLimit limit(50); // not even the record fits
        try {
            writeRecordFile(p, pattern(96, 0));
            FAIL() << "no error";
        } catch (const SettingsFileError& e) {
            EXPECT_EQ(e.code(), std::error_code(EFBIG, std::generic_category()));
            EXPECT_EQ(e.file(), p);
        }
    }
    EXPECT_EQ(get(p), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"big.okt"});
}

TEST_F(SettingsFileTest, FailedNewFileIsRemovedAgain)
{
    const fs::path p = path("new.vis");
    {
        FileSizeLimit limit(100);
        EXPECT_THROW(writeRecordFile(p, pattern(140, 0)), SettingsFileError);
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(SettingsFileTest, LongPathsAreUsedWhole)
{
    fs::path deep = dir_;
    for (int i = 0; i < 4; ++i)
        deep /= std::string(40, static_cast<char>('a' + i));
    fs::create_directories(deep);
    const fs::path p = deep / "default.okt";
    ASSERT_GT(p.string().size(), 150u);
    const Bytes record = pattern(96, 2);
    writeRecordFile(p, record);
    EXPECT_EQ(get(p), record);
    EXPECT_EQ(readRecordFile(p, 96), record);
}

// --- loading -----------------------------------------------------------------

TEST_F(SettingsFileTest, LoadReadsTheFirstRecordOfAnyLongerFile)
{
    for (std::size_t size : {96u, 97u, 500u}) {
        SCOPED_TRACE(size);
        const Bytes content = pattern(size, 5);
        put(path("l.okt"), content);
        EXPECT_EQ(readRecordFile(path("l.okt"), 96), Bytes(content.begin(), content.begin() + 96));
    }
}

TEST_F(SettingsFileTest, LoadRefusesAShortFileWithBothSizes)
{
    for (std::size_t size : {0u, 1u, 139u}) {
        SCOPED_TRACE(size);
        put(path("s.vis"), pattern(size, 0));
        try {
            readRecordFile(path("s.vis"), 140);
            FAIL() << "short file loaded";
        } catch (const SettingsFileError& e) {
            EXPECT_EQ(e.reason(), SettingsFileError::Reason::TooShort);
            EXPECT_EQ(e.actualSize(), size);
            EXPECT_EQ(e.expectedSize(), 140u);
            EXPECT_EQ(e.file(), path("s.vis"));
        }
    }
}

TEST_F(SettingsFileTest, LoadRefusesWhatIsNoSettingsFile)
{
    struct Case {
        const char* what;
        fs::path file;
        SettingsFileError::Reason reason;
        int errnoValue;
    };
    ASSERT_EQ(::mkfifo(path("pipe.okt").c_str(), 0644), 0);
    const Case cases[] = {
        {"missing file", path("missing.okt"), SettingsFileError::Reason::System, ENOENT},
        {"empty name", "", SettingsFileError::Reason::System, ENOENT},
        {"a folder", dir_, SettingsFileError::Reason::System, EISDIR},
        {"a pipe", path("pipe.okt"), SettingsFileError::Reason::NotAFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readRecordFile(c.file, 96);
            FAIL() << "loaded";
        } catch (const SettingsFileError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            if (c.errnoValue != 0) {
                EXPECT_EQ(e.code(), std::error_code(c.errnoValue, std::generic_category()));
            }
        }
    }
}

} // namespace
