#pragma once
// A fresh, empty folder for one test's progress store, removed afterwards,
// and a log that keeps its lines for the test to read instead of printing them.
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testsupport {

class StoreFixture : public ::testing::Test {
protected:
    explicit StoreFixture(const char* prefix) : prefix_(prefix) {}
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              (prefix_ + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        path = (dir / "progress.db").string();
        log.setQuiet(true);
        log.setCapture(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string path;
    eng::Log log;

private:
    std::string prefix_;
};

}  // namespace testsupport
