#pragma once
// The preferences store: text and integer values by key, kept between runs.
// A key never written reads as empty text or 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng::Prefs {
std::string getString(std::string_view key);
int getInt(std::string_view key);
void setString(std::string_view key, std::string_view value);
void setInt(std::string_view key, int value);
// Never lowers the stored value, not even below what another running copy saved.
void raiseInt(std::string_view key, int value);
// Adds bits to a stored integer and never takes one away, not even one another copy added.
void addBits(std::string_view key, int bits);
// Moves with every value this run sets: what was read may be kept while it stays.
std::uint64_t writes();
}  // namespace eng::Prefs
