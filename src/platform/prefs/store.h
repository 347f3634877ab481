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
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

struct PrefValue {
  bool isInt;
  std::string text;
  int number;
};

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

  // SDL's per-user folder for this game plus "prefs.sqlite".
  static std::string defaultPath();

  // Where a bad file at `path` goes: "<path>.bad-YYYYMMDD-HHMMSS", with "-N" added
  // when that name is taken.
  static std::string asidePath(const std::string& path, std::time_t when);

 private:
  struct Handles;
  PrefsStore(std::string path, Log log);
  static std::unique_ptr<Handles> connect(const std::string& path, int flags, int busyMs, std::string& err);
  // Takes the file into use (moving it aside first if it is proven bad); false when it
  // cannot be used now.
  bool attach(int busyMs, bool atOpen);
  static void publish(const std::string& path, int busyMs);
  bool saveNow(int busyMs);
  bool flush();  // writes the unsaved values; false when that fails
  void failed(const std::string& line);
  std::optional<PrefValue> stored(std::string_view key) const;
  std::optional<PrefValue> inFile(std::string_view key) const;
  void write(std::string_view key, const PrefValue& v, bool raise);

  std::string path_;
  std::unique_ptr<Handles> h_;  // the open file; empty while it cannot be used
  using Values = std::map<std::string, PrefValue, std::less<>>;
  Values unsaved_;   // written but not in the file yet
  std::set<std::string, std::less<>> raising_;  // unsaved keys saved only if they raise the file's value
  Values readOnly_;  // what the file held when it could be read but not written
  Log log_;
  bool failing_ = false;  // a failure was logged and nothing has been saved since
  std::chrono::steady_clock::time_point nextTry_{};
  std::string lastKey_;  // the newest write, named when saving fails
  std::uint64_t writes_ = 0;
  std::function<void()> saved_;
};

}  // namespace eng
