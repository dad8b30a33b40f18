// SPDX-FileCopyrightText: the kn330 developers
// SPDX-License-Identifier: MIT

// The file layer under the settings buttons (and config.dat): where the
// record goes, what an existing file keeps, that every failure leaves the old
// file as it was, and that a save killed half way or racing another leaves no
// debris.

#include "file_error.h"
#include "record_file.h"

#include "file_size_limit.h"
#include "save_temp.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kn330::FileError;
using kn330::readRecord;
using kn330::RecordAccess;
using kn330::SaveRoute;
using kn330::writeRecord;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Fills `size` bytes counting up from `start` and wrapping at 256, so pattern(3, 254) is FE FF 00;
// different starts make a new record, an old head and an old tail tell apart byte for byte.
Bytes pattern(std::size_t size, std::uint8_t start)
{
    Bytes b(size);
    std::iota(b.begin(), b.end(), start);
    return b;
}

// Takes `a` by value and appends `b`, building the expected file of a save over a longer one: the
// new record followed by the old file's tail.
Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each test runs in its own fresh folder from mkdtemp, so entries() and tempsLeft() see only what
// the test and the code under test put there.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in the buffer it is given, so the template lives in a
        // mutable string, and dir_ is taken from it afterwards.
        std::string tmpl = (fs::temp_directory_path() / "kn330-settings-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        // Some tests leave the folder read-only; owner rights are restored first so remove_all can
        // delete its entries, and both calls take an error_code so teardown never throws.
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
    // A missing or unreadable file gives an empty result here, not an error.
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
    // Counts the entries that isSaveTempName accepts, the leftovers a save may have left in the
    // folder.
    std::size_t tempsLeft() const
    {
        const auto names = entries();
        return static_cast<std::size_t>(std::count_if(
            names.begin(), names.end(), [](auto& n) { return kn330::isSaveTempName(n); }));
    }

    fs::path dir_;
};

// --- saving ------------------------------------------------------------------

TEST_F(SettingsFileTest, NewFileGetsExactlyTheRecordAndNoLeftovers)
{
    const Bytes record = pattern(96, 1);
    // A fixed umask of 022 makes the expected mode certain whatever the runner's umask is: 0666
    // with 022 masked off is 0644, rw-r--r--; the old umask is put back right after the save.
    const mode_t umaskBefore = ::umask(022);
    EXPECT_EQ(writeRecord(path("a.okt"), record), SaveRoute::Created);
    ::umask(umaskBefore);
    EXPECT_EQ(get(path("a.okt")), record);
    EXPECT_EQ(entries(), std::vector<std::string>{"a.okt"});
    // The permissions of any new file, not those of a private temporary file.
    EXPECT_EQ(fs::status(path("a.okt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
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
        // The same name serves every case; put truncates it before each one.
        const fs::path p = path("b.dec");
        const Bytes old = pattern(c.oldSize, 100);
        put(p, old);
        const Bytes record = pattern(92, 7);
        EXPECT_EQ(writeRecord(p, record), SaveRoute::Replaced);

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
    writeRecord(p, pattern(64, 9));
    // Masking with perms::all keeps the nine rwx bits and drops setuid, setgid and sticky bits
    // from the comparison.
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
    writeRecord(path("link.mul"), record);
    EXPECT_TRUE(fs::is_symlink(path("link.mul")));
    // The link target now holds the 64-byte record followed by bytes 64 to 79 of its old 80, and
    // the link itself is still a link.
    EXPECT_EQ(get(path("real.mul")), concat(record, Bytes(old.begin() + 64, old.end())));
}

TEST_F(SettingsFileTest, ReadOnlyFileIsRefusedForSavingAndLoads)
{
    // Refused by its mark, also for root, whom the system would let write.
    const fs::path p = path("ro.vis");
    const Bytes old = pattern(150, 3);
    put(p, old);
    // Mode 0444 leaves no write bit for anyone, and the save must be refused even when the runner
    // is root.
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        writeRecord(p, pattern(140, 0));
        FAIL() << "saved over a read-only file";
    } catch (const FileError& e) {
        EXPECT_EQ(e.reason(), FileError::Reason::ReadOnly);
        EXPECT_EQ(e.file(), p);
        EXPECT_NE(std::string(e.what()).find(p.string()), std::string::npos);
    }
    EXPECT_EQ(get(p), old);
    // Loading writes nothing: the mark does not stop it.
    EXPECT_EQ(readRecord(p, 140, RecordAccess::Read), Bytes(old.begin(), old.begin() + 140));
}

TEST_F(SettingsFileTest, SystemFailuresNameFileAndErrno)
{
    struct Case {
        const char* what;
        fs::path file;
        int errnoValue;
    };
    // Three ways the system refuses a save, each expected as Reason::System carrying this errno,
    // the file and the errno's own message.
    const Case cases[] = {
        {"missing folder", path("no-such-folder") / "x.okt", ENOENT},
        {"a folder", dir_, EISDIR},
        {"full device", "/dev/full", ENOSPC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Where the system has no /dev/full this case is skipped.
        if (c.file == "/dev/full" && !fs::exists(c.file))
            continue;
        try {
            writeRecord(c.file, pattern(96, 0));
            FAIL() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.reason(), FileError::Reason::System);
            EXPECT_EQ(e.code(), std::error_code(c.errnoValue, std::generic_category()));
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.reasonText(),
                      std::error_code(c.errnoValue, std::generic_category()).message());
        }
    }
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(path("no-such-folder")));
}

// A write that fails half way (the disk fills up) must not damage the old
// file nor leave a temporary file.
TEST_F(SettingsFileTest, FailedWriteLeavesOldFileWholeAndNoTemporaryFile)
{
    const fs::path p = path("big.okt");
    const Bytes old = pattern(300, 11);
    put(p, old);
    {
        // With this limit, scoped to the block, not even the 96-byte record fits, so the write
        // fails with EFBIG.
        FileSizeLimit limit(50); // not even the record fits
        try {
            writeRecord(p, pattern(96, 0));
            FAIL() << "no error";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), std::error_code(EFBIG, std::generic_category()));
            EXPECT_EQ(e.file(), p);
        }
    }
    // The old 300 bytes are untouched and the folder holds no other entry.
    EXPECT_EQ(get(p), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"big.okt"});
}

TEST_F(SettingsFileTest, FailedNewFileIsRemovedAgain)
{
    const fs::path p = path("new.vis");
    {
        FileSizeLimit limit(100);
        // The 140-byte record cannot be written under a 100-byte limit; the partly written new
        // file must be removed again.
        EXPECT_THROW(writeRecord(p, pattern(140, 0)), FileError);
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
    // Four 40-character folders plus the name push the path past 150 characters.
    ASSERT_GT(p.string().size(), 150u);
    const Bytes record = pattern(96, 2);
    writeRecord(p, record);
    EXPECT_EQ(get(p), record);
    EXPECT_EQ(readRecord(p, 96, RecordAccess::Read), record);
}

// --- saves cut short, racing, or where a temporary file cannot stand in -----

// Runs `body` in a child process and returns its wait status.
int inChild(const std::function<int()>& body)
{
    // The child runs `body` and leaves through _exit with its result, so it never returns into the
    // test runner and runs no atexit handlers.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// True only for a normal exit with this code; a death by signal is false.
bool exitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The saving process is killed (SIGXFSZ, a file size limit of 0) by its first
// write: after the save created its file, before the record is in it.
TEST_F(SettingsFileTest, KilledSaveLeavesNothingUnderTheNameAndTheNextSaveSweepsUp)
{
    struct Case {
        const char* what;
        Bytes old; // empty: no file before
    };
    for (const Case& c : {Case{"new file", {}}, Case{"existing file", pattern(120, 4)}}) {
        SCOPED_TRACE(c.what);
        const fs::path p = path("killed.okt");
        if (!c.old.empty())
            put(p, c.old);
        const int status = inChild([&] {
            // Core files are switched off so the killed child leaves none in the working folder.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            // SIGXFSZ is reset to its default action so that writing past the soft size limit of 0
            // ends the child instead of returning an error.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit size{};
            ::getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &size);
            writeRecord(p, pattern(96, 0));
            return 0;
        });
        // The child must have died by SIGXFSZ; any other status is printed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        if (c.old.empty()) {
            EXPECT_FALSE(fs::exists(p));
        } else {
            EXPECT_EQ(get(p), c.old);
        }
        // Exactly one temporary file remains: the one the killed save created.
        EXPECT_EQ(tempsLeft(), 1u);

        // The next save into the folder, of any file, removes the leftover.
        writeRecord(path("next.okt"), pattern(96, 1));
        EXPECT_EQ(tempsLeft(), 0u);
        // Both names are removed so the next case starts from an empty folder.
        fs::remove(path("next.okt"));
        fs::remove(p);
    }
}

TEST_F(SettingsFileTest, RacingFirstSavesOfOneNameAllSucceedAndTheLastIsWhole)
{
    // Each round uses a fresh name, so four savers race to create the same new file 25 times.
    constexpr int kRounds = 25;
    constexpr int kSavers = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const fs::path p = path("race" + std::to_string(round) + ".dec");
        std::vector<pid_t> savers;
        for (int s = 0; s < kSavers; ++s) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                try {
                    // Saver s writes the pattern starting at s*50, which makes the records 0, 50,
                    // 100 and 150 distinct; exit code 0 means writeRecord returned.
                    writeRecord(p, pattern(92, static_cast<std::uint8_t>(s * 50)));
                    ::_exit(0);
                } catch (...) {
                    ::_exit(1);
                }
            }
            savers.push_back(pid);
        }
        for (const pid_t pid : savers) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(exitedWith(status, 0)) << "a saver failed";
        }
        const Bytes now = get(p);
        bool whole = false;
        for (int s = 0; s < kSavers; ++s)
            whole = whole || now == pattern(92, static_cast<std::uint8_t>(s * 50));
        EXPECT_TRUE(whole);
    }
    // None of the 100 saves may leave a temporary file behind.
    EXPECT_EQ(tempsLeft(), 0u);
}

TEST_F(SettingsFileTest, HardLinkedFileIsWrittenInPlaceSoEveryNameSeesTheRecord)
{
    const Bytes old = pattern(80, 1);
    put(path("a.nok"), old);
    fs::create_hard_link(path("a.nok"), path("b.nok"));
    const Bytes record = pattern(64, 9);
    // With a second name on the inode the save must write into the file, since a replacement would
    // leave b.nok with the old bytes.
    EXPECT_EQ(writeRecord(path("a.nok"), record), SaveRoute::InPlace);
    const Bytes expected = concat(record, Bytes(old.begin() + 64, old.end()));
    EXPECT_EQ(get(path("a.nok")), expected);
    EXPECT_EQ(get(path("b.nok")), expected);
    // A count of 2 shows both names still share the written inode.
    EXPECT_EQ(fs::hard_link_count(path("a.nok")), 2u);
    EXPECT_EQ(tempsLeft(), 0u);
}

// An ordinary user saves where no temporary file can replace the old one: a
// writable file in a folder the user may not write, and a shared writable
// file owned by another user (the replacement could not keep its owner).
// Both are written in place. Run as root, the saving child becomes nobody;
// run as an ordinary user, the folder is made read-only, and the second case
// needs root to give a file away.
TEST_F(SettingsFileTest, WhereNoTemporaryFileCanStandInTheFileIsWrittenInPlace)
{
    const bool root = ::geteuid() == 0;
    const passwd* nobody = ::getpwnam("nobody");
    if (root && !nobody)
        GTEST_SKIP() << "no user nobody to save as";
    // Run as root, the child saves as nobody; otherwise it saves as the runner.
    const uid_t saverUid = root ? nobody->pw_uid : ::geteuid();
    const gid_t saverGid = root ? nobody->pw_gid : ::getegid();
    // Mode 0711 lets nobody pass through dir_ into the shared folder without listing or writing
    // dir_.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);

    struct Case {
        const char* what;
        fs::perms folder;
        bool fileOfSaver; // else owned by root
        bool needsRoot;
    };
    const fs::perms readOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
        fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
        fs::perms::others_exec;
    // As root the folder keeps its owner's write bit, since root owns it and the nobody saver
    // still cannot write there; as an ordinary user the folder is 0555.
    const Case cases[] = {
        {"folder not writable", root ? readOnlyFolder | fs::perms::owner_write : readOnlyFolder,
         true, false},
        {"file of another user", fs::perms::all, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue;
        const fs::path folder = path("shared");
        fs::create_directory(folder);
        const fs::path p = folder / "s.okt";
        const Bytes old = pattern(100, 3);
        put(p, old);
        // Mode 0666 lets the saver write the file itself even where it is not the owner.
        fs::permissions(p,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write);
        if (c.fileOfSaver) {
            ASSERT_EQ(::chown(p.c_str(), saverUid, saverGid), 0);
        }
        fs::permissions(folder, c.folder);
        struct stat before {};
        ASSERT_EQ(::stat(p.c_str(), &before), 0);

        const Bytes record = pattern(96, 40);
        // Groups and gid are dropped before the uid, since after setresuid to nobody the child
        // could no longer change them; 77 tells the parent to skip.
        const int status = inChild([&] {
            if (root &&
                (::setgroups(0, nullptr) != 0 || ::setresgid(saverGid, saverGid, saverGid) != 0 ||
                 ::setresuid(saverUid, saverUid, saverUid) != 0))
                return 77;
            try {
                return writeRecord(p, record) == SaveRoute::InPlace ? 0 : 2;
            } catch (...) {
                return 1;
            }
        });
        // The folder is made writable again before any check, so its removal below works whatever
        // the outcome.
        fs::permissions(folder, fs::perms::all);
        if (exitedWith(status, 77))
            GTEST_SKIP() << "cannot become nobody here";
        EXPECT_TRUE(exitedWith(status, 0)) << "1: the save failed, 2: not in place";
        // The old file had 100 bytes, so the 96-byte record is followed by old bytes 96 to 99.
        EXPECT_EQ(get(p), concat(record, Bytes(old.begin() + 96, old.end())));
        struct stat after {};
        ASSERT_EQ(::stat(p.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        // The same inode, owner and group show the file was written in place, not replaced.
        EXPECT_EQ(after.st_ino, before.st_ino);
        fs::remove_all(folder);
    }
}

// A file whose absolute path is longer than PATH_MAX: reached folder by
// folder from the working folder, saved over and read by its short name.
TEST_F(SettingsFileTest, SaveOverAFileDeeperThanPathMax)
{
    const std::string level(200, 'd');
    std::vector<int> folders{::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    ASSERT_GE(folders.back(), 0);
    // With a PATH_MAX of 4096 the loop stops at 21 levels of 201 characters each, 4221 characters
    // below dir_, longer than PATH_MAX.
    while (folders.size() * (level.size() + 1) <= PATH_MAX + level.size()) {
        ASSERT_EQ(::mkdirat(folders.back(), level.c_str(), 0700), 0);
        // Each level is opened relative to the one above, as its whole path soon becomes too long
        // to open.
        folders.push_back(::openat(folders.back(), level.c_str(), O_RDONLY | O_DIRECTORY));
        ASSERT_GE(folders.back(), 0);
    }
    const int deepest = folders.back();
    const Bytes old = pattern(110, 2);
    {
        const int fd = ::openat(deepest, "deep.okt", O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, old.data(), old.size()), static_cast<ssize_t>(old.size()));
        ::close(fd);
    }

    // The current folder is kept as a descriptor so the test can return to it after saving by the
    // short name.
    const int cwd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::fchdir(deepest), 0);
    const Bytes record = pattern(96, 30);
    std::string failure;
    // Failures are caught and kept as text so the working folder is restored before anything is
    // reported.
    try {
        EXPECT_EQ(writeRecord("deep.okt", record), SaveRoute::Replaced);
        EXPECT_EQ(readRecord("deep.okt", 96, RecordAccess::Read), record);
    } catch (const FileError& e) {
        failure = e.what();
    }
    Bytes now(200);
    // The file is read back by its short name into a 200-byte buffer; a failed read leaves it
    // empty.
    const int fd = ::open("deep.okt", O_RDONLY);
    now.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(fd, now.data(), now.size()))));
    ::close(fd);
    ::fchdir(cwd);
    ::close(cwd);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(now, concat(record, Bytes(old.begin() + 96, old.end())));

    ::unlinkat(deepest, "deep.okt", 0);
    // Folders are removed deepest first, each through its parent's descriptor, since their paths
    // are too long to name whole.
    for (std::size_t i = folders.size() - 1; i > 0; --i) {
        ::close(folders[i]);
        ::unlinkat(folders[i - 1], level.c_str(), AT_REMOVEDIR);
    }
    ::close(folders.front());
}

// --- loading -----------------------------------------------------------------

TEST_F(SettingsFileTest, LoadReadsTheFirstRecordOfAnyLongerFile)
{
    // Exactly a record, one byte more, and far longer: each gives the first 96 bytes.
    for (std::size_t size : {96u, 97u, 500u}) {
        SCOPED_TRACE(size);
        const Bytes content = pattern(size, 5);
        put(path("l.okt"), content);
        EXPECT_EQ(readRecord(path("l.okt"), 96, RecordAccess::Read),
                  Bytes(content.begin(), content.begin() + 96));
    }
}

TEST_F(SettingsFileTest, LoadRefusesAShortFileWithBothSizes)
{
    // Empty, one byte and one byte short of the 140-byte record: each is refused with both sizes
    // and the file.
    for (std::size_t size : {0u, 1u, 139u}) {
        SCOPED_TRACE(size);
        put(path("s.vis"), pattern(size, 0));
        try {
            readRecord(path("s.vis"), 140, RecordAccess::Read);
            FAIL() << "short file loaded";
        } catch (const FileError& e) {
            EXPECT_EQ(e.reason(), FileError::Reason::TooShort);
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
        FileError::Reason reason;
        int errnoValue;
    };
    // A named pipe with a settings suffix, to be refused as no regular file.
    ASSERT_EQ(::mkfifo(path("pipe.okt").c_str(), 0644), 0);
    // Missing files, an empty name and a folder fail as System with their errno; a pipe and a
    // device are refused as NotAFile, with no errno checked.
    const Case cases[] = {
        {"missing file", path("missing.okt"), FileError::Reason::System, ENOENT},
        {"empty name", "", FileError::Reason::System, ENOENT},
        {"a folder", dir_, FileError::Reason::System, EISDIR},
        {"a pipe", path("pipe.okt"), FileError::Reason::NotAFile, 0},
        // A device would give a record of whatever it produces.
        {"a device", "/dev/zero", FileError::Reason::NotAFile, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readRecord(c.file, 96, RecordAccess::Read);
            FAIL() << "loaded";
        } catch (const FileError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            if (c.errnoValue != 0) {
                EXPECT_EQ(e.code(), std::error_code(c.errnoValue, std::generic_category()));
            }
        }
    }
}

} // namespace
