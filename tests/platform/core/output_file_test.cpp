// A file written whole: two processes writing the same file at once each get theirs in
// place whole (the last one wins), neither fails, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/output_file.h"

namespace {

TEST(OutputFile, TwoProcessesWritingTheSameFileAtOnceEachWriteItWhole) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bb_output_file_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "kept.bin").string();
  constexpr int kWrites = 300;
  constexpr std::size_t kSize = 256 << 10;
  // Each writer its own bytes; its exit status is how many of its writes failed.
  pid_t writers[2] = {};
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      const std::string bytes(kSize, char('a' + w));
      int failed = 0;
      for (int i = 0; i < kWrites; ++i) failed += !eng::writeFileWhole(path, bytes).empty();
      _exit(failed > 255 ? 255 : failed);
    }
  }
  for (pid_t p : writers) {
    int status = 0;
    ASSERT_EQ(waitpid(p, &status, 0), p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "writes that failed in one writer";
  }
  std::ifstream in(path, std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(kept.size(), kSize);
  EXPECT_TRUE(kept == std::string(kSize, 'a') || kept == std::string(kSize, 'b')) << "a mix of the two";
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename(), "kept.bin") << "left behind";
  std::filesystem::remove_all(dir);
}

}  // namespace
