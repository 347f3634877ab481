/*
 * Drives a preferences store through its public calls and checks what lands in the file, in a side
 * file and in the log. The first tests cover values, write counts and durability. Later ones plant
 * a damaged or foreign file, which must be moved aside, or make a healthy one unusable through
 * locks, a full disk or permissions, which must leave it in place with writes held in memory.
 * Cases that need a kill, a size limit or fewer rights run in a forked child, with the helpers'
 * own stores closed before the fork. Reopening the path then shows what was really saved.
 */
#include "platform/prefs/store.h"
#include "platform/prefs/store_fixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using eng::PrefsStore;
using namespace prefs_test;

namespace {

// Opening alone creates the file, before anything is set, and a normal start logs nothing.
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

// The value's braces give its kind, its text and its number in that order; the part that does not
// belong to the kind stays empty or 0, and expectEntries compares that part too.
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

// Checks the entries twice, key by key through the getters and then as a whole through all(), so
// that a stray extra row is also caught.
void expectEntries(const PrefsStore& store) {
  for (const auto& e : kEntries) {
    SCOPED_TRACE(e.key);
    EXPECT_TRUE(store.hasKey(e.key));
    // Asking for the wrong kind gives that kind's default: "Sound" holds text, so getInt reads 0,
    // and "PlayBestScore" holds a number, so getString reads "".
    EXPECT_EQ(store.getString(e.key), e.value.isInt ? "" : e.value.text);
    EXPECT_EQ(store.getInt(e.key), e.value.isInt ? e.value.number : 0);
  }
  auto sorted = kEntries;
  // all() is expected in byte order of the keys, capitals before small letters: ArcadeBestScore,
  // Music, PlayBestScore, Sound, then the key with the NUL, then the one starting with x.
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.key < b.key; });
  const auto all = store.all();
  // Stops here on a mismatch, since the loop below indexes both lists with the same counter.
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
    // The inner block closes this store, so the second check reads what the file kept and not what
    // this object remembers.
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

// What a reader may keep: the count moves with every value set, by this store only.
TEST_F(PrefsStoreTest, WritesCountEverySetAndNoRead) {
  auto store = open();
  // A second store on the same file, open at the same time, to show that counts belong to the
  // object and not to the file.
  auto other = open();
  EXPECT_EQ(store->writes(), 0u);
  store->setInt("PlayBestScore", 3);
  store->setString("Sound", "ON");
  store->setInt("PlayBestScore", 3);  // the same value again still counts
  EXPECT_EQ(store->getInt("PlayBestScore"), 3);
  EXPECT_TRUE(store->hasKey("Sound"));
  EXPECT_EQ(store->writes(), 3u);
  // This write leaves the first store's count at 3, so a reader that caches by writes() would not
  // notice it, although a direct read returns 9.
  other->setInt("PlayBestScore", 9);
  EXPECT_EQ(store->writes(), 3u);
  EXPECT_EQ(store->getInt("PlayBestScore"), 9);  // the store itself still reads the file
}

TEST_F(PrefsStoreTest, SettingOtherKindReplacesValue) {
  auto store = open();
  store->setString("Sound", "ON");
  store->setInt("Sound", 7);
  EXPECT_EQ(store->getString("Sound"), "");
  EXPECT_EQ(store->getInt("Sound"), 7);
  // A key has one row whatever its kind: setting the number replaced the text instead of adding a
  // second entry.
  ASSERT_EQ(store->all().size(), 1u);
  EXPECT_TRUE(store->all()[0].second.isInt);

  store->setString("Sound", "OFF");
  EXPECT_EQ(store->getInt("Sound"), 0);
  // Opens a second store while the first is still open, so the new text must already be visible
  // through the file.
  EXPECT_EQ(open()->getString("Sound"), "OFF");
}

TEST_F(PrefsStoreTest, SetIsDurableWhenKilledRightAfter) {
  // The temporary store closes at the end of this statement, so no SQLite connection is carried
  // across the fork.
  open()->setString("Music", "ON");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Opened without the fixture's logger: lines added to lines_ in the child would change only
    // the child's copy.
    auto store = PrefsStore::open(path_, nullptr);
    store->setString("Music", "OFF");
    store->setInt("ArcadeBestScore", 4321);
    // SIGKILL cannot be caught, so no destructor or exit handler runs and the store gets no chance
    // to save on close.
    raise(SIGKILL);
    // Reached only if the signal failed; a normal exit then fails the WIFSIGNALED check in the
    // parent.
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

// One way to spoil the file at the given path. The name becomes part of the test's name, so it
// holds only letters and digits.
struct BadFile {
  const char* name;
  void (*make)(const std::string& path);
  const char* reason;  // expected in the log line
};

// Writes 300 values of 200 bytes, 60,000 bytes in all, so that the file spans many pages, and
// closes the store on return.
std::string makeRealStore(const std::string& path) {
  auto store = PrefsStore::open(path, nullptr);
  for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(200, 'v'));
  return path;
}

const BadFile kBadFiles[] = {
    {"RandomBytes",
     [](const std::string& p) {
       // The fixed seed gives the same bytes on each run, so a failure can be repeated.
       std::mt19937 rng(7);
       std::string bytes(5000, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       writeBytes(p, bytes);
     },
     "is not a SQLite database"},
    {"TruncatedStore",
     [](const std::string& p) {
       makeRealStore(p);
       // The first half survives, header included, so the file still looks like SQLite. The extra
       // 100 bytes make the cut fall inside a page.
       fs::resize_file(p, fs::file_size(p) / 2 + 100);
     },
     "is corrupt"},
    {"KeysOutOfOrder",  // a light check passes it; lookups then miss a key that is there
     [](const std::string& p) {
       {
         auto store = PrefsStore::open(p, nullptr);
         store->setInt("KeyA", 1);
         store->setInt("KeyB", 2);
       }
       // Folds the log into the main file, because the search and the swap below work on the main
       // file's bytes alone.
       rawExec(p, "PRAGMA wal_checkpoint(TRUNCATE);");
       std::string bytes = readBytes(p);
       const size_t a = bytes.find("KeyA"), b = bytes.find("KeyB");
       ASSERT_NE(a, std::string::npos);
       ASSERT_NE(b, std::string::npos);
       // Swaps the fourth letters, so KeyA reads KeyB and the other way round. Size and page
       // structure stay as they were; only the sort order that lookups rely on is broken.
       std::swap(bytes[a + 3], bytes[b + 3]);
       writeBytes(p, bytes);
     },
     "is corrupt"},
    {"ForeignDatabaseWithWal",
     [](const std::string& p) {
       // The final true keeps the -wal: closing the last connection would otherwise fold the log
       // in and delete it, and the case would have no sidecar to move.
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

// Spoils the file, opens the store over it, then checks the moved copy, the log line and the fresh
// file in turn.
TEST_P(PrefsBadFileTest, IsMovedAsideAndStoreStartsEmpty) {
  GetParam().make(path_);
  // A failed ASSERT inside make() leaves only that function, so the test has to stop itself here.
  ASSERT_FALSE(HasFatalFailure());
  // Both files are read before the open, which is what moves them.
  const std::string oldMain = readBytes(path_);
  const bool hadWal = fs::exists(path_ + "-wal");
  const std::string oldWal = hadWal ? readBytes(path_ + "-wal") : "";

  auto store = open();
  EXPECT_FALSE(store->inMemory());
  EXPECT_TRUE(store->all().empty());

  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), oldMain);
  // The log must travel with its database: SQLite finds it by name, so one left behind would sit
  // beside the fresh file, and the moved database would lose what it held.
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
  // Still the one line from the first open: the replacement file is accepted without comment.
  EXPECT_EQ(lines_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite treats a file of zero bytes as a new database, so there is nothing to preserve and no
// copy is put aside.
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
  // One line for the open and none for the two sets that follow it.
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find(blocked), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find("only for this run"), std::string::npos) << lines_[0];
}

TEST_F(PrefsStoreTest, AsidePathCountsUpWhenNameIsTaken) {
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March and the stamp reads 20240305.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 14;
  when.tm_min = 7;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  // mktime reads the fields as local time, so the expected name holds in whatever zone the test
  // runs, provided asidePath formats local time too.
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
  // Copied, because the pointer from getenv may no longer hold the old value after setenv.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  const std::string p = PrefsStore::defaultPath();
  // Restored before the check, and a variable that was not set is removed again rather than left
  // empty.
  if (old)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(fs::path(p), dir_ / "corvalin" / "basketball" / "prefs.sqlite");
}

// ---- a healthy file that cannot be used right now stays where it is, untouched ----

// Runs `body` in a child process (as an unprivileged user when `unprivileged`, since root
// writes through any permission); it returns "" when all went well, else what did not.
void inChild(const fs::path& dir, bool unprivileged, const std::function<std::string()>& body) {
  // Hands the folder and its contents to the user the child will become; mkdtemp made it for its
  // owner alone, so the child could not enter it otherwise.
  if (unprivileged && geteuid() == 0) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      ASSERT_EQ(lchown(e.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  }
  // The report lies beside the folder, not in it, because the body may run with the folder
  // read-only.
  const std::string report = (dir.parent_path() / (dir.filename().string() + ".report")).string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since a process that has given up root may no longer change it.
    // Setting real, effective and saved ids leaves no way back.
    if (unprivileged && geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
      _exit(3);
    // The body returns text because a gtest failure recorded in the child would never reach the
    // parent's results.
    const std::string what = body();
    std::ofstream(report) << what;
    // _exit skips the rest of the test in the child, including the TearDown that would delete the
    // folder the parent still needs. The report is already on disk, as its temporary stream closed
    // above.
    _exit(what.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::error_code ec;
  const std::string what = readBytes(report);
  fs::remove(report, ec);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child: " << what << " (status " << status << ")";
}

// Returns with the store closed, so the values are in the file before a caller locks it, copies
// its bytes or forks. expectKeptInMemory relies on "Sound" being "OFF".
std::string makeStoreWithBest(const std::string& path, int best) {
  auto store = PrefsStore::open(path, nullptr);
  store->setInt("PlayBestScore", best);
  store->setString("Sound", "OFF");
  return path;
}

// What a store opened while the file cannot be used must do: read what is there, keep
// writes in memory, say so once, and save when it can.
std::string expectKeptInMemory(PrefsStore& store, const std::vector<std::string>& lines, int best) {
  // Collects complaints as text instead of using EXPECT, so the same check works in the test
  // process and inside inChild.
  std::ostringstream bad;
  if (!store.inMemory()) bad << "the store says it is using the file; ";
  if (store.getInt("PlayBestScore") != best) bad << "best read as " << store.getInt("PlayBestScore") << "; ";
  if (store.getString("Sound") != "OFF") bad << "Sound read as '" << store.getString("Sound") << "'; ";
  for (int i = 1; i <= 100; ++i) store.setInt("PlayBestScore", best + i);  // a setter called every frame
  if (store.getInt("PlayBestScore") != best + 100) bad << "the new best is not kept; ";
  if (!store.hasUnsaved()) bad << "nothing is waiting to be saved; ";
  // Counted after the 100 sets, so a store that logged each failed write would show up here.
  if (lines.size() != 1) bad << lines.size() << " log lines; ";
  if (!lines.empty() && lines[0].find("kept in memory") == std::string::npos) bad << "line: " << lines[0] << "; ";
  return bad.str();
}

struct LockCase {
  const char* name;
  const char* sql;  // what the other program holds
};

// The first lock stops other writers, the second shuts out other readers as well. Both insert a
// row that is never committed, so it must not appear in the store.
const LockCase kLocks[] = {
    {"WriteTransaction", "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('Other', 1, '', 5);"},
    {"ExclusiveLock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES('Other', 1, '', 5);"},
};

class PrefsLockTest : public PrefsStoreTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(PrefsLockTest, ALockHeldByAnotherProgramLeavesTheFileAndSavesAfterIt) {
  makeStoreWithBest(path_, 42);
  const std::string before = readBytes(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);

  auto store = open();
  EXPECT_EQ(expectKeptInMemory(*store, lines_, 42), "");
  EXPECT_TRUE(asideFiles().empty());
  EXPECT_EQ(readBytes(path_), before);
  // A failed retry must keep the unsaved values and stay silent, or a long lock would fill the
  // log.
  EXPECT_FALSE(store->retryNow());  // still held: no second line either
  EXPECT_EQ(lines_.size(), 1u);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  // Closing matters for the second case: in exclusive locking mode the lock outlives the rollback
  // and goes with the connection.
  sqlite3_close(other);
  EXPECT_TRUE(store->retryNow());
  EXPECT_FALSE(store->hasUnsaved());
  ASSERT_EQ(lines_.size(), 2u);
  EXPECT_NE(lines_[1].find("works again"), std::string::npos) << lines_[1];
  store.reset();
  auto again = open();
  EXPECT_FALSE(again->inMemory());
  // 42 from the start plus the 100 sets: the last value kept in memory is the one saved.
  EXPECT_EQ(again->getInt("PlayBestScore"), 142);
  EXPECT_EQ(again->getString("Sound"), "OFF");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsLockTest, ::testing::ValuesIn(kLocks),
                         [](const auto& info) { return std::string(info.param.name); });

// Each process opens and closes the store 60 times, so one often closes, and may fold in and
// delete the log, while the other is opening. That passing state must not be mistaken for damage.
TEST_F(PrefsStoreTest, TwoInstancesStartingAndClosingTogetherNeverPutTheFileAside) {
  makeStoreWithBest(path_, 42);
  constexpr int kRounds = 60;
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      for (int i = 1; i <= kRounds; ++i) {
        auto store = PrefsStore::open(path_, nullptr);
        // Exit code 10 marks a lost or unreadable value; the parent prints the raw wait status,
        // where it shows as 2560.
        if (store->getInt("PlayBestScore") != 42) _exit(10);
        // Each child writes a key of its own, Runs0 or Runs1, so the final 60 in both proves that
        // neither lost its last write.
        store->setInt("Runs" + std::to_string(k), i);
        // A store that could not take the write now saves it when it is closed.
      }
      _exit(0);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ASSERT_EQ(waitpid(kid, &status, 0), kid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_TRUE(asideFiles().empty());
  auto store = open();
  EXPECT_EQ(store->getInt("PlayBestScore"), 42);
  EXPECT_EQ(store->getInt("Runs0"), kRounds);
  EXPECT_EQ(store->getInt("Runs1"), kRounds);
  EXPECT_TRUE(lines_.empty());
}

struct FullCase {
  const char* name;
  bool fullAtStart;  // else the disk fills during play
};

const FullCase kFull[] = {{"AtStart", true}, {"DuringPlay", false}};

class PrefsFullDiskTest : public PrefsStoreTest, public ::testing::WithParamInterface<FullCase> {};

// A file-size limit of 0 makes every write that grows a file fail as a full disk does.
TEST_P(PrefsFullDiskTest, KeepsTheFileAndSavesOnceThereIsRoom) {
  makeStoreWithBest(path_, 42);
  const std::string before = readBytes(path_);
  // The limit applies to the whole process, so it is set in a child and cannot disturb the other
  // tests.
  inChild(dir_, false, [&] {
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, the write
    // returns an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    // Only the soft limit drops to 0. The hard limit stays, so the process can raise the soft one
    // again without special rights.
    const rlimit none{0, unlimited.rlim_max};
    std::vector<std::string> lines;
    std::string bad;
    if (GetParam().fullAtStart) setrlimit(RLIMIT_FSIZE, &none);
    auto store = PrefsStore::open(path_, [&](const std::string& l) { lines.push_back(l); });
    if (!GetParam().fullAtStart) {
      if (store->inMemory() || store->getInt("PlayBestScore") != 42) return std::string("healthy open failed");
      setrlimit(RLIMIT_FSIZE, &none);
      // Fill what the -wal already holds, so that the next writes must grow it.
      for (int i = 0; i < 200 && lines.empty(); ++i) store->setString("Filler" + std::to_string(i), std::string(3000, 'f'));
      if (lines.empty()) return std::string("the disk never filled");
      // Emptied so that a line from the retry stands out; the placeholder pushed below restores
      // the count to one, so both cases can look for the recovery message at lines[1].
      lines.clear();
      store->retryNow();  // fails again: no new line
      if (!lines.empty()) return "a second line: " + lines[0];
      lines.push_back("(the first failure)");
      if (!store->hasUnsaved()) return std::string("nothing unsaved");
      for (int i = 1; i <= 100; ++i) store->setInt("PlayBestScore", 42 + i);
      if (lines.size() != 1) return std::to_string(lines.size()) + " lines";
    } else {
      bad = expectKeptInMemory(*store, lines, 42);
    }
    setrlimit(RLIMIT_FSIZE, &unlimited);
    if (!store->retryNow()) bad += "saving failed with room again; ";
    if (lines.size() != 2 || lines[1].find("works again") == std::string::npos) bad += "no line about saving again; ";
    return bad;
  });
  EXPECT_TRUE(asideFiles().empty());
  auto store = open();
  EXPECT_EQ(store->getInt("PlayBestScore"), 142);
  EXPECT_EQ(store->getString("Sound"), "OFF");
  EXPECT_TRUE(lines_.empty());
  // Compares the main file's bytes: the child's store closed when the body returned, so the save
  // should have reached them.
  if (GetParam().fullAtStart) {
    EXPECT_NE(readBytes(path_), before);  // the save after the limit was lifted
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsFullDiskTest, ::testing::ValuesIn(kFull),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadOnlyCase {
  const char* name;
  bool folder;  // else the file
};

const ReadOnlyCase kReadOnly[] = {{"File", false}, {"Folder", true}};

class PrefsReadOnlyTest : public PrefsStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(PrefsReadOnlyTest, IsReadAndLeftUntouched) {
  makeStoreWithBest(path_, 42);
  const std::string before = readBytes(path_);
  const fs::path locked = GetParam().folder ? dir_ : fs::path(path_);
  // Remembered so that the parent can put them back; the last open and the removal of the folder
  // need them.
  const auto perms = fs::status(locked).permissions();
  // A 0555 folder takes no new files, so no log can be created beside the database; a 0444 file
  // can be read but not written.
  fs::permissions(locked, GetParam().folder ? fs::perms(0555) : fs::perms(0444));
  inChild(dir_, true, [&] {
    std::vector<std::string> lines;
    auto store = PrefsStore::open(path_, [&](const std::string& l) { lines.push_back(l); });
    std::string bad = expectKeptInMemory(*store, lines, 42);
    if (store->retryNow()) bad += "saved into a read-only place; ";
    if (lines.size() != 1) bad += "a second line; ";
    return bad;
  });
  fs::permissions(locked, perms);
  EXPECT_EQ(readBytes(path_), before);
  EXPECT_TRUE(asideFiles().empty());
  // 42 and not 142: the child's writes lived in its memory and ended with it.
  EXPECT_EQ(open()->getInt("PlayBestScore"), 42);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsReadOnlyTest, ::testing::ValuesIn(kReadOnly),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder the game may not look into says so, not that the store is something else.
TEST_F(PrefsStoreTest, AFolderWithoutPermissionIsNamedAsSuch) {
  makeStoreWithBest(path_, 42);
  const fs::path inner = dir_ / "locked";
  fs::create_directory(inner);
  const std::string path = (inner / "prefs.sqlite").string();
  makeStoreWithBest(path, 42);
  // The child shuts the folder itself, which it may do as its owner, and only after inChild has
  // handed the folder over.
  inChild(dir_, true, [&] {
    fs::permissions(dir_ / "locked", fs::perms::none);
    std::vector<std::string> lines;
    auto store = PrefsStore::open(path, [&](const std::string& l) { lines.push_back(l); });
    store->setInt("PlayBestScore", 50);
    std::string bad;
    if (!store->inMemory()) bad += "the store says it uses the file; ";
    if (store->getInt("PlayBestScore") != 50) bad += "the value is not kept; ";
    if (lines.size() != 1) return bad + std::to_string(lines.size()) + " lines";
    if (lines[0].find("cannot be looked at (Permission denied)") == std::string::npos) bad += "line: " + lines[0];
    if (lines[0].find("not a regular file") != std::string::npos) bad += "called not a regular file; ";
    return bad;
  });
  // Lets the parent, and the clean-up after the test, enter the folder again.
  fs::permissions(inner, fs::perms::owner_all);
  // The 50 set in the child never reached the file.
  EXPECT_EQ(open(path)->getInt("PlayBestScore"), 42);
}

TEST_F(PrefsStoreTest, AFifoOrAFolderInItsPlaceIsRefusedWithoutWaiting) {
  const std::pair<std::string, std::function<void(const std::string&)>> kinds[] = {
      {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"folder", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const auto& [name, make] : kinds) {
    SCOPED_TRACE(name);
    const std::string p = (dir_ / name).string();
    make(p);
    // Taken before the open and compared at the end, to show that the object was neither replaced
    // nor moved away.
    const auto type = fs::symlink_status(p).type();
    // The log is shared by both rounds, and each round expects exactly one line.
    lines_.clear();
    auto store = open(p);  // a FIFO opened for reading would wait here for a writer
    EXPECT_TRUE(store->inMemory());
    store->setInt("PlayBestScore", 5);
    EXPECT_EQ(store->getInt("PlayBestScore"), 5);
    // The retry refuses again without blocking on the FIFO and without a second line.
    EXPECT_FALSE(store->retryNow());
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("not a regular file"), std::string::npos) << lines_[0];
    EXPECT_EQ(fs::symlink_status(p).type(), type);
  }
}

}  // namespace
