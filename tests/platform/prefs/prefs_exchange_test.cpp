// Copies of the game that each hold the store whole and share one stored file (a
// browser's tabs): each loads the stored file at its start and, after its writes, folds
// them into the latest stored file and stores that, as the page does. Nothing one copy
// wrote is lost to the other's later store, and each reads what the other stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/store.h"
#include "platform/prefs/store_fixture.h"

namespace {

using namespace prefs_test;

// What a key reads as: its text, or its number.
std::string reads(PrefsStore& s, const std::string& key) {
  const std::string text = s.getString(key);
  return text.empty() ? std::to_string(s.getInt(key)) : text;
}

class PrefsExchangeTest : public PrefsStoreTest {
 protected:
  struct Tab {
    std::unique_ptr<PrefsStore> store;
    int saves = 0;  // the saved-listener's calls
  };

  fs::path stored() const { return dir_ / "stored.sqlite"; }
  fs::path exchangeCopy() const { return dir_ / "exchange" / "prefs.sqlite"; }

  void start(const std::string& name) {
    const fs::path local = dir_ / name / "prefs.sqlite";
    fs::create_directories(local.parent_path());
    if (fs::exists(stored())) writeBytes(local, readBytes(stored()));
    Tab& tab = tabs_[name];
    tab.store = open(local.string());
    tab.store->onSaved([&tab] { ++tab.saves; });
  }

  // The page's exchange: the stored file (and a -wal an earlier build stored beside it)
  // into a fresh folder, the fold, and the copy stored again alone when it changed (unless
  // the storage fails this time).
  PrefsStore::Exchange share(Tab& tab, bool storageWorks) {
    fs::remove_all(exchangeCopy().parent_path());
    fs::create_directories(exchangeCopy().parent_path());
    for (const char* suffix : {"", "-wal"})
      if (fs::exists(stored().string() + suffix))
        writeBytes(exchangeCopy().string() + suffix, readBytes(stored().string() + suffix));
    const PrefsStore::Exchange e = tab.store->exchange(exchangeCopy().string());
    EXPECT_TRUE(e.ok);
    if (e.ok && e.copyChanged && storageWorks) {
      writeBytes(stored(), readBytes(exchangeCopy()));
      for (const char* suffix : {"-wal", "-shm"}) fs::remove(stored().string() + suffix);
      tab.store->exchanged(e.upTo);
    }
    return e;
  }

  // One step of a case: "A start", "A set KEY TEXT", "A int KEY N", "A raise KEY N",
  // "A bits KEY N", "A share", "A share-unstored" (the browser refuses to store it),
  // "A reads KEY VALUE", "stored KEY VALUE", "stored-garbage", "stored-earlier KEY N" (an
  // earlier build stored its last write in the -wal beside the file).
  void step(const std::string& line) {
    std::istringstream in(line);
    std::string who, what, key, value;
    in >> who >> what >> key >> value;
    SCOPED_TRACE(line);
    if (who == "stored-garbage") return writeBytes(stored(), std::string(4096, 'x'));
    if (who == "stored-earlier")
      return rawExec(stored().string(), "PRAGMA journal_mode=WAL; INSERT OR REPLACE INTO prefs VALUES('" + what + "', 1, '', " + key + ")", true);
    if (who == "stored") {
      auto s = PrefsStore::open(stored().string(), nullptr);
      EXPECT_EQ(reads(*s, what), key);
      return;
    }
    if (what == "start") return start(who);
    Tab& tab = tabs_.at(who);
    PrefsStore& s = *tab.store;
    if (what == "set") s.setString(key, value);
    else if (what == "int") s.setInt(key, std::stoi(value));
    else if (what == "raise") s.raiseInt(key, std::stoi(value));
    else if (what == "bits") s.addBits(key, std::stoi(value));
    else if (what == "share" || what == "share-unstored") {
      const int saves = tab.saves;
      const std::uint64_t writes = s.writes();
      const PrefsStore::Exchange e = share(tab, what == "share");
      // What came from the other copy is new to readers, and is not a save of this run
      // (which would only start another exchange).
      EXPECT_EQ(tab.saves, saves);
      EXPECT_EQ(s.writes() != writes, e.adopted);
    } else if (what == "reads") EXPECT_EQ(reads(s, key), value);
    else FAIL() << "unknown step";
  }

  std::map<std::string, Tab> tabs_;
};

struct ExchangeCase {
  const char* name;
  std::vector<const char*> steps;
};

const ExchangeCase kCases[] = {
    {"TheHighestBestWinsWhoeverStoresLast",
     {"A start", "B start", "A raise PlayBestScore 90", "B raise PlayBestScore 23", "A share", "B share",
      "stored PlayBestScore 90", "B reads PlayBestScore 90", "A share", "A reads PlayBestScore 90",
      "B raise ArcadeBestScore 7", "B share", "A share", "A reads ArcadeBestScore 7"}},
    {"ASwitchSurvivesTheOtherTabsLaterStore",
     {"A start", "A set Sound ON", "A set Music ON", "A share", "B start", "A set Music OFF", "A share",
      "B raise PlayBestScore 40", "B share", "stored Music OFF", "stored PlayBestScore 40", "B reads Music OFF",
      "B set Sound OFF", "B share", "A share", "A reads Sound OFF", "stored Music OFF"}},
    {"BitsFromBothTabsAreKept",
     {"A start", "B start", "A bits SpotsScored 2", "B bits SpotsScored 8", "B share", "A share",
      "stored SpotsScored 10", "A reads SpotsScored 10", "B share", "B reads SpotsScored 10"}},
    {"AWriteTheStoredFileHeldAlreadyIsNotPutBackLater",
     {"A start", "B start", "A set Sound ON", "B set Sound ON", "A share", "B share", "A set Sound OFF", "A share",
      "B share", "stored Sound OFF", "B reads Sound OFF"}},
    {"ThePlainWriteStoredLastIsTheValue",
     {"A start", "B start", "A set Music OFF", "A share", "B set Music ON", "B share", "stored Music ON",
      "A share", "A reads Music ON"}},
    {"AWriteTheBrowserDidNotStoreGoesWithTheNextExchange",
     {"A start", "B start", "A raise PlayBestScore 50", "A share-unstored", "B raise PlayBestScore 30",
      "B share", "stored PlayBestScore 30", "A share", "stored PlayBestScore 50", "B share",
      "B reads PlayBestScore 50"}},
    {"ANewStoredFileTakesEveryValueOfTheTabThatMakesIt",
     {"A start", "A set Sound OFF", "A int FrameRate 30", "A share-unstored", "A share", "stored Sound OFF",
      "stored FrameRate 30", "B start", "B reads FrameRate 30"}},
    {"AFileAnEarlierBuildStoredWithItsWalIsReadWhole",
     {"A start", "A set Sound ON", "A share", "stored-earlier PlayBestScore 33", "A raise PlayBestScore 20", "A share",
      "stored PlayBestScore 33", "A reads PlayBestScore 33", "stored Sound ON"}},
    {"AStoredFileThatIsNoStoreIsReplacedByTheTabsValues",
     {"A start", "A set Music OFF", "A raise PlayBestScore 12", "A share", "stored-garbage", "A share",
      "stored Music OFF", "stored PlayBestScore 12"}},
};

class PrefsExchangeCases : public PrefsExchangeTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(PrefsExchangeCases, NothingOneTabWroteIsLost) {
  for (const char* line : GetParam().steps) step(line);
}

INSTANTIATE_TEST_SUITE_P(Tabs, PrefsExchangeCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An exchange that finds nothing new changes neither copy: two tabs at rest never store
// again and again in answer to each other.
TEST_F(PrefsExchangeTest, AnExchangeWithNothingNewStoresNothing) {
  start("A");
  start("B");
  tabs_["A"].store->raiseInt("PlayBestScore", 9);
  EXPECT_TRUE(share(tabs_["A"], true).copyChanged);
  const auto b = share(tabs_["B"], true);
  EXPECT_TRUE(b.adopted);
  EXPECT_FALSE(b.copyChanged);
  for (const char* name : {"A", "B"}) {
    const auto e = share(tabs_[name], true);
    EXPECT_FALSE(e.copyChanged) << name;
    EXPECT_FALSE(e.adopted) << name;
  }
}

// Writes held in memory while another program holds the file fold by their rules, and
// the file gets what they would have left written one by one.
struct HeldCase {
  const char* name;
  std::vector<const char*> writes;  // "raise N", "bits N", "int N"
  int inFile, expected;
};

const HeldCase kHeld[] = {
    {"BitsOverBits", {"bits 2", "bits 8"}, 1, 11},
    {"BitsOverAPlainWrite", {"int 4", "bits 1"}, 16, 5},
    {"ARaiseOverBits", {"bits 4", "raise 3"}, 1, 5},
    {"BitsOverARaise", {"raise 6", "bits 1"}, 9, 9 | 1},
    {"ALowerRaiseOverARaise", {"raise 30", "raise 20"}, 25, 30},
};

class PrefsHeldTest : public PrefsStoreTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(PrefsHeldTest, WritesHeldInMemoryFoldByTheirRules) {
  const HeldCase& c = GetParam();
  open()->setInt("K", c.inFile);
  auto store = open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const std::string w : c.writes) {
    const int n = std::stoi(w.substr(w.find(' ') + 1));
    if (w.starts_with("raise")) store->raiseInt("K", n);
    else if (w.starts_with("bits")) store->addBits("K", n);
    else store->setInt("K", n);
  }
  EXPECT_TRUE(store->hasUnsaved());
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store->retryNow());
  EXPECT_EQ(store->getInt("K"), c.expected);
  store.reset();
  EXPECT_EQ(open()->getInt("K"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsHeldTest, ::testing::ValuesIn(kHeld),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
