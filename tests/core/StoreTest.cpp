// The saved-progress store: types, defaults, persistence, damage, kills.
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"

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

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tr-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        path = (dir / "progress.db").string();
        log.setQuiet(true);
        log.setCapture(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
    eng::Log log;
};

TEST_F(StoreTest, AllThreeTypesRoundTripAndAbsentKeysGiveDefaults) {
    {
        auto s = eng::KeyValueStore::open(path, log);
        EXPECT_FALSE(s->exists("Player Score"));
        EXPECT_EQ(s->getInt("Player Score"), 0);
        EXPECT_EQ(s->getFloat("drag"), 0.0f);
        EXPECT_EQ(s->getString("PortalGenerate"), "");
        s->setInt("Player Score", -2147483647 - 1);
        s->setFloat("drag", 0.0125f);
        s->setString("WindowBonusTimer", "638712345678901234");
        s->setString("Language", "Русский");
    }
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
    s->setInt("x", 4);  // rewriting changes the type
    EXPECT_EQ(s->getInt("x"), 4);
    EXPECT_EQ(s->getFloat("x"), 0.0f);
}

TEST_F(StoreTest, AValueWrittenByOneProcessIsReadByTheNext) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        eng::Log childLog;
        childLog.setQuiet(true);
        auto s = eng::KeyValueStore::open(path, childLog);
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
    fs::create_directories(dir);
    {
        std::ofstream f(path, std::ios::binary);
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>((i * 7919) & 0xFF));
    }
    auto s = eng::KeyValueStore::open(path, log);
    ASSERT_FALSE(s->setAsidePath().empty());
    EXPECT_TRUE(fs::exists(s->setAsidePath())) << "the damaged file is kept, not deleted";
    EXPECT_TRUE(log.contains("could not be read"));
    EXPECT_TRUE(s->persistent());
    s->setInt("SaveCar", 2);
    s.reset();
    auto again = eng::KeyValueStore::open(path, log);
    EXPECT_EQ(again->getInt("SaveCar"), 2);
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
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    auto s = eng::KeyValueStore::open(path, log);
    EXPECT_FALSE(s->setAsidePath().empty());
    EXPECT_EQ(s->getInt("Player Score"), 750);
    EXPECT_EQ(s->getString("PortalGenerate"), "Enable");
}

TEST_F(StoreTest, UnwritableDirectoryKeepsValuesInMemoryAndSaysSo) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write anywhere";
    fs::create_directories(dir);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto s = eng::KeyValueStore::open(path, log);
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_FALSE(s->persistent());
    s->setInt("Player Score", 5);
    EXPECT_EQ(s->getInt("Player Score"), 5);
    EXPECT_TRUE(log.contains("will not be saved"));
}

// A writer killed with SIGKILL mid-loop loses no write it had returned from.
TEST_F(StoreTest, KilledWriterLosesNoReturnedWrite) {
    for (int round = 0; round < 4; ++round) {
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
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        std::int32_t last = 0, v = 0;
        const int target = 50 + round * 150;
        int got = 0;
        while (got < target && ::read(fds[0], &v, sizeof v) == sizeof v) {
            last = v;
            ++got;
        }
        ::kill(pid, SIGKILL);
        while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;  // reported before it died
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);

        auto s = eng::KeyValueStore::open(path, log);
        EXPECT_TRUE(s->setAsidePath().empty()) << "the store survived the kill intact";
        EXPECT_GE(s->getInt("Player Score"), last);
        EXPECT_GE(std::stoi(s->getString("WindowCoinFreeTimer")), last);
    }
}

}  // namespace
