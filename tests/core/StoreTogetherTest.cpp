// Values written together: all of them or none, on disk and in memory, also
// when a write fails part way, the store is held by another process, or the
// writer is killed.
#include "platform/core/KeyValueStore.h"
#include "platform/core/Log.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Writes = std::vector<eng::KeyValueStore::Write>;

class StoreTogetherTest : public testsupport::StoreFixture {
protected:
    StoreTogetherTest() : StoreFixture("tr-together-") {}

    // A purchase of car 2 from a balance of 60.
    static Writes buyCar2() { return {{"Player Score", 10}, {"LockCar_2", 1}, {"SpeedStateCar2", 2}}; }
    static void expectNotBought(const eng::KeyValueStore& s) {
        EXPECT_EQ(s.getInt("Player Score"), 60);
        EXPECT_FALSE(s.exists("LockCar_2"));
        EXPECT_EQ(s.getInt("SpeedStateCar2"), 0);
    }
    // Runs SQL on the store file through a connection of its own.
    void sql(const char* text) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(StoreTogetherTest, AllValuesLandAndReadBackAfterReopening) {
    {
        auto s = eng::KeyValueStore::open(path, log);
        s->setInt("Player Score", 60);
        ASSERT_TRUE(s->writeTogether(buyCar2()));
        EXPECT_EQ(s->getInt("Player Score"), 10);
        EXPECT_EQ(s->getInt("LockCar_2"), 1);
        EXPECT_EQ(s->getInt("SpeedStateCar2"), 2);
        EXPECT_TRUE(s->writeTogether({{"Language", std::string("English")}, {"drag", 0.5f}}));
    }
    auto s = eng::KeyValueStore::open(path, log);
    EXPECT_EQ(s->getInt("Player Score"), 10);
    EXPECT_EQ(s->getInt("LockCar_2"), 1);
    EXPECT_EQ(s->getInt("SpeedStateCar2"), 2);
    EXPECT_EQ(s->getString("Language"), "English");
    EXPECT_FLOAT_EQ(s->getFloat("drag"), 0.5f);
}

// The second of three writes fails (a trigger refuses it): the first, which
// SQLite had already taken, is undone too, and memory never saw any of them.
TEST_F(StoreTogetherTest, AWriteFailingInTheMiddleChangesNothing) {
    eng::KeyValueStore::open(path, log)->setInt("Player Score", 60);
    sql("CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'LockCar_2' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    {
        auto s = eng::KeyValueStore::open(path, log);
        EXPECT_FALSE(s->writeTogether(buyCar2()));
        expectNotBought(*s);
        EXPECT_TRUE(log.contains("none of them changed"));
        EXPECT_EQ(s->failedWrites(), 1u);
        // The store goes on working after the failure.
        s->setInt("SaveCar", 3);
    }
    auto s = eng::KeyValueStore::open(path, log);
    expectNotBought(*s);
    EXPECT_EQ(s->getInt("SaveCar"), 3);
}

// Another process holds the store's write lock: the writes are refused up
// front, after the store's wait for the lock.
TEST_F(StoreTogetherTest, AStoreThatCannotBeWrittenChangesNothing) {
    auto s = eng::KeyValueStore::open(path, log);
    s->setInt("Player Score", 60);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s->writeTogether(buyCar2()));
    expectNotBought(*s);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.reset();
    expectNotBought(*eng::KeyValueStore::open(path, log));
}

TEST_F(StoreTogetherTest, AStoreInMemoryOnlyTakesThemAll) {
    auto s = eng::KeyValueStore::openInMemory(log);
    s->setInt("Player Score", 60);
    EXPECT_TRUE(s->writeTogether(buyCar2()));
    EXPECT_EQ(s->getInt("Player Score"), 10);
    EXPECT_EQ(s->getInt("LockCar_2"), 1);
}

// A buyer killed at random moments: every reopened store holds a balance
// that matches what was bought, never coins spent without the item or the
// item without the coins.
TEST_F(StoreTogetherTest, AKilledBuyerNeverLeavesHalfAPurchase) {
    constexpr int kStart = 1000000;
    for (int round = 0; round < 4; ++round) {
        fs::remove_all(dir);
        eng::KeyValueStore::open(path, log)->setInt("Player Score", kStart);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            eng::Log childLog;
            childLog.setQuiet(true);
            auto s = eng::KeyValueStore::open(path, childLog);
            for (std::int32_t bought = 1;; ++bought) {
                // Each purchase costs one coin and adds one owned item.
                s->writeTogether({{"Player Score", kStart - bought}, {"Owned", bought}, {"Points", 2 * bought}});
                if (::write(fds[1], &bought, sizeof bought) != sizeof bought) ::_exit(1);
            }
        }
        ::close(fds[1]);
        std::int32_t v = 0;
        for (int got = 0; got < 40 + round * 120 && ::read(fds[0], &v, sizeof v) == sizeof v;) ++got;
        ::kill(pid, SIGKILL);
        std::int32_t last = v;
        while (::read(fds[0], &v, sizeof v) == sizeof v) last = v;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);

        auto s = eng::KeyValueStore::open(path, log);
        const int owned = s->getInt("Owned");
        EXPECT_GE(owned, last) << "a purchase that was reported is kept";
        EXPECT_EQ(s->getInt("Player Score"), kStart - owned);
        EXPECT_EQ(s->getInt("Points"), 2 * owned);
    }
}

}  // namespace
