#pragma once
// Writing a file a run was asked for (a state, a picture, figures): written whole under
// another name and then renamed, so a full disk or a failed write leaves neither an empty
// nor a half file where the reader looks, and the caller learns of it.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace eng {

// Empty when `bytes` are in `path`; else why not (and `path` is as it was).
inline std::string writeFileWhole(const std::string& path, std::string_view bytes) {
  // A name of this write's own: two games writing the same file at once (two starts both
  // keeping the GL's programs) would otherwise write into one temporary file, and the first
  // rename would put the other's half-written file in place and fail the other's rename.
  static std::atomic<unsigned> writes{0};
  const std::string temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(writes++) + ".partial";
  std::string why;
  {
    std::ofstream out(temp, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) why = std::strerror(errno);
  }
  std::error_code ec;
  if (why.empty()) {
    std::filesystem::rename(temp, path, ec);
    if (ec) why = ec.message();
  }
  if (!why.empty()) std::filesystem::remove(temp, ec);
  return why;
}

}  // namespace eng
