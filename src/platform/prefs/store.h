#pragma once
// The few values the game keeps between runs (sound switches, best scores), in one
// small SQLite file. Every write is on disk before the setter returns, so a crash or a
// killed app never loses a best score.
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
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

  // A file we cannot use is moved aside, never deleted, and a fresh store takes its
  // place; `log` hears one line about it. If no file can be made at all the store keeps
  // its values in memory for this run (and says so once).
  static std::unique_ptr<PrefsStore> open(const std::string& path, Log log);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::string getString(std::string_view key) const;  // "" if never written or written as int
  int getInt(std::string_view key) const;              // 0 if never written or written as text
  void setString(std::string_view key, std::string_view value);
  void setInt(std::string_view key, int value);
  bool hasKey(std::string_view key) const;
  std::vector<std::pair<std::string, PrefValue>> all() const;  // sorted by key
  const std::string& path() const { return path_; }
  bool inMemory() const { return inMemory_; }

  // SDL's per-user folder for this game plus "prefs.sqlite".
  static std::string defaultPath();

  // Where a bad file at `path` goes: "<path>.bad-YYYYMMDD-HHMMSS", with "-N" added
  // when that name is taken.
  static std::string asidePath(const std::string& path, std::time_t when);

 private:
  struct Handles;
  PrefsStore(std::string path, bool inMemory, std::unique_ptr<Handles> h, Log log);
  static std::unique_ptr<Handles> connect(const std::string& path, int flags, bool memory,
                                          std::string& err);
  std::optional<PrefValue> find(std::string_view key) const;
  void write(std::string_view key, const PrefValue& v);

  std::string path_;
  bool inMemory_;
  std::unique_ptr<Handles> h_;
  Log log_;
};

}  // namespace eng
