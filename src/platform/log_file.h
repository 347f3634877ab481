#pragma once
// Where the debug log goes: standard error or a file, one flushed line at a time.
#include <cstdio>
#include <string>
#include <string_view>

namespace eng {

class LogSink {
 public:
  // Empty path: standard error. Throws std::runtime_error if the file cannot be opened.
  explicit LogSink(const std::string& path);
  ~LogSink();
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;
  void line(std::string_view text);

 private:
  std::FILE* f_;
  bool own_;
};

}  // namespace eng
