#include "platform/prefs/write_rule.h"

#include <algorithm>

namespace eng {
namespace {

// One table: the SQL that keeps each rule, and the same rule on values in memory. Over text
// (a key once written as text) a number simply replaces it.
struct RuleRow {
  WriteRule rule;
  const char* sql;
  int (*keep)(int file, int mine);
};

constexpr const char* kReplaceSql =
    "INSERT INTO prefs(key, is_int, text, number) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO "
    "UPDATE SET is_int = excluded.is_int, text = excluded.text, number = excluded.number";
constexpr RuleRow kRules[] = {
    {WriteRule::Replace, kReplaceSql, [](int, int mine) { return mine; }},
    {WriteRule::Raise,
     "INSERT INTO prefs(key, is_int, text, number) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO "
     "UPDATE SET is_int = 1, text = '', number = CASE WHEN is_int THEN max(number, excluded.number) "
     "ELSE excluded.number END",
     [](int file, int mine) { return std::max(file, mine); }},
    {WriteRule::AddBits,
     "INSERT INTO prefs(key, is_int, text, number) VALUES(?1, ?2, ?3, ?4) ON CONFLICT(key) DO "
     "UPDATE SET is_int = 1, text = '', number = CASE WHEN is_int THEN number | excluded.number "
     "ELSE excluded.number END",
     [](int file, int mine) { return file | mine; }},
};

const RuleRow& row(WriteRule rule) {
  for (const RuleRow& r : kRules)
    if (r.rule == rule) return r;
  return kRules[0];
}

}  // namespace

const char* upsertSql(WriteRule rule) { return row(rule).sql; }

PrefValue applied(WriteRule rule, const std::optional<PrefValue>& file, const PrefValue& mine) {
  if (rule == WriteRule::Replace || !file || !file->isInt) return mine;
  return PrefValue{true, "", row(rule).keep(file->number, mine.number)};
}

PendingWrite folded(const PendingWrite& earlier, const PendingWrite& next, const std::optional<PrefValue>& now) {
  if (next.rule == WriteRule::Replace) return next;
  // Over a plain write (or the same rule) the rule applies to the earlier value at once.
  if (earlier.rule == WriteRule::Replace || earlier.rule == next.rule)
    return {applied(next.rule, earlier.value, next.value), earlier.rule};
  // A best raised and then given bits, or the other way: only the value as it reads now
  // says what both leave.
  return {applied(next.rule, now, next.value), WriteRule::Replace};
}

}  // namespace eng
