#include "platform/prefs/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;
using eng::PrefsStore;

namespace {

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

void rawExec(const std::string& path, const std::string& sql, bool keepWal = false) {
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

TEST_F(PrefsStoreTest, UnknownKeysReadAsDefaults) {
  auto store = open();
  EXPECT_EQ(store->getString("Sound"), "");
  EXPECT_EQ(store->getInt("PlayBestScore"), 0);
  EXPECT_FALSE(store->hasKey("Sound"));
  EXPECT_TRUE(store->all().empty());
  EXPECT_FALSE(store->inMemory());
  EXPECT_EQ(store->path(), path_);
  EXPECT_TRUE(fs::exists(path_));
  EXPECT_TRUE(lines_.empty());
}

struct Entry {
  std::string key;
  eng::PrefValue value;
};

// Values that look like SQL must come back verbatim, like any other.
const std::vector<Entry> kEntries = {
    {"Sound", {false, "ON", 0}},
    {"Music", {false, "", 0}},
    {"PlayBestScore", {true, "", INT_MAX}},
    {"ArcadeBestScore", {true, "", INT_MIN}},
    {"x'); DROP TABLE prefs; --", {false, "'; DELETE FROM prefs; --", 0}},
    {std::string("nul\0key", 7), {false, std::string("a\0b", 3), 0}},
};

void expectEntries(const PrefsStore& store) {
  for (const auto& e : kEntries) {
    SCOPED_TRACE(e.key);
    EXPECT_TRUE(store.hasKey(e.key));
    EXPECT_EQ(store.getString(e.key), e.value.isInt ? "" : e.value.text);
    EXPECT_EQ(store.getInt(e.key), e.value.isInt ? e.value.number : 0);
  }
  auto sorted = kEntries;
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.key < b.key; });
  const auto all = store.all();
  ASSERT_EQ(all.size(), sorted.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].first, sorted[i].key);
    EXPECT_EQ(all[i].second.isInt, sorted[i].value.isInt);
    EXPECT_EQ(all[i].second.text, sorted[i].value.text);
    EXPECT_EQ(all[i].second.number, sorted[i].value.number);
  }
}

TEST_F(PrefsStoreTest, ValuesRoundTripAndSurviveReopen) {
  {
    auto store = open();
    for (const auto& e : kEntries) {
      if (e.value.isInt)
        store->setInt(e.key, e.value.number);
      else
        store->setString(e.key, e.value.text);
    }
    expectEntries(*store);
  }
  auto again = open();
  expectEntries(*again);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(PrefsStoreTest, SettingOtherKindReplacesValue) {
  auto store = open();
  store->setString("Sound", "ON");
  store->setInt("Sound", 7);
  EXPECT_EQ(store->getString("Sound"), "");
  EXPECT_EQ(store->getInt("Sound"), 7);
  ASSERT_EQ(store->all().size(), 1u);
  EXPECT_TRUE(store->all()[0].second.isInt);

  store->setString("Sound", "OFF");
  EXPECT_EQ(store->getInt("Sound"), 0);
  EXPECT_EQ(open()->getString("Sound"), "OFF");
}

TEST_F(PrefsStoreTest, SetIsDurableWhenKilledRightAfter) {
  open()->setString("Music", "ON");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = PrefsStore::open(path_, nullptr);
    store->setString("Music", "OFF");
    store->setInt("ArcadeBestScore", 4321);
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // No clean close happened: the values live only in the log the child left behind.
  EXPECT_TRUE(fs::exists(path_ + "-wal"));

  auto store = open();
  EXPECT_EQ(store->getInt("ArcadeBestScore"), 4321);
  EXPECT_EQ(store->getString("Music"), "OFF");
  EXPECT_TRUE(lines_.empty());
}

struct BadFile {
  const char* name;
  void (*make)(const std::string& path);
  const char* reason;  // expected in the log line
};

std::string makeRealStore(const std::string& path) {
  auto store = PrefsStore::open(path, nullptr);
  for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(200, 'v'));
  return path;
}

const BadFile kBadFiles[] = {
    {"RandomBytes",
     [](const std::string& p) {
       std::mt19937 rng(7);
       std::string bytes(5000, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       writeBytes(p, bytes);
     },
     "is not a SQLite database"},
    {"TruncatedStore",
     [](const std::string& p) {
       makeRealStore(p);
       fs::resize_file(p, fs::file_size(p) / 2 + 100);
     },
     "is corrupt"},
    {"ForeignDatabaseWithWal",
     [](const std::string& p) {
       rawExec(p,
               "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INT);"
               "INSERT INTO scores VALUES('ann', 12);",
               true);
       ASSERT_TRUE(fs::exists(p + "-wal"));
     },
     "another program"},
    {"OursWithUnknownLayout",
     [](const std::string& p) {
       makeRealStore(p);
       rawExec(p, "PRAGMA user_version=99;");
     },
     "layout"},
};

class PrefsBadFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsBadFileTest, IsMovedAsideAndStoreStartsEmpty) {
  GetParam().make(path_);
  ASSERT_FALSE(HasFatalFailure());
  const std::string oldMain = readBytes(path_);
  const bool hadWal = fs::exists(path_ + "-wal");
  const std::string oldWal = hadWal ? readBytes(path_ + "-wal") : "";

  auto store = open();
  EXPECT_FALSE(store->inMemory());
  EXPECT_TRUE(store->all().empty());

  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), oldMain);
  EXPECT_EQ(fs::exists(aside[0] + "-wal"), hadWal);
  if (hadWal) {
    EXPECT_EQ(readBytes(aside[0] + "-wal"), oldWal);
  }

  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find(path_), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find(aside[0]), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find(GetParam().reason), std::string::npos) << lines_[0];

  // The fresh file in its place is ours and takes writes.
  store->setInt("PlayBestScore", 9);
  store.reset();
  EXPECT_EQ(open()->getInt("PlayBestScore"), 9);
  EXPECT_EQ(lines_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, EmptyFileIsTakenOverInPlace) {
  writeBytes(path_, "");
  auto store = open();
  store->setString("Sound", "ON");
  EXPECT_EQ(open()->getString("Sound"), "ON");
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_TRUE(lines_.empty());
}

TEST_F(PrefsStoreTest, MissingNestedFolderIsCreated) {
  const std::string nested = (dir_ / "a" / "b" / "c" / "prefs.sqlite").string();
  open(nested)->setInt("PlayBestScore", 3);
  EXPECT_TRUE(fs::is_regular_file(nested));
  EXPECT_EQ(open(nested)->getInt("PlayBestScore"), 3);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(PrefsStoreTest, UnusableFolderFallsBackToMemory) {
  // A plain file where the folder should be stops even root from creating the store.
  writeBytes(dir_ / "blocker", "x");
  const std::string blocked = (dir_ / "blocker" / "prefs.sqlite").string();
  auto store = open(blocked);
  EXPECT_TRUE(store->inMemory());
  store->setInt("PlayBestScore", 5);
  store->setString("Sound", "OFF");
  EXPECT_EQ(store->getInt("PlayBestScore"), 5);
  EXPECT_EQ(store->getString("Sound"), "OFF");
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find(blocked), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find("only for this run"), std::string::npos) << lines_[0];
}

TEST_F(PrefsStoreTest, AsidePathCountsUpWhenNameIsTaken) {
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 14;
  when.tm_min = 7;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const std::string base = path_ + ".bad-20240305-140709";
  EXPECT_EQ(PrefsStore::asidePath(path_, t), base);
  writeBytes(base, "old");
  EXPECT_EQ(PrefsStore::asidePath(path_, t), base + "-1");
  // A leftover sidecar also claims its name.
  writeBytes(base + "-1-wal", "old");
  EXPECT_EQ(PrefsStore::asidePath(path_, t), base + "-2");
}

TEST_F(PrefsStoreTest, DefaultPathIsUnderUserDataFolder) {
  const char* old = getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  const std::string p = PrefsStore::defaultPath();
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(fs::path(p), dir_ / "corvalin" / "basketball" / "prefs.sqlite");
}

}  // namespace
