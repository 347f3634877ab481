#include "platform/prefs/store.h"

#include <SDL.h>
#include <sqlite3.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace fs = std::filesystem;

namespace eng {
namespace {

// Stamped into the file header so we can tell our file from any other SQLite file.
constexpr int kApplicationId = 0x42534B42;  // "BSKB"
constexpr int kLayoutVersion = 1;
constexpr const char* kColumns[] = {"key", "is_int", "text", "number"};
// SQLite keeps these beside the main file; they travel with it when it is moved.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
// How long a start waits for another instance's lock (its writes take milliseconds; a
// program that holds the lock longer only delays the saving, never the start), how long a
// write during play waits (within a frame), and the last save at the close, worth a wait.
constexpr int kStartBusyMs = 250;
constexpr int kPlayBusyMs = 20;
constexpr int kLastSaveBusyMs = 2000;
// A new store's own name while it is set up; one left behind by a creator that was killed
// goes at a later start, when its process is gone or it is older than any setting-up.
constexpr const char* kNewPart = ".new-";
constexpr auto kLeftoverAge = std::chrono::minutes(10);

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

std::string errorOf(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Runs `sql` and collects the first column of every row as text.
int firstColumn(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Stmt stmt(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* t = sqlite3_column_text(raw, 0);
    out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The one value `sql` answers; nothing when it cannot be asked (a lock, an I/O error).
std::optional<std::string> single(sqlite3* db, const char* sql) {
  std::vector<std::string> rows;
  if (firstColumn(db, sql, rows) != SQLITE_OK || rows.size() != 1) return std::nullopt;
  return rows[0];
}

enum class Verdict { Ours, Bad, Unavailable };
struct Finding {
  Verdict verdict;
  std::string why;  // for a log line: "is corrupt (...)", "cannot be read (...)"
  bool locked = false;  // unavailable because another connection holds a lock
  bool ready = false;   // ours with its table and marks: nothing to set up
};

bool lockedOut(sqlite3* db) {
  const int rc = sqlite3_extended_errcode(db) & 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

// Looks at an existing file, changing nothing but what SQLite itself repairs: a journal
// left by a killed write is rolled back here, which needs a writable connection (a
// read-only one would call the file unreadable for good). Only what the file itself shows
// (not a database, corrupt, another program's layout) makes it bad; a lock or an I/O error
// says nothing about the file and leaves it unavailable for now.
Finding examine(const std::string& path, int busyMs) {
  sqlite3* raw = nullptr;
  const int flags = ::access(path.c_str(), W_OK) == 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  const int openRc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  Db db(raw);
  if (openRc != SQLITE_OK) return {Verdict::Unavailable, "cannot be opened (" + errorOf(raw) + ")"};
  sqlite3_busy_timeout(raw, busyMs);
  // A -wal stays as it is: a bad file goes aside exactly as it was found.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // The full check, not the quick one: a store is a few rows, and the quick check passes a
  // table whose keys are out of order, where lookups then miss keys that are there.
  std::vector<std::string> check;
  const int rc = firstColumn(raw, "PRAGMA integrity_check", check);
  if ((rc & 0xff) == SQLITE_NOTADB) return {Verdict::Bad, "is not a SQLite database"};
  if ((rc & 0xff) == SQLITE_CORRUPT) return {Verdict::Bad, "is corrupt (" + errorOf(raw) + ")"};
  if (rc != SQLITE_OK) return {Verdict::Unavailable, "cannot be read (" + errorOf(raw) + ")", lockedOut(raw)};
  if (check != std::vector<std::string>{"ok"})
    return {Verdict::Bad, "is corrupt (integrity_check: " + (check.empty() ? std::string("no answer") : check[0]) + ")"};

  // One read transaction, so that marks and tables come from the same moment even while
  // another instance is setting them up.
  if (sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return {Verdict::Unavailable, "cannot be read (" + errorOf(raw) + ")", lockedOut(raw)};
  const auto tables = single(raw, "SELECT count(*) FROM sqlite_schema");
  const auto appId = single(raw, "PRAGMA application_id");
  const auto version = single(raw, "PRAGMA user_version");
  std::vector<std::string> columns;
  const int colRc = firstColumn(raw, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", columns);
  const bool read = tables && appId && version && colRc == SQLITE_OK;
  const std::string why = read ? "" : errorOf(raw);
  const bool locked = !read && lockedOut(raw);
  sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
  if (!read) return {Verdict::Unavailable, "cannot be read (" + why + ")", locked};
  // A database without tables holds nothing to lose: ours to set up, whoever marked it.
  if (*tables == "0") return {Verdict::Ours, ""};
  if (*appId != std::to_string(kApplicationId)) return {Verdict::Bad, "is a SQLite database of another program"};
  if (*version != std::to_string(kLayoutVersion) ||
      columns != std::vector<std::string>(std::begin(kColumns), std::end(kColumns)))
    return {Verdict::Bad, "has a table layout this game does not know"};
  return {Verdict::Ours, "", false, true};
}

Finding inspect(const std::string& path, int busyMs) {
  // A read-only look at a WAL file leaves an empty -wal and an -shm behind; those are
  // ours and hold nothing, so they go again rather than travel with a bad file.
  bool had[std::size(kSidecars)];
  for (size_t i = 0; i < std::size(kSidecars); ++i) had[i] = present(path + kSidecars[i]);
  Finding f = examine(path, busyMs);
  std::error_code ec;
  for (size_t i = 0; i < std::size(kSidecars); ++i)
    if (f.verdict == Verdict::Bad && !had[i]) fs::remove(path + kSidecars[i], ec);
  return f;
}

// Moves the file and its sidecars to a fresh ".bad-" name; returns that name, or "" and
// the reason in `err`.
std::string moveAside(const std::string& path, std::string& err) {
  const std::string dest = PrefsStore::asidePath(path, std::time(nullptr));
  std::error_code ec;
  fs::rename(path, dest, ec);
  for (const char* suffix : kSidecars)
    if (!ec && present(path + suffix)) fs::rename(path + suffix, dest + suffix, ec);
  if (ec) {
    err = ec.message();
    return "";
  }
  return dest;
}

std::string columnText(sqlite3_stmt* s, int col) {
  const auto* t = static_cast<const char*>(sqlite3_column_blob(s, col));
  return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

PrefValue rowValue(sqlite3_stmt* s, int first) {
  return PrefValue{sqlite3_column_int(s, first) != 0, columnText(s, first + 1),
                   sqlite3_column_int(s, first + 2)};
}

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets the statement however the scope is left, so the read lock never lingers.
struct ResetOnExit {
  sqlite3_stmt* s;
  ~ResetOnExit() { sqlite3_reset(s); }
};

bool writeRow(sqlite3_stmt* s, std::string_view key, const PrefValue& v) {
  ResetOnExit reset{s};
  bindText(s, 1, key);
  sqlite3_bind_int(s, 2, v.isInt ? 1 : 0);
  bindText(s, 3, v.text);
  sqlite3_bind_int(s, 4, v.number);
  return sqlite3_step(s) == SQLITE_DONE;
}

// What a file we may not write holds, read without changing it. When even a read-only
// connection fails (a read-only folder with no -shm, another program's exclusive lock),
// the file is read as it stands on disk, which a clean close has made complete.
std::map<std::string, PrefValue, std::less<>> readValues(const std::string& path, int busyMs) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(c));
      uri += esc;
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  for (const std::string& name : {path, uri}) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) continue;
    sqlite3_busy_timeout(raw, busyMs);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT key, is_int, text, number FROM prefs", -1, &s, nullptr) != SQLITE_OK) continue;
    Stmt stmt(s);
    std::map<std::string, PrefValue, std::less<>> out;
    int step;
    while ((step = sqlite3_step(s)) == SQLITE_ROW) out.insert_or_assign(columnText(s, 0), rowValue(s, 1));
    if (step == SQLITE_DONE) return out;
  }
  return {};
}

}  // namespace

struct PrefsStore::Handles {
  Db db;
  Stmt find, list;
  Stmt write[3];  // by WriteRule
  sqlite3_stmt* writer(WriteRule rule) const { return write[static_cast<size_t>(rule)].get(); }
};

// Opens `path` and makes it ready for use: WAL with full syncs, our table and marks.
std::unique_ptr<PrefsStore::Handles> PrefsStore::connect(const std::string& path, int flags, int busyMs,
                                                         std::string& err, bool setUp) {
  auto h = std::make_unique<PrefsStore::Handles>();
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  h->db.reset(raw);
  auto fail = [&](const std::string& what) {
    err = what.empty() ? errorOf(raw) : what;
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail("");
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, busyMs);

  const auto mode = single(raw, "PRAGMA journal_mode=WAL");
  if (mode != "wal") return fail(mode ? "journal mode stays " + *mode : errorOf(raw));
  if (sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("");
  // A file this process may not write opens read-only without a word, and an empty
  // transaction does not find out.
  if (sqlite3_db_readonly(raw, "main") == 1) return fail(sqlite3_errstr(SQLITE_READONLY));
  // The table and marks are written only where they may be missing. A store known to be
  // ready is only asked for the write lock, which tells a store that takes writes (not
  // held by another program, not read-only) and writes nothing.
  const std::string setup = !setUp ? "BEGIN IMMEDIATE; COMMIT;" :
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, is_int INTEGER NOT NULL,"
      " text TEXT NOT NULL, number INTEGER NOT NULL) WITHOUT ROWID;"
      "PRAGMA application_id=" + std::to_string(kApplicationId) + ";"
      "PRAGMA user_version=" + std::to_string(kLayoutVersion) + ";"
      "COMMIT;";
  if (sqlite3_exec(raw, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::string what = errorOf(raw);
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    return fail(what);
  }

  // A rule's write compares inside the write itself: a best score saved by another
  // instance since this one read it is never lowered, nor a bit it added taken away.
  const std::pair<Stmt*, const char*> statements[] = {
      {&h->find, "SELECT is_int, text, number FROM prefs WHERE key = ?1"},
      {&h->write[size_t(WriteRule::Replace)], upsertSql(WriteRule::Replace)},
      {&h->write[size_t(WriteRule::Raise)], upsertSql(WriteRule::Raise)},
      {&h->write[size_t(WriteRule::AddBits)], upsertSql(WriteRule::AddBits)},
      {&h->list, "SELECT key, is_int, text, number FROM prefs ORDER BY key"},
  };
  for (const auto& [slot, sql] : statements) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) return fail("");
    slot->reset(s);
  }
  return h;
}

// A new store is set up whole under a name of this process and then linked into place,
// which fails when another instance got there first: whoever looks at `path` never finds
// it half made. Where the file system has no hard links, it is renamed into place instead,
// under a lock on the folder that every creator there takes, and only while no store is
// there: one build, never one over another's.
void PrefsStore::publish(const std::string& path, int busyMs) {
  static int made = 0;
  const std::string temp = path + kNewPart + std::to_string(::getpid()) + "-" + std::to_string(made++);
  const auto removeTemp = [&] {
    std::error_code ec;
    fs::remove(temp, ec);
    for (const char* suffix : kSidecars) fs::remove(temp + suffix, ec);
  };
  removeTemp();
  std::string err;
  // Closing the last connection folds the -wal into the file: the name links it all.
  if (connect(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyMs, err, true) &&
      ::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    const std::string folder = fs::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Without the lock (a file system that has none) the look and the rename are as
    // close together as they can be.
    const bool locked = dir >= 0 && ::flock(dir, LOCK_EX) == 0;
    if (!present(path)) (void)::rename(temp.c_str(), path.c_str());
    if (locked) ::flock(dir, LOCK_UN);
    if (dir >= 0) ::close(dir);
  }
  removeTemp();
}

void PrefsStore::sweepLeftovers(const std::string& path) {
  const fs::path file(path);
  const std::string prefix = file.filename().string() + kNewPart;
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  std::vector<fs::path> gone;
  for (const auto& e : fs::directory_iterator(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    // "<store>.new-<pid>-<n>" and its sidecars: the maker's process is gone, or it is so
    // old that the number now names another process.
    const std::string rest = name.substr(prefix.size());
    const long pid = rest.find_first_not_of("0123456789") == 0 ? 0 : std::strtol(rest.c_str(), nullptr, 10);
    std::error_code tec;
    const auto when = fs::last_write_time(e.path(), tec);
    const bool old = !tec && now - when > kLeftoverAge;
    const bool dead = pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    if (old || dead) gone.push_back(e.path());
  }
  for (const auto& p : gone) fs::remove(p, ec);
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, Log log) {
  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::unique_ptr<PrefsStore> store(new PrefsStore(path, std::move(log)));
  sweepLeftovers(path);
  store->attach(kStartBusyMs, true);
  return store;
}

bool PrefsStore::attach(int busyMs, bool atOpen) {
  const char* kept = "; settings are kept in memory and saved once that works, else they last only for this run";
  std::error_code ec;
  if (!present(path_)) publish(path_, busyMs);
  const fs::file_type type = fs::status(path_, ec).type();
  if (ec && type != fs::file_type::not_found) {
    // A folder the game may not look into: nothing is known of the file itself.
    failed(path_ + " cannot be looked at (" + ec.message() + ")" + kept);
    return false;
  }
  if (type != fs::file_type::not_found && type != fs::file_type::regular) {
    // Opening a FIFO would wait for a writer; a folder or a device is nothing of ours.
    failed(path_ + " is not a regular file, so it is left alone" + kept);
    return false;
  }
  std::string problem, aside, err;
  bool setUp = true;
  if (type == fs::file_type::regular) {
    Finding f = inspect(path_, busyMs);
    setUp = !f.ready;
    // Another instance closing just now briefly holds what a look needs. Nothing else
    // that stops the look goes away by waiting.
    for (int i = 0; atOpen && f.verdict == Verdict::Unavailable && f.locked && i < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      f = inspect(path_, 100);
    }
    if (f.verdict == Verdict::Unavailable) {
      // The look above already waited for the lock; reading what is there need not again.
      if (readOnly_.empty()) readOnly_ = readValues(path_, kPlayBusyMs);
      failed(path_ + " " + f.why + ", so it is left as it is" + kept);
      return false;
    }
    if (f.verdict == Verdict::Bad) {
      aside = moveAside(path_, err);
      if (aside.empty()) {
        failed(path_ + " " + f.why + " and cannot be moved aside (" + err + ")" + kept);
        return false;
      }
      problem = f.why;
      readOnly_.clear();
    }
  }
  const bool creating = !present(path_);
  auto h = connect(path_, SQLITE_OPEN_READWRITE | (creating ? SQLITE_OPEN_CREATE : 0), busyMs, err, setUp || creating);
  if (!h) {
    if (!aside.empty())
      failed(path_ + " " + problem + "; moved it to " + aside + ", but a new store cannot be created (" + err + ")" + kept);
    else if (creating)
      failed("cannot create " + path_ + " (" + err + ")" + kept);
    else {
      if (readOnly_.empty()) readOnly_ = readValues(path_, busyMs);
      failed(path_ + " cannot be written (" + err + "), so it is left as it is" + kept);
    }
    return false;
  }
  h_ = std::move(h);
  sqlite3_busy_timeout(h_->db.get(), kPlayBusyMs);
  readOnly_.clear();
  if (!aside.empty() && log_) log_("prefs: " + path_ + " " + problem + "; moved it to " + aside + " and started empty");
  return true;
}

void PrefsStore::failed(const std::string& line) {
  nextTry_ = std::chrono::steady_clock::now() + kRetryInterval;
  if (failing_) return;
  failing_ = true;
  if (log_) log_("prefs: " + line);
}

// Writes every unsaved value in one transaction; `key` names the newest in a log line.
bool PrefsStore::flush(bool tell) {
  if (unsaved_.empty()) return true;
  sqlite3* db = h_->db.get();
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
    ok = writeRow(h_->writer(ruleOf(it->first)), it->first, it->second);
  }
  if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    const std::string why = errorOf(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    failed("cannot save \"" + lastKey_ + "\" in " + path_ + " (" + why + "); kept in memory and saved once that works");
    return false;
  }
  unsaved_.clear();
  rules_.clear();
  if (failing_) {
    failing_ = false;
    if (log_) log_("prefs: saving to " + path_ + " works again");
  }
  if (tell && saved_) saved_();
  return true;
}

bool PrefsStore::saveNow(int busyMs) {
  if (!h_ && !attach(busyMs, false)) return false;
  sqlite3_busy_timeout(h_->db.get(), busyMs);
  const bool saved = flush();
  // Writes and reads during play barely wait for a lock: a frame must not stall on
  // another program. What a lock holds back stays in memory for the paced retries.
  sqlite3_busy_timeout(h_->db.get(), kPlayBusyMs);
  return saved;
}

bool PrefsStore::retryNow() { return saveNow(kPlayBusyMs); }

void PrefsStore::retry() {
  if (unsaved_.empty() || std::chrono::steady_clock::now() < nextTry_) return;
  retryNow();
}

PrefsStore::PrefsStore(std::string path, Log log) : path_(std::move(path)), log_(std::move(log)) {}

PrefsStore::~PrefsStore() {
  // The last chance for what is unsaved: worth the wait a start would make.
  if (!unsaved_.empty()) saveNow(kLastSaveBusyMs);
}

std::optional<PrefValue> PrefsStore::stored(std::string_view key) const {
  const auto it = unsaved_.find(key);
  if (it == unsaved_.end()) return inFile(key);
  const WriteRule rule = ruleOf(key);
  // An unsaved raise (or bits) reads as what saving it will leave in the file.
  return rule == WriteRule::Replace ? it->second : applied(rule, inFile(key), it->second);
}

WriteRule PrefsStore::ruleOf(std::string_view key) const {
  const auto r = rules_.find(key);
  return r == rules_.end() ? WriteRule::Replace : r->second;
}

std::optional<PrefValue> PrefsStore::inFile(std::string_view key) const {
  if (!h_) {
    const auto it = readOnly_.find(key);
    return it == readOnly_.end() ? std::nullopt : std::optional<PrefValue>(it->second);
  }
  sqlite3_stmt* s = h_->find.get();
  ResetOnExit reset{s};
  bindText(s, 1, key);
  if (sqlite3_step(s) != SQLITE_ROW) return std::nullopt;
  return rowValue(s, 0);
}

void PrefsStore::write(std::string_view key, const PrefValue& v, WriteRule rule) {
  PendingWrite next{v, rule};
  // A raise over an unsaved raise keeps the larger; over an unsaved plain write it becomes
  // that write with the larger number (bits alike).
  if (const auto pending = unsaved_.find(key); pending != unsaved_.end()) {
    const PendingWrite earlier{pending->second, ruleOf(key)};
    next = folded(earlier, next, stored(key));
    if (next.value == earlier.value && next.rule == earlier.rule) return;
  }
  if (const auto shared = toShare_.find(key); shared != toShare_.end())
    shared->second = {folded(shared->second.write, {v, rule}, stored(key)), writes_ + 1};
  else
    toShare_.insert_or_assign(std::string(key), Shared{{v, rule}, writes_ + 1});
  if (next.rule == WriteRule::Replace)
    rules_.erase(std::string(key));
  else
    rules_.insert_or_assign(std::string(key), next.rule);
  unsaved_.insert_or_assign(std::string(key), next.value);
  lastKey_ = std::string(key);
  ++writes_;
  // While saving fails, only the paced retries touch the file: a setter called every
  // frame must not wait on a lock every frame.
  if (h_ && !failing_)
    flush();
  else
    retry();
}

std::string PrefsStore::getString(std::string_view key) const {
  const auto v = stored(key);
  return v && !v->isInt ? v->text : std::string();
}

int PrefsStore::getInt(std::string_view key) const {
  const auto v = stored(key);
  return v && v->isInt ? v->number : 0;
}

void PrefsStore::setString(std::string_view key, std::string_view value) {
  write(key, PrefValue{false, std::string(value), 0}, WriteRule::Replace);
}

void PrefsStore::setInt(std::string_view key, int value) { write(key, PrefValue{true, "", value}, WriteRule::Replace); }

void PrefsStore::raiseInt(std::string_view key, int value) { write(key, PrefValue{true, "", value}, WriteRule::Raise); }

void PrefsStore::addBits(std::string_view key, int bits) { write(key, PrefValue{true, "", bits}, WriteRule::AddBits); }

bool PrefsStore::hasKey(std::string_view key) const { return stored(key).has_value(); }

std::vector<std::pair<std::string, PrefValue>> PrefsStore::all() const {
  Values merged = readOnly_;
  if (h_) {
    sqlite3_stmt* s = h_->list.get();
    ResetOnExit reset{s};
    while (sqlite3_step(s) == SQLITE_ROW) merged.insert_or_assign(columnText(s, 0), rowValue(s, 1));
  }
  for (const auto& [k, v] : unsaved_) {
    const auto m = merged.find(k);
    merged.insert_or_assign(k, applied(ruleOf(k), m == merged.end() ? std::nullopt : std::optional(m->second), v));
  }
  return {merged.begin(), merged.end()};
}

std::string PrefsStore::defaultPath() {
  char* dir = SDL_GetPrefPath("corvalin", "basketball");
  if (!dir) return "prefs.sqlite";
  std::string p = std::string(dir) + "prefs.sqlite";
  SDL_free(dir);
  return p;
}

std::string PrefsStore::asidePath(const std::string& path, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = path + ".bad-" + stamp;
  const auto taken = [](const std::string& p) {
    if (present(p)) return true;
    for (const char* suffix : kSidecars)
      if (present(p + suffix)) return true;
    return false;
  };
  std::string candidate = base;
  for (int n = 1; taken(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

}  // namespace eng
