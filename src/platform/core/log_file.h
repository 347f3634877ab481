#pragma once
// Where the debug log goes: standard error or a file (and then, when asked, standard error
// too), one flushed line at a time.
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

class LogFile {
 public:
  // Empty path: standard error. Throws std::runtime_error if the file cannot be opened.
  explicit LogFile(const std::string& path, bool echo = false);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  void line(std::string_view text);

 private:
  std::FILE* f_;
  bool own_;
  bool echo_;  // a file's lines go to standard error too
};

}  // namespace eng
