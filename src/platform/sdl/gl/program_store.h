#pragma once
// Linked programs kept as the driver's own binaries in a folder, one file a program, so
// that a start after the first links each from its binary instead of compiling its
// sources. Even with the driver's shader cache warm, the first compile of a process costs
// Mesa about 17 M instructions (it builds every GLSL built-in function); a start whose
// programs all come from binaries never compiles.
//
// A file holds a key made from the GL's vendor, renderer and version strings and the
// program's sources, then the binary and a checksum: a file of another driver or of older
// sources, or one cut short or garbled, is not handed to the GL, and a binary the GL
// refuses all the same is compiled from source as before. Not in a browser (WebGL keeps
// no binaries).
#include <cstdint>
#include <mutex>
#include <string>

#include "platform/sdl/gl/api.h"

namespace eng {

class GlProgramStore {
 public:
  // Nothing is read or written until the first use; the folder is made on the first keep.
  explicit GlProgramStore(std::string folder) : folder_(std::move(folder)) {}

  // The key of a program's sources (each as given to the GL, its version line in front)
  // under the current context's GL.
  std::uint64_t key(const std::string& vertex, const std::string& fragment) const;

  // Links `program` from the binary kept under `name` for `key`; false (and the program
  // untouched) where there is none, it is another's, or the GL refused it.
  bool load(GLuint program, const char* name, std::uint64_t key);
  // Before the link of a program that may be kept: asks the GL to keep its binary.
  void willKeep(GLuint program);
  // Keeps the binary of `program`, just linked from its sources. A GL that gives none, or
  // a folder that cannot be written, leaves things as they were: the next start compiles
  // again, and problem() says why the folder could not be written.
  void keep(GLuint program, const char* name, std::uint64_t key);

  // Of this run: programs linked from binaries, compiled, and their binaries written; and
  // the first reason a binary could not be written ("" while none).
  int loaded();
  int compiled();
  int kept();
  std::string problem();

  const std::string& folder() const { return folder_; }
  // The file of the program called `name` (letters and digits kept, the rest dashes).
  std::string file(const char* name) const;

 private:
  // Whether this context can hand out and take back binaries (asked once).
  bool usable();

  std::string folder_;
  std::mutex mutex_;  // the window's renderer and its twin keep programs from two threads
  int usable_ = -1;
  // The GL's binary calls, which GL 3.3 has only as an extension: looked up by name, used
  // only where the context reports a binary format.
  PFNGLGETPROGRAMBINARYPROC getBinary_ = nullptr;
  PFNGLPROGRAMBINARYPROC putBinary_ = nullptr;
  PFNGLPROGRAMPARAMETERIPROC parameter_ = nullptr;
  int loaded_ = 0, compiled_ = 0, kept_ = 0;
  std::string problem_;
};

}  // namespace eng
