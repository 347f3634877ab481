/*
 * Writes log lines to standard error or to a file it opens and closes itself; opening truncates an
 * earlier log.
 */
#include "platform/core/log_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace eng {

LogFile::LogFile(const std::string& path, bool echo) : f_(stderr), own_(false), echo_(echo) {
  if (path.empty()) return;
  f_ = std::fopen(path.c_str(), "w");
  if (!f_) throw std::runtime_error("cannot write the log file " + path + ": " + std::strerror(errno));
  own_ = true;
}

LogFile::~LogFile() {
  if (own_) std::fclose(f_);
}

void LogFile::line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), f_);
  std::fputc('\n', f_);
  std::fflush(f_);
  // Without a file f_ is already stderr, and echoing would print the line twice.
  if (echo_ && own_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
}

}  // namespace eng
