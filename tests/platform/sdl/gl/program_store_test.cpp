// Programs kept as the GL's own binaries: the next window links them without compiling and
// draws the same; a kept file that is spoilt in any way, or is of other sources, is
// compiled again and put right; a folder that cannot be written costs only the binaries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/gl/api.h"
#include "platform/sdl/gl/buffers.h"
#include "platform/sdl/gl/program.h"
#include "platform/sdl/gl/program_store.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

using namespace eng;
constexpr int kW = 64, kH = 48;

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
out vec2 vAt;
void main() {
  vAt = aPos * 0.5 + 0.5;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";
// A picture that shows whether the program is the one compiled: a gradient each way and
// a uniform's colour, through a built-in function or two.
const char* kFragment = R"(
in vec2 vAt;
uniform vec3 uTint;
out vec4 fragColor;
void main() { fragColor = vec4(smoothstep(0.0, 1.0, vAt.x), sqrt(vAt.y), 0.0, 1.0) * 0.5 + vec4(uTint, 0.0) * 0.5; }
)";
const char* kOtherFragment = R"(
in vec2 vAt;
uniform vec3 uTint;
out vec4 fragColor;
void main() { fragColor = vec4(uTint, 1.0); }
)";

std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeAll(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
// The checksum the store puts after a binary (FNV-1a, 64 bits).
std::uint64_t fnv(const std::string& s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

class ProgramStore : public ::testing::Test {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    dir_ = bbtest::scratchDir("program_store");
    // Mesa hands out binaries only where it keeps a disk cache: one of this test's own,
    // for this test only (left set, the tests after it in the process get a twin).
    for (Env& e : env_) {
      const char* was = std::getenv(e.name);
      e.was = was ? std::optional<std::string>(was) : std::nullopt;
    }
    setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
    setenv("MESA_SHADER_CACHE_DIR", (dir_ / "mesa").c_str(), 1);
  }
  void TearDown() override {
    GlProgram::keepBinariesIn(nullptr);
    for (const Env& e : env_) {
      if (e.was) setenv(e.name, e.was->c_str(), 1);
      else unsetenv(e.name);
    }
    std::filesystem::remove_all(dir_);
  }
  struct Env {
    const char* name;
    std::optional<std::string> was;
  };
  Env env_[2] = {{"MESA_SHADER_CACHE_DISABLE", {}}, {"MESA_SHADER_CACHE_DIR", {}}};

  // A start: a window of its own and a store over the folder; `fragment` built and drawn
  // over the whole window. The picture, and whether the program came from a binary.
  struct Start {
    std::vector<unsigned char> rgba;
    bool fromBinary = false;
    int loaded = 0, kept = 0;
    std::string problem;
  };
  Start start(const char* fragment = kFragment, const std::string& folder = "") {
    WindowConfig wc;
    wc.width = kW;
    wc.height = kH;
    wc.offscreen = true;
    wc.vsync = false;
    SdlWindow window(wc);
    auto store = std::make_shared<GlProgramStore>(folder.empty() ? programs().string() : folder);
    GlProgram::keepBinariesIn(store);
    Start s;
    {
      GlProgram program;
      program.build(window.gles(), "tinted gradient", kVertex, fragment);
      s.fromBinary = program.fromBinary();
      GlVertexArray quad;
      const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
      quad.create({{0, 2, 0}}, 2 * sizeof(float), false);
      quad.upload(corners, sizeof corners);
      gl.Viewport(0, 0, kW, kH);
      gl.ClearColor(0, 0, 1, 1);
      gl.Clear(GL_COLOR_BUFFER_BIT);
      gl.UseProgram(program.id());
      gl.Uniform3f(program.uniform("uTint"), 0.8f, 0.2f, 0.6f);
      quad.bind();
      gl.DrawArrays(GL_TRIANGLES, 0, 6);
      s.rgba.resize(std::size_t(kW) * kH * 4);
      gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
      gl.ReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, s.rgba.data());
      EXPECT_EQ(gl.GetError(), GLenum(GL_NO_ERROR));
    }
    s.loaded = store->loaded();
    s.kept = store->kept();
    s.problem = store->problem();
    GlProgram::keepBinariesIn(nullptr);
    return s;
  }

  std::filesystem::path programs() const { return dir_ / "programs"; }
  std::filesystem::path kept() const { return programs() / "tinted-gradient.bin"; }

  std::filesystem::path dir_;
};

TEST_F(ProgramStore, TheNextStartLinksFromTheKeptBinaryAndDrawsTheSame) {
  const Start first = start();
  EXPECT_FALSE(first.fromBinary);
  EXPECT_EQ(first.kept, 1);
  ASSERT_TRUE(std::filesystem::exists(kept()));
  EXPECT_EQ(first.problem, "");

  const Start next = start();
  EXPECT_TRUE(next.fromBinary);
  EXPECT_EQ(next.loaded, 1);
  EXPECT_EQ(next.kept, 0);  // nothing compiled, nothing written
  EXPECT_EQ(next.rgba, first.rgba);
  // Not a blank picture: the gradient runs across the window.
  EXPECT_NE(first.rgba[0], first.rgba[(kW - 1) * 4]);
}

// Every way a kept file can be wrong: the program is compiled from its sources, draws as
// compiled, and the file is put right for the start after.
TEST_F(ProgramStore, ASpoiltOrStaleFileIsCompiledAgainAndPutRight) {
  const Start compiled = start();
  ASSERT_EQ(compiled.kept, 1);
  const std::string good = readAll(kept());
  // Layout: 8 bytes of name, the key (8), the format (4), the length (4), the binary, its checksum (8).
  ASSERT_GT(good.size(), 32u);
  const std::size_t binaryAt = 24, binaryEnd = good.size() - 8;
  // The binary changed with a checksum to match: only the GL can refuse it.
  std::string refused = good;
  for (std::size_t i = binaryAt; i < binaryEnd; i += 7) refused[i] = static_cast<char>(refused[i] ^ 0x5a);
  const std::uint64_t sum = fnv(refused.substr(binaryAt, binaryEnd - binaryAt));
  refused.replace(binaryEnd, 8, reinterpret_cast<const char*>(&sum), 8);
  std::string flipped = good;
  flipped[binaryAt + (binaryEnd - binaryAt) / 2] ^= 0x01;
  std::string huge = good;
  huge.replace(20, 4, "\xff\xff\xff\x7f", 4);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not ours", "a file of another kind altogether, longer than a header"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"one bit of the binary flipped", flipped},
      {"a length past the end", huge},
      {"refused by the GL", refused},
      {"with a byte more", good + "x"},
  };
  for (const Case& c : cases) {
    writeAll(kept(), c.bytes);
    const Start s = start();
    EXPECT_FALSE(s.fromBinary) << c.what;
    EXPECT_EQ(s.kept, 1) << c.what;
    EXPECT_EQ(s.rgba, compiled.rgba) << c.what;
    EXPECT_TRUE(start().fromBinary) << c.what << ": put right";
  }
  // Not a file to read at all: a pipe in its place (reading it would wait for a writer for
  // ever) and a file far past any program's size (read whole, it would take its size in
  // memory) are left unread.
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a vast file");
    std::filesystem::remove(kept());
    if (pipe) {
      ASSERT_EQ(mkfifo(kept().c_str(), 0600), 0);
    } else {
      writeAll(kept(), good);
      std::filesystem::resize_file(kept(), std::uintmax_t(1) << 30);  // sparse: no disk taken
    }
    const Start s = start();
    EXPECT_FALSE(s.fromBinary);
    EXPECT_EQ(s.kept, 1);
    EXPECT_EQ(s.rgba, compiled.rgba);
    EXPECT_TRUE(start().fromBinary) << "put right";
  }
  // A file of other sources under the same name (the game's shader changed) is no use.
  const Start other = start(kOtherFragment);
  EXPECT_FALSE(other.fromBinary);
  EXPECT_NE(other.rgba, compiled.rgba);
  EXPECT_TRUE(start(kOtherFragment).fromBinary);
  EXPECT_FALSE(start().fromBinary);
}

TEST_F(ProgramStore, AFolderThatCannotBeWrittenCostsOnlyTheBinaries) {
  writeAll(dir_ / "a file", "in the way");
  const std::string folder = (dir_ / "a file" / "programs").string();
  const Start first = start(kFragment, folder);
  EXPECT_FALSE(first.fromBinary);
  EXPECT_EQ(first.kept, 0);
  EXPECT_NE(first.problem, "");
  const Start next = start(kFragment, folder);
  EXPECT_FALSE(next.fromBinary);
  EXPECT_EQ(next.rgba, first.rgba);
}

}  // namespace
