// The preferences store's open path on whatever bytes the file holds: a bad file is moved
// aside, a good one read and written; nothing else may happen.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/prefs/store.h"

namespace {
std::string gDir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where there is a tmpfs: every write here is synced, and a disk makes that slow.
  std::string tmpl = (std::filesystem::path(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path()) / "bb-fuzz-prefs-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  gDir = tmpl;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = gDir + "/prefs.sqlite";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  {
    auto store = eng::PrefsStore::open(path, nullptr);
    (void)store->getInt("PlayBestScore");
    (void)store->all();
    store->setInt("PlayBestScore", 7);
    if (store->getInt("PlayBestScore") != 7) std::abort();
  }
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(gDir, ec)) std::filesystem::remove(e.path(), ec);
  return 0;
}
