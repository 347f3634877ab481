#pragma once
// How a write meets what the file already holds. A plain write replaces the value; a best
// score only rises; a set of bits (the spots scored from) only gains bits. The rule is
// applied inside the file's own write (one SQL statement), so a value another copy of the
// game saved meanwhile is kept where the rule says so.
#include <optional>
#include <string>

namespace eng {

struct PrefValue {
  bool isInt;
  std::string text;
  int number;
  bool operator==(const PrefValue&) const = default;
};

enum class WriteRule { Replace, Raise, AddBits };

// The upsert of (key, is_int, text, number) as ?1..?4 for each rule.
const char* upsertSql(WriteRule rule);

// What the file holds after writing `mine` by `rule` over `file` (nothing: a new key).
PrefValue applied(WriteRule rule, const std::optional<PrefValue>& file, const PrefValue& mine);

// Two writes of one key, neither in the file yet, as the one write that leaves the same
// value: `now` is what the key reads as with the earlier one applied.
struct PendingWrite {
  PrefValue value;
  WriteRule rule;
};
PendingWrite folded(const PendingWrite& earlier, const PendingWrite& next, const std::optional<PrefValue>& now);

}  // namespace eng
