#pragma once
// The few values the game keeps between runs (sound switches, best scores), in one
// small SQLite file. Every write is on disk before the setter returns, so a crash or a
// killed app never loses a best score.
//
// The file is moved aside only when it is proven bad: not a database, failing its
// integrity check, or another program's. A file that merely cannot be used now (a lock
// held by another instance, a full disk, a read-only file or folder) stays untouched:
// the game plays on with the values it could read, keeps what it writes in memory and
// saves it when the file takes writes again. A path that is not a regular file (a FIFO,
// a folder) is never opened.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/prefs/write_rule.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsStore {
 public:
  using Log = std::function<void(const std::string&)>;

  // `log` hears one line when the file is moved aside or cannot be used, and one when
  // saving works again; failures in between are not repeated.
  static std::unique_ptr<PrefsStore> open(const std::string& path, Log log);

  ~PrefsStore();  // a last try to save what is still unsaved
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::string getString(std::string_view key) const;  // "" if never written or written as int
  int getInt(std::string_view key) const;              // 0 if never written or written as text
  void setString(std::string_view key, std::string_view value);
  void setInt(std::string_view key, int value);
  // Raises an integer to `value` and never lowers it, also against what another instance
  // saved meanwhile: the file keeps the larger of the two (a best score).
  void raiseInt(std::string_view key, int value);
  // Adds the bits of `bits` to an integer and never takes one away, also against what
  // another instance saved meanwhile (the spots scored from).
  void addBits(std::string_view key, int bits);
  bool hasKey(std::string_view key) const;
  std::vector<std::pair<std::string, PrefValue>> all() const;  // sorted by key
  const std::string& path() const { return path_; }
  // True while the file is not in use: values live in memory until it can be saved.
  bool inMemory() const { return !h_; }
  // Values written but not yet in the file.
  bool hasUnsaved() const { return !unsaved_.empty(); }
  // How many values this store has been given; a reader that keeps what it read (a HUD
  // showing the best score) reads again when this moves. Another program's writes do not
  // move it.
  std::uint64_t writes() const { return writes_; }

  // Saves what could not be saved, if the last try is kRetryInterval ago (the loop calls
  // this every frame; it costs nothing while all is saved).
  void retry();
  // The same at once; true when nothing is left unsaved.
  bool retryNow();
  static constexpr std::chrono::seconds kRetryInterval{2};
  // Called after every save that reaches the file, where the file must then be copied to
  // storage that outlives the program (a browser's).
  void onSaved(std::function<void()> saved) { saved_ = std::move(saved); }

  // Another copy of the store that other running copies of the game write too (a browser's
  // stored file, which each tab loads and stores whole): this run's writes since the last
  // exchange go into the copy at `copyPath` by their rules (a best only rises, bits are
  // only added, a plain write is this run's), keys only this store has are added, and then
  // every value of the copy becomes this store's own (readers see them as new writes). A
  // copy that is not a store of this game is replaced by this store's values.
  struct Exchange {
    bool ok = false;            // the copy was read and written
    bool copyChanged = false;   // it must be stored again
    bool adopted = false;       // it brought values this store did not have
    std::uint64_t upTo = 0;     // give this to exchanged() once a changed copy is stored
  };
  Exchange exchange(const std::string& copyPath);
  // The copy of an exchange is stored: the writes it carried need not go again.
  void exchanged(std::uint64_t upTo);

  // SDL's per-user folder for this game plus "prefs.sqlite".
  static std::string defaultPath();

  // Where a bad file at `path` goes: "<path>.bad-YYYYMMDD-HHMMSS", with "-N" added
  // when that name is taken.
  static std::string asidePath(const std::string& path, std::time_t when);

 private:
  struct Handles;
  PrefsStore(std::string path, Log log);
  // `setUp`: also writes the table and marks, for a file that may lack them.
  static std::unique_ptr<Handles> connect(const std::string& path, int flags, int busyMs, std::string& err, bool setUp);
  // Takes the file into use (moving it aside first if it is proven bad); false when it
  // cannot be used now.
  bool attach(int busyMs, bool atOpen);
  static void publish(const std::string& path, int busyMs);
  // Takes away what a creator killed halfway left beside `path` (see publish).
  static void sweepLeftovers(const std::string& path);
  bool saveNow(int busyMs);
  // Writes the unsaved values; false when that fails. `tell`: the saved-listener hears of it.
  bool flush(bool tell = true);
  void failed(const std::string& line);
  std::optional<PrefValue> stored(std::string_view key) const;
  std::optional<PrefValue> inFile(std::string_view key) const;
  WriteRule ruleOf(std::string_view key) const;  // how an unsaved value is saved
  void write(std::string_view key, const PrefValue& v, WriteRule rule);
  bool adopt(const std::vector<std::pair<std::string, PrefValue>>& values);

  std::string path_;
  std::unique_ptr<Handles> h_;  // the open file; empty while it cannot be used
  using Values = std::map<std::string, PrefValue, std::less<>>;
  Values unsaved_;   // written but not in the file yet
  std::map<std::string, WriteRule, std::less<>> rules_;  // unsaved keys saved by a rule, not plainly
  // This run's writes since the last exchange with another copy, with their rules and
  // the number of the write.
  struct Shared {
    PendingWrite write;
    std::uint64_t at;
  };
  std::map<std::string, Shared, std::less<>> toShare_;
  Values readOnly_;  // what the file held when it could be read but not written
  Log log_;
  bool failing_ = false;  // a failure was logged and nothing has been saved since
  std::chrono::steady_clock::time_point nextTry_{};
  std::string lastKey_;  // the newest write, named when saving fails
  std::uint64_t writes_ = 0;
  std::function<void()> saved_;
};

}  // namespace eng
