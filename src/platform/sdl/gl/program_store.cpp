#include "platform/sdl/gl/program_store.h"

#include <SDL.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/output_file.h"

namespace eng {
namespace {

constexpr char kMagic[8] = {'B', 'B', 'G', 'L', 'P', 'R', 'G', '1'};
// A binary larger than this is no program of ours (the largest is a few tens of kB).
constexpr std::uint32_t kLargest = 8u << 20;
// What comes before the binary: the magic, the key, the format and the length.
constexpr std::size_t kHeader = sizeof kMagic + sizeof(std::uint64_t) + 2 * sizeof(std::uint32_t);

// FNV-1a, 64 bits: enough to tell files apart, not a guard against a forger (whoever can
// write the folder can write the game's own files too).
std::uint64_t fnv(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
std::uint64_t fnvText(const char* text, std::uint64_t h) {
  // The terminating zero too, so that "ab"+"c" and "a"+"bc" differ.
  return fnv(text, std::strlen(text) + 1, h);
}

template <typename T>
void put(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
bool take(const std::string& in, std::size_t& at, T& v) {
  if (in.size() - at < sizeof v) return false;
  std::memcpy(&v, in.data() + at, sizeof v);
  at += sizeof v;
  return true;
}

}  // namespace

std::uint64_t GlProgramStore::key(const std::string& vertex, const std::string& fragment) const {
  std::uint64_t h = fnv(kMagic, sizeof kMagic);
  for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
    const auto* s = reinterpret_cast<const char*>(gl.GetString(e));
    h = fnvText(s ? s : "", h);
  }
  h = fnvText(vertex.c_str(), h);
  return fnvText(fragment.c_str(), h);
}

std::string GlProgramStore::file(const char* name) const {
  std::string base(name);
  for (char& c : base)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
  return (std::filesystem::path(folder_) / (base + ".bin")).string();
}

bool GlProgramStore::usable() {
  if (usable_ >= 0) return usable_ != 0;
  usable_ = 0;
#if !defined(__EMSCRIPTEN__)
  if (folder_.empty()) return false;
  GLint formats = 0;
  gl.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  while (gl.GetError() != GL_NO_ERROR) {
  }  // a GL without the query said so: nothing of it may reach the renderer's checks
  getBinary_ = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(SDL_GL_GetProcAddress("glGetProgramBinary"));
  putBinary_ = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(SDL_GL_GetProcAddress("glProgramBinary"));
  parameter_ = reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(SDL_GL_GetProcAddress("glProgramParameteri"));
  // Mesa reports none when told to keep no disk cache.
  usable_ = formats > 0 && getBinary_ && putBinary_ && parameter_;
#endif
  return usable_ != 0;
}

bool GlProgramStore::load(GLuint program, const char* name, std::uint64_t key) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!usable()) return false;
  // Only a plain file no larger than a program of ours is opened: a pipe put in its place
  // would hold the start for ever, and a vast file its memory.
  const std::string path = file(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kHeader + kLargest + sizeof(std::uint64_t)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t at = sizeof kMagic;
  std::uint64_t kept = 0, sum = 0;
  std::uint32_t format = 0, length = 0;
  if (bytes.size() < at || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
  if (!take(bytes, at, kept) || kept != key || !take(bytes, at, format) || !take(bytes, at, length)) return false;
  if (length == 0 || length > kLargest || bytes.size() - at != std::size_t(length) + sizeof sum) return false;
  const char* binary = bytes.data() + at;
  at += length;
  if (!take(bytes, at, sum) || sum != fnv(binary, length)) return false;
  putBinary_(program, format, binary, static_cast<GLsizei>(length));
  GLint linked = GL_FALSE;
  gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
  while (gl.GetError() != GL_NO_ERROR) {
  }  // a format it no longer takes is an error as well as a failed link
  if (linked) ++loaded_;
  return linked == GL_TRUE;
}

void GlProgramStore::willKeep(GLuint program) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (usable()) parameter_(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void GlProgramStore::keep(GLuint program, const char* name, std::uint64_t key) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++compiled_;
  if (!usable()) return;
  GLint length = 0;
  gl.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || std::uint32_t(length) > kLargest) return;  // nothing to keep: the next start compiles
  std::vector<char> binary(static_cast<std::size_t>(length));
  GLsizei got = 0;
  GLenum format = 0;
  getBinary_(program, length, &got, &format, binary.data());
  if (got <= 0) return;
  std::string bytes(kMagic, sizeof kMagic);
  put(bytes, key);
  put(bytes, std::uint32_t(format));
  put(bytes, std::uint32_t(got));
  bytes.append(binary.data(), static_cast<std::size_t>(got));
  put(bytes, fnv(binary.data(), static_cast<std::size_t>(got)));
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::string why = ec ? ec.message() : writeFileWhole(file(name), bytes);
  if (why.empty()) ++kept_;
  else if (problem_.empty()) problem_ = why;
}

int GlProgramStore::loaded() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return loaded_;
}
int GlProgramStore::compiled() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return compiled_;
}
int GlProgramStore::kept() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return kept_;
}
std::string GlProgramStore::problem() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return problem_;
}

}  // namespace eng
