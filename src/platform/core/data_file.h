#pragma once
// Reading a data file the game was pointed at (scenes, styles, input scripts): it must be
// a regular file of sensible size, so a FIFO, a folder or /dev/zero is an error, not a hang.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/errors.h"

namespace eng {

// Far above any file of ours.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// The bytes of the file; DataError "PATH: ..." when it cannot be used.
inline std::string readDataFile(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (st.type() == std::filesystem::file_type::not_found) throw DataError(path + ": cannot be read (no such file)");
  // Checked before opening: opening a FIFO would wait for a writer.
  using T = std::filesystem::file_type;
  if (st.type() == T::directory) throw DataError(path + ": cannot be read (not a regular file), it is a folder");
  if (st.type() == T::fifo) throw DataError(path + ": cannot be read (not a regular file), it is a FIFO");
  if (st.type() != T::regular) throw DataError(path + ": cannot be read (not a regular file)");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path + ": cannot be read (" + std::strerror(errno) + ")");
  std::string text;
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, size_t(in.gcount()));
    if (text.size() > kMaxDataFileBytes)
      throw DataError(path + ": larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB");
  }
  if (in.bad()) throw DataError(path + ": cannot be read");
  return text;
}

}  // namespace eng
