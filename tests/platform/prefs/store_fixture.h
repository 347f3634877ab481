#pragma once
// What the preferences store's tests share: a fresh folder per test, a store that logs
// into `lines_`, and raw access to the file as another program would have it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/prefs/store.h"

namespace prefs_test {

namespace fs = std::filesystem;
using eng::PrefsStore;

inline std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

inline void rawExec(const std::string& path, const std::string& sql, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  // Leaves the -wal in place, as a program that was killed would.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(db);
}

class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "prefs_store_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "prefs.sqlite").string();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::unique_ptr<PrefsStore> open(const std::string& path) {
    return PrefsStore::open(path, [this](const std::string& line) { lines_.push_back(line); });
  }
  std::unique_ptr<PrefsStore> open() { return open(path_); }

  // Files moved aside for `path_`, not counting their sidecars.
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    const std::string prefix = path_ + ".bad-";
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string p = e.path().string();
      if (p.starts_with(prefix) && !p.ends_with("-wal") && !p.ends_with("-shm") &&
          !p.ends_with("-journal"))
        out.push_back(p);
    }
    return out;
  }

  fs::path dir_;
  std::string path_;
  std::vector<std::string> lines_;
};

}  // namespace prefs_test
