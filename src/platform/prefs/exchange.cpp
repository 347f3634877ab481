// Two running copies of the game that each hold the store whole (a browser's tabs load
// the stored file and store it back): each folds its own writes into the latest stored
// file by the game's rules instead of storing its older file over the other's.
#include <algorithm>

#include "platform/prefs/store.h"

namespace eng {

PrefsStore::Exchange PrefsStore::exchange(const std::string& copyPath) {
  Exchange result;
  result.upTo = writes_;
  // The copy is opened as any store is: a file that is not ours goes aside and it starts
  // empty, which the keys below then fill with this store's values.
  const auto copy = PrefsStore::open(copyPath, log_);
  if (copy->inMemory()) return result;
  const auto before = copy->all();
  for (const auto& [key, shared] : toShare_) copy->write(key, shared.write.value, shared.write.rule);
  // A key the copy lacks that this run did not write either (the copy is new, or was
  // replaced): this store's value goes in, so that nothing known here is lost.
  for (const auto& [key, value] : all())
    if (!copy->hasKey(key)) copy->write(key, value, WriteRule::Replace);
  if (copy->hasUnsaved()) return result;
  const auto after = copy->all();
  result.ok = true;
  result.copyChanged = before != after;
  // A copy this run's writes left as it was holds them already: they are not folded in
  // again later, where a plain write would undo what another copy stored since.
  if (!result.copyChanged) exchanged(result.upTo);
  result.adopted = adopt(after);
  return result;
}

void PrefsStore::exchanged(std::uint64_t upTo) {
  std::erase_if(toShare_, [upTo](const auto& entry) { return entry.second.at <= upTo; });
}

// Takes what another copy holds as this store's values: saved as plain values (the copy
// already carries this run's writes by their rules), not shared again, and seen by readers.
bool PrefsStore::adopt(const std::vector<std::pair<std::string, PrefValue>>& values) {
  bool changed = false;
  for (const auto& [key, value] : values) {
    if (stored(key) == value) continue;
    unsaved_.insert_or_assign(key, value);
    rules_.erase(key);
    changed = true;
  }
  if (!changed) return false;
  ++writes_;
  if (h_) flush(false);
  return true;
}

}  // namespace eng
