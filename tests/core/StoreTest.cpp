// The saved-progress store: types, defaults, persistence, damage, kills.
#include "platform/core/KeptInt.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Exercises the saved-progress store mostly on real SQLite files. Tests close a store by
// destroying it and open the same path again, so that what they read comes from disk; some first
// damage the file or change its permissions. Where another user or a sudden death is needed, the
// store runs in a forked child that reports through its exit status or a pipe. Children leave
// through _exit or are killed, so the test framework's state copied by fork is not run a second
// time.
class StoreTest : public testsupport::StoreFixture {
protected:
    StoreTest() : StoreFixture("tr-store-") {}
};

TEST_F(StoreTest, AllThreeTypesRoundTripAndAbsentKeysGiveDefaults) {
    {
        auto s = eng::KeyValueStore::open(path, log);
        EXPECT_FALSE(s->exists("Player Score"));
        EXPECT_EQ(s->getInt("Player Score"), 0);
        EXPECT_EQ(s->getFloat("drag"), 0.0f);
        EXPECT_EQ(s->getString("PortalGenerate"), "");
        // The smallest 32-bit int, spelled this way because 2147483648 does not fit an int before
        // the minus sign is applied.
        s->setInt("Player Score", -2147483647 - 1);
        s->setFloat("drag", 0.0125f);
        s->setString("WindowBonusTimer", "638712345678901234");
        s->setString("Language", "Русский");
    }
    // The block above has destroyed the first store, so these values were read from the file.
    auto s = eng::KeyValueStore::open(path, log);
    EXPECT_TRUE(s->exists("Player Score"));
    EXPECT_EQ(s->getInt("Player Score"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(s->getFloat("drag"), 0.0125f);
    EXPECT_EQ(s->getString("WindowBonusTimer"), "638712345678901234");
    EXPECT_EQ(s->getString("Language"), "Русский");
    EXPECT_TRUE(s->setAsidePath().empty());
}

TEST_F(StoreTest, KeysAreCaseAndSpaceSensitiveAndTypesDoNotMix) {
    auto s = eng::KeyValueStore::open(path, log);
    s->setInt("Player Score", 5);
    EXPECT_FALSE(s->exists("PlayerScore"));
    EXPECT_FALSE(s->exists("player score"));
    // A key read as another type than it holds reads as absent, yet exists.
    s->setString("SaveMap", "3");
    EXPECT_TRUE(s->exists("SaveMap"));
    EXPECT_EQ(s->getInt("SaveMap"), 0);
    s->setFloat("x", 2.5f);
    EXPECT_EQ(s->getInt("x"), 0);
    EXPECT_EQ(s->getString("x"), "");
    // A key holds one value of one type: after this write the int reads back and the float that
    // was there reads as absent.
    s->setInt("x", 4);  // rewriting changes the type
    EXPECT_EQ(s->getInt("x"), 4);
    EXPECT_EQ(s->getFloat("x"), 0.0f);
}

// A value kept for per-frame reads follows every change to the store, made
// one value at a time or several together.
TEST_F(StoreTest, AKeptValueFollowsEveryChange) {
    auto s = eng::KeyValueStore::openInMemory(log);
    eng::KeptInt map("SaveMap");
    struct Step {
        const char* what;
        void (*act)(eng::KeyValueStore&);
        bool exists;
        int value;
    };
    // The rows run in order on one store, so each expectation builds on the rows before it. A
    // write to another key must leave 3 in place, and the float makes the int read 0 while the key
    // still exists.
    const Step steps[] = {
        {"absent", [](eng::KeyValueStore&) {}, false, 0},
        {"written", [](eng::KeyValueStore& k) { k.setInt("SaveMap", 3); }, true, 3},
        {"another key written", [](eng::KeyValueStore& k) { k.setInt("Player Score", 9); }, true, 3},
        {"rewritten as a float", [](eng::KeyValueStore& k) { k.setFloat("SaveMap", 2.5f); }, true, 0},
        {"written together with others",
         [](eng::KeyValueStore& k) { k.writeTogether({{"SaveMap", 7}, {"LockMap_7", 1}}); }, true, 7},
    };
    for (const Step& st : steps) {
        st.act(*s);
        EXPECT_EQ(map.exists(*s), st.exists) << st.what;
        EXPECT_EQ(map.get(*s), st.value) << st.what;
    }
    // Another store, even one that has seen as many writes.
    auto other = eng::KeyValueStore::openInMemory(log);
    other->setInt("SaveMap", 4);
    while (other->writeCount() < s->writeCount()) other->setInt("Player Score", 1);
    // The loop above has brought this store's write count up to the first one's. A kept value
    // checked by count alone would still give 7 here, so the store itself has to be part of the
    // check.
    EXPECT_EQ(map.get(*other), 4);
}

TEST_F(StoreTest, AValueWrittenByOneProcessIsReadByTheNext) {
    // The child opens its own store after the fork, because an SQLite connection must not be
    // carried across one.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        eng::Log childLog;
        childLog.setQuiet(true);
        auto s = eng::KeyValueStore::open(path, childLog);
        // The child ends with _exit, which runs no destructors, so the store is not closed
        // properly. The values must have reached the file by the time each setter returns.
        s->setInt("awakeAppCounter", 3);
        s->setString("ShopPack1", "Buy");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    auto s = eng::KeyValueStore::open(path, log);
    EXPECT_EQ(s->getInt("awakeAppCounter"), 3);
    EXPECT_EQ(s->getString("ShopPack1"), "Buy");
}

TEST_F(StoreTest, GarbageFileIsSetAsideAndAFreshStoreWorks) {
    // The junk file is written before a store is opened here, so the directory has to be made by
    // hand.
    fs::create_directories(dir);
    {
        std::ofstream f(path, std::ios::binary);
        // 7919 is odd, so its multiples modulo 256 run through all byte values. The file starts 00
        // EF DE, which is not an SQLite header, and is the same on every run.
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 7919) & 0xFF));
    }
    auto s = eng::KeyValueStore::open(path, log);
    ASSERT_FALSE(s->setAsidePath().empty());
    EXPECT_TRUE(fs::exists(s->setAsidePath())) << "the damaged file is kept, not deleted";
    EXPECT_TRUE(log.contains("could not be read"));
    EXPECT_TRUE(s->persistent());
    s->setInt("SaveCar", 2);
    // Closes the store before the path is opened again; otherwise two stores would share the file.
    s.reset();
    auto again = eng::KeyValueStore::open(path, log);
    EXPECT_EQ(again->getInt("SaveCar"), 2);
    // The replacement is a healthy store, so opening it again sets nothing aside.
    EXPECT_TRUE(again->setAsidePath().empty());
}

TEST_F(StoreTest, UnreadableStoreKeepsTheValuesThatStillRead) {
    {
        auto s = eng::KeyValueStore::open(path, log);
        s->setInt("Player Score", 750);
        s->setString("PortalGenerate", "Enable");
    }
    // Make the file look like it came from a later version of the game.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Changes just the version number in the file's header; the table and rows stay readable,
    // unlike in the garbage test.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto s = eng::KeyValueStore::open(path, log);
    EXPECT_FALSE(s->setAsidePath().empty());
    // The file was set aside, so these values were copied from it into the fresh store.
    EXPECT_EQ(s->getInt("Player Score"), 750);
    EXPECT_EQ(s->getString("PortalGenerate"), "Enable");
}

TEST_F(StoreTest, UnwritableDirectoryKeepsValuesInMemoryAndSaysSo) {
    fs::create_directories(dir);
    // Mode 0555: files can be reached and listed but not created, so the store cannot make its
    // database.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir, readOnly);
    // Root writes anywhere: the store is opened by a child that runs as nobody then.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group is dropped first, because a process that has given up root may no longer
        // change it. Status 10 is above 7, the sum of the check bits, so a failed switch is not
        // mistaken for a failed check.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        eng::Log childLog;
        childLog.setQuiet(true);
        childLog.setCapture(true);
        auto s = eng::KeyValueStore::open(path, childLog);
        // One bit per failed check, since the exit status is all the parent sees: 5 would mean the
        // store claims to be persistent and the log lacks the warning.
        int failed = 0;
        if (s->persistent()) failed |= 1;
        s->setInt("Player Score", 5);
        if (s->getInt("Player Score") != 5) failed |= 2;
        if (!childLog.contains("will not be saved")) failed |= 4;
        ::_exit(failed);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Restored before the assertions, because a failing ASSERT returns from the test and would
    // leave the directory read-only.
    fs::permissions(dir, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: persistent, 2: memory, 4: log";
}

TEST_F(StoreTest, ATableWithoutItsUniqueKeyIsSetAsideWithItsRowsCarriedOver) {
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Built by hand with a plain key column. 'Player Score' has two rows, which a unique key would
    // forbid; carried over in row order, 40 replaces 10.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE kv (key TEXT, value); PRAGMA user_version=1;"
                           "INSERT INTO kv VALUES ('Player Score', 10), ('SaveCar', 3), ('Player Score', 40);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto s = eng::KeyValueStore::open(path, log);
    EXPECT_FALSE(s->setAsidePath().empty());
    EXPECT_TRUE(log.contains("no unique key")) << "the log says why";
    EXPECT_EQ(s->getInt("Player Score"), 40) << "the last row written wins";
    EXPECT_EQ(s->getInt("SaveCar"), 3);
    // Without a unique key to conflict with, a replacing write would add a row each time. Five
    // writes to one key must still leave one row for it, two in all with 'SaveCar'.
    for (int i = 0; i < 5; ++i) s->setInt("Player Score", 50 + i);
    // Closes the store so that the count below is taken by a separate connection on the finished
    // file.
    s.reset();

    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM kv", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2) << "a write replaces its key's row";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Run as another user when the test runs as root, for whom nothing is read-only.
TEST_F(StoreTest, AReadOnlyHealthyStoreIsReadKeptInMemoryAndNotSetAside) {
    // Each row takes away write access in one place and leaves the other open to everybody. A
    // writable file in a read-only directory still cannot be saved to, because SQLite creates its
    // journal files beside the database.
    struct Case {
        const char* what;
        fs::perms dirMode, fileMode;
    } cases[] = {
        {"read-only file", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"read-only directory", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
         fs::perms::all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty place; this works in the second pass because the first
        // one restored the directory's mode.
        fs::remove_all(dir);
        {
            auto s = eng::KeyValueStore::open(path, log);
            s->setInt("Player Score", 750);
            s->setString("PortalGenerate", "Enable");
        }
        fs::permissions(path, c.fileMode);
        fs::permissions(dir, c.dirMode);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
            eng::Log childLog;
            childLog.setQuiet(true);
            childLog.setCapture(true);
            auto s = eng::KeyValueStore::open(path, childLog);
            int failed = 0;
            if (s->getInt("Player Score") != 750 || s->getString("PortalGenerate") != "Enable") failed |= 1;
            // Both halves matter: the store must admit that it cannot save, yet must not treat a
            // healthy file as damaged.
            if (s->persistent() || !s->setAsidePath().empty()) failed |= 2;
            if (!childLog.contains("cannot be saved")) failed |= 4;
            s->setInt("Player Score", 800);  // kept for the launch
            if (s->getInt("Player Score") != 800) failed |= 8;
            ::_exit(failed);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        fs::permissions(dir, fs::perms::owner_all);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: values, 2: set aside or persistent, 4: log, 8: memory";
        EXPECT_TRUE(fs::exists(path)) << "the store stays where it is";
        // Looks for a set-aside copy by name, in case one was made without being reported.
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
        // The file becomes writable again, so this last open is an ordinary one.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        auto s = eng::KeyValueStore::open(path, log);
        // Still 750: the child's 800 stayed in its memory and did not reach the file.
        EXPECT_EQ(s->getInt("Player Score"), 750);
    }
}

// A writer killed with SIGKILL mid-loop loses no write it had returned from.
TEST_F(StoreTest, KilledWriterLosesNoReturnedWrite) {
    for (int round = 0; round < 4; ++round) {
        // Each round begins without a store, so the reported numbers and the stored ones both
        // count from 1.
        fs::remove_all(dir);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            eng::Log childLog;
            childLog.setQuiet(true);
            auto s = eng::KeyValueStore::open(path, childLog);
            for (std::int32_t i = 1;; ++i) {
                s->setInt("Player Score", i);
                s->setString("WindowCoinFreeTimer", std::to_string(i));
                // Reported after both setters have returned, so a number in the pipe vouches for
                // both values. Four bytes are written to a pipe in one piece, so the parent does
                // not read half a number.
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        std::int32_t last = 0, v = 0;
        // The targets are 50, 200, 350 and 500 writes, so the kill falls at different stages of
        // the store's growth.
        const int target = 50 + round * 150;
        int got = 0;
        // The parent has closed its own write end, so a read reports end of file once the child is
        // gone. That ends this loop if the child fails early, and the draining loop after the
        // kill.
        while (got < target && ::read(fds[0], &v, sizeof v) == sizeof v) {
            last = v;
            ++got;
        }
        ::kill(pid, SIGKILL);
        while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;  // reported before it died
        ::close(fds[0]);
        // Waiting for the child guarantees that it is dead and its file locks are released before
        // the store is reopened.
        int status = 0;
        ::waitpid(pid, &status, 0);

        auto s = eng::KeyValueStore::open(path, log);
        EXPECT_TRUE(s->setAsidePath().empty()) << "the store survived the kill intact";
        // May be more than the last report, as the child can die between a write and its report.
        // Killed between the two setters after reporting 50, it leaves 51 here and 50 in the timer
        // text.
        EXPECT_GE(s->getInt("Player Score"), last);
        EXPECT_GE(std::stoi(s->getString("WindowCoinFreeTimer")), last);
    }
}

}  // namespace
