// The same scene, script, seed and options give the same debug log, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/probe.h"

namespace {

std::string playOnce(const std::string& dir, int run, const std::string& script, int seed) {
  const std::string log = dir + "/log" + std::to_string(run) + ".txt";
  const std::string cmd = std::string(BB_BINARY) + " --headless --scene PlayMode --frames 900 --seed " +
                          std::to_string(seed) + " --input " + script + " --prefs " + dir + "/p" +
                          std::to_string(run) + ".sqlite --log " + log + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return readFile(log);
}

}  // namespace

TEST(Determinism, SameScriptAndSeedGiveTheSameLog) {
  const std::string dir = makeTempDir();
  const std::string script = dir + "/in.txt";
  std::ofstream out(script);
  // Three swipes up with different holds, one every four seconds.
  for (int i = 0; i < 3; ++i) {
    const double t = 1.0 + 4.0 * i;
    out << t << " touch 1 began 640 200\n"
        << t + 0.05 << " touch 1 moved 640 240\n"
        << t + 0.10 << " touch 1 moved 640 300\n"
        << t + 0.4 + 0.4 * i << " touch 1 ended 640 320\n";
  }
  out.close();
  const std::string first = playOnce(dir, 1, script, 11);
  const std::string second = playOnce(dir, 2, script, 11);
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // Another seed draws other shooters: the log tells.
  const std::string other = playOnce(dir, 3, script, 12345);
  EXPECT_NE(first, other);
  std::filesystem::remove_all(dir);
}
