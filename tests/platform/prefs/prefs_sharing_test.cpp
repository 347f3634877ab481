// One store file shared by several running copies of the game (two windows, a double tap
// on a phone): a best score never goes down and set bits stay set, a new file has one
// creator (also where there are no hard links), and what a killed write or a killed
// creator leaves behind is cleaned up instead of stopping the saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/store.h"
#include "platform/prefs/store_fixture.h"

namespace {

using namespace prefs_test;

// Forks one child per entry of `scores`; all start at once (they wait on a pipe the parent
// closes) and each runs `body` with its index and score, exiting 0 when it went well.
template <typename Body>
void together(int count, const Body& body) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> kids;
  for (int k = 0; k < count; ++k) {
    const pid_t kid = fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
      close(gate[1]);
      char c;
      (void)!read(gate[0], &c, 1);
      _exit(body(k) ? 0 : 1);
    }
    kids.push_back(kid);
  }
  close(gate[0]);
  close(gate[1]);
  for (pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(kid, &status, 0), kid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  }
}

std::vector<std::string> filesWith(const fs::path& dir, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().string());
  return out;
}

class PrefsSharingTest : public PrefsStoreTest, public ::testing::WithParamInterface<int> {};

// Copies finishing matches at the same moment, round after round: each raises the best
// with its own score, some of them while another holds the lock (they then save later
// from memory). The file's best is always the highest score any of them completed.
TEST_P(PrefsSharingTest, TheBestIsAlwaysTheHighestCompletedMatch) {
  const int copies = GetParam();
  std::mt19937 rng(static_cast<unsigned>(copies));
  int highest = 0;
  for (int round = 0; round < 100; ++round) {
    std::vector<int> scores(static_cast<size_t>(copies));
    for (int& s : scores) s = static_cast<int>(rng() % 200);
    together(copies, [&](int k) {
      auto store = PrefsStore::open(path_, nullptr);
      store->setString("Sound", k % 2 ? "ON" : "OFF");  // plain writes beside the raise
      if (scores[static_cast<size_t>(k)] > store->getInt("PlayBestScore"))
        store->raiseInt("PlayBestScore", scores[static_cast<size_t>(k)]);
      return true;  // the store saves what is left when it closes
    });
    highest = std::max(highest, *std::max_element(scores.begin(), scores.end()));
    ASSERT_EQ(open()->getInt("PlayBestScore"), highest) << "round " << round;
  }
  EXPECT_TRUE(filesWith(dir_, ".bad-").empty());
  EXPECT_TRUE(lines_.empty());
}

INSTANTIATE_TEST_SUITE_P(Copies, PrefsSharingTest, ::testing::Values(2, 6));

struct RaiseCase {
  const char* name;
  bool lockedAtStart;  // the other program holds the lock while the store opens
  int before, other, ours, expected;
  void (PrefsStore::*write)(std::string_view, int) = &PrefsStore::raiseInt;
};

// The other program saves its best (or adds a spot's bit) after this store read the old
// value: a raise from memory or from an open file keeps the larger, bits are added to
// the other's, whoever saves last.
const RaiseCase kRaises[] = {
    {"LockedAtStartOtherHigher", true, 10, 90, 23, 90},
    {"LockedAtStartOursHigher", true, 10, 90, 120, 120},
    {"OpenOtherHigher", false, 10, 90, 23, 90},
    {"OpenOursHigher", false, 10, 90, 91, 91},
    {"LockedAtStartBothAddBits", true, 0b0010, 0b0110, 0b1000, 0b1110, &PrefsStore::addBits},
    {"OpenBothAddBits", false, 0b0010, 0b0110, 0b1001, 0b1111, &PrefsStore::addBits},
};

class PrefsRaiseTest : public PrefsStoreTest, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(PrefsRaiseTest, ASaveNeverLowersWhatAnotherProgramCommitted) {
  const RaiseCase& c = GetParam();
  open()->setInt("PlayBestScore", c.before);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  if (c.lockedAtStart) {
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  auto store = open();
  EXPECT_EQ(store->inMemory(), c.lockedAtStart);
  EXPECT_EQ(store->getInt("PlayBestScore"), c.before);
  const std::string commit = (c.lockedAtStart ? "" : "BEGIN IMMEDIATE;") +
                             ("UPDATE prefs SET number = " + std::to_string(c.other) + " WHERE key = 'PlayBestScore'; COMMIT;");
  ASSERT_EQ(sqlite3_exec(other, commit.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
  sqlite3_close(other);

  ((*store).*c.write)("PlayBestScore", c.ours);
  EXPECT_TRUE(store->retryNow());
  EXPECT_EQ(store->getInt("PlayBestScore"), c.expected);
  store.reset();
  EXPECT_EQ(open()->getInt("PlayBestScore"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsRaiseTest, ::testing::ValuesIn(kRaises),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, RaisesAndPlainWritesInMemoryKeepTheirOrder) {
  auto store = open();
  store->setInt("PlayBestScore", 50);
  store->raiseInt("PlayBestScore", 40);  // lower: no change
  EXPECT_EQ(store->getInt("PlayBestScore"), 50);
  store->raiseInt("PlayBestScore", 70);
  EXPECT_EQ(store->getInt("PlayBestScore"), 70);
  store->setInt("PlayBestScore", 5);  // a plain write still sets what it is given
  EXPECT_EQ(store->getInt("PlayBestScore"), 5);
  store->setString("ArcadeBestScore", "text");
  store->raiseInt("ArcadeBestScore", 3);  // over text the number simply replaces it
  EXPECT_EQ(store->getInt("ArcadeBestScore"), 3);
  store.reset();
  auto again = open();
  EXPECT_EQ(again->getInt("PlayBestScore"), 5);
  EXPECT_EQ(again->getInt("ArcadeBestScore"), 3);
}

// Eight copies starting for the first time on one path: one of them makes the file, the
// others use it; none calls it another program's, and every copy's value is saved.
TEST_F(PrefsStoreTest, EightFirstStartsAtOnceShareOneNewStore) {
  constexpr int kCopies = 8;
  for (int round = 0; round < 200; ++round) {
    const fs::path folder = dir_ / ("round" + std::to_string(round));
    const std::string path = (folder / "prefs.sqlite").string();
    together(kCopies, [&](int k) {
      std::vector<std::string> lines;
      auto store = PrefsStore::open(path, [&](const std::string& l) { lines.push_back(l); });
      store->setInt("Copy" + std::to_string(k), round + 1);
      store.reset();
      for (const auto& l : lines)
        if (l.find("moved it") != std::string::npos) return false;
      return true;
    });
    ASSERT_FALSE(HasFailure()) << "round " << round;
    EXPECT_TRUE(filesWith(folder, ".bad-").empty()) << "round " << round;
    EXPECT_TRUE(filesWith(folder, ".new-").empty()) << "round " << round;
    auto store = open(path);
    for (int k = 0; k < kCopies; ++k) ASSERT_EQ(store->getInt("Copy" + std::to_string(k)), round + 1) << "round " << round << " copy " << k;
    store.reset();
    fs::remove_all(folder);
  }
  EXPECT_TRUE(lines_.empty());
}

struct JournalCase {
  const char* name;
  void (*make)(const std::string& path);  // leaves a -journal beside `path`
};

const JournalCase kJournals[] = {
    // A write killed before its commit, while the file was still in rollback mode (the
    // very first start switches it to WAL): the journal holds what the file was before.
    {"KilledWrite",
     [](const std::string& p) {
       const pid_t kid = fork();
       ASSERT_GE(kid, 0);
       if (kid == 0) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         // A tiny cache spills the change into the file before the commit.
         sqlite3_exec(db,
                      "PRAGMA cache_size=2; BEGIN IMMEDIATE; CREATE TABLE half(x);"
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
                      " INSERT INTO half SELECT randomblob(500) FROM n;",
                      nullptr, nullptr, nullptr);
         raise(SIGKILL);
       }
       int status = 0;
       ASSERT_EQ(waitpid(kid, &status, 0), kid);
       ASSERT_TRUE(WIFSIGNALED(status));
       ASSERT_GT(fs::file_size(p), 0u);
     }},
    {"Garbage",
     [](const std::string& p) {
       PrefsStore::open(p, nullptr)->setInt("PlayBestScore", 42);
       writeBytes(p + "-journal", "x");
     }},
};

class PrefsJournalTest : public PrefsStoreTest, public ::testing::WithParamInterface<JournalCase> {};

TEST_P(PrefsJournalTest, ALeftoverJournalIsRolledBackAndSavingGoesOn) {
  GetParam().make(path_);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(fs::exists(path_ + "-journal"));
  const int before = open()->getInt("PlayBestScore");
  EXPECT_TRUE(lines_.empty()) << lines_[0];
  {
    auto store = open();
    EXPECT_FALSE(store->inMemory());
    store->setInt("ArcadeBestScore", 7);
    EXPECT_FALSE(store->hasUnsaved());
  }
  auto again = open();
  EXPECT_EQ(again->getInt("ArcadeBestScore"), 7);
  EXPECT_EQ(again->getInt("PlayBestScore"), before);
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(filesWith(dir_, ".bad-").empty());
  EXPECT_FALSE(fs::exists(path_ + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsJournalTest, ::testing::ValuesIn(kJournals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The file system's hard links, as the store reaches them: a test may take them away, as a
// file system without them (FAT on a memory card) would. Every other call goes through.
namespace {
std::atomic<bool> gNoHardLinks{false};
// The file a refused call was asked to link, held open so that its number stays its own
// even once its name is gone.
int gAsked = -1;
ino_t gAskedIno = 0;
}  // namespace

extern "C" int link(const char* from, const char* to) noexcept {
  if (!gNoHardLinks) return int(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
  if (gAsked >= 0) close(gAsked);
  gAsked = ::open(from, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  gAskedIno = gAsked >= 0 && fstat(gAsked, &st) == 0 ? st.st_ino : 0;
  errno = EPERM;
  return -1;
}

namespace {

// What a start may find in the folder and what the copies starting then must leave: their
// values all saved (each copy sets its own bit of "SpotsScored" and a key of its own), no
// store put aside, and of the new-store files only those of a creator still at work.
struct StartCase {
  const char* name;
  int copies;
  bool noHardLinks;
  bool leftovers;  // half-made stores of creators that were killed, and one still at work
};

const StartCase kStarts[] = {
    {"LeftoversOfKilledCreatorsGo", 1, false, true},
    {"BitsOfEightCopiesAtOnceAllStay", 8, false, false},
    {"OneFirstStartWithoutHardLinks", 1, true, false},
    {"EightFirstStartsWithoutHardLinks", 8, true, false},
};

class PrefsStartTest : public PrefsStoreTest, public ::testing::WithParamInterface<StartCase> {
 protected:
  void TearDown() override {
    gNoHardLinks = false;
    PrefsStoreTest::TearDown();
  }
};

// A creator killed while it set up a new store: its file, -wal and -shm stay behind.
void killedCreator(const std::string& path) {
  const pid_t kid = fork();
  ASSERT_GE(kid, 0);
  if (kid == 0) {
    sqlite3* db = nullptr;
    sqlite3_open((path + ".new-" + std::to_string(getpid()) + "-0").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; CREATE TABLE prefs(key TEXT PRIMARY KEY)", nullptr,
                 nullptr, nullptr);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(kid, &status, 0), kid);
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_P(PrefsStartTest, EveryCopysValuesAreSavedAndNoFileIsLeftForNothing) {
  const StartCase& c = GetParam();
  const int rounds = c.copies > 1 ? 50 : 1;
  const std::string alive = std::to_string(getppid());  // a process that outlives the test
  for (int round = 0; round < rounds; ++round) {
    const fs::path folder = dir_ / ("round" + std::to_string(round));
    fs::create_directory(folder);
    const std::string path = (folder / "prefs.sqlite").string();
    std::vector<std::string> stay;
    if (c.leftovers) {
      killedCreator(path);
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_EQ(filesWith(folder, ".new-").size(), 3u);  // the file, its -wal and -shm
      // A living process's: one from long ago (its number may now be another's), one of now.
      writeBytes(path + ".new-" + alive + "-7", "");
      fs::last_write_time(path + ".new-" + alive + "-7", fs::file_time_type::clock::now() - std::chrono::hours(1));
      writeBytes(path + ".new-" + alive + "-8", "");
      stay.push_back(path + ".new-" + alive + "-8");
    }
    gNoHardLinks = c.noHardLinks;
    const auto start = [&](int k) {
      std::vector<std::string> lines;
      auto store = PrefsStore::open(path, [&](const std::string& l) { lines.push_back(l); });
      store->addBits("SpotsScored", 1 << k);
      store->setInt("Copy" + std::to_string(k), round + 1);
      store.reset();
      // Waiting behind another copy's lock may be said; a store put aside may not.
      for (const auto& l : lines)
        if (l.find("moved it") != std::string::npos) return false;
      return true;
    };
    if (c.copies == 1) {
      gAskedIno = 0;
      EXPECT_TRUE(start(0));
      // Made once, under its own name, then put in place: the store is that very file.
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      if (c.noHardLinks) {
        EXPECT_EQ(st.st_ino, gAskedIno);
      }
    } else {
      together(c.copies, start);
    }
    gNoHardLinks = false;
    ASSERT_FALSE(HasFailure()) << "round " << round;
    EXPECT_TRUE(filesWith(folder, ".bad-").empty()) << "round " << round;
    EXPECT_EQ(filesWith(folder, ".new-"), stay) << "round " << round;
    auto store = open(path);
    EXPECT_EQ(store->getInt("SpotsScored"), (1 << c.copies) - 1) << "round " << round;
    for (int k = 0; k < c.copies; ++k) EXPECT_EQ(store->getInt("Copy" + std::to_string(k)), round + 1) << "round " << round;
    store.reset();
    fs::remove_all(folder);
  }
  EXPECT_TRUE(lines_.empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsStartTest, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
