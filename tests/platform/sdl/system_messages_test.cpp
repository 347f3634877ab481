// ALSA's complaints reach the game's log, each line once however often ALSA repeats it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

#include "platform/sdl/system_messages.h"

namespace {

TEST(AlsaMessages, EachLineReachesTheLogOnceHoweverOftenAlsaSaysIt) {
  void* lib = dlopen("libasound.so.2", RTLD_LAZY);
  if (!lib) GTEST_SKIP() << "no ALSA library on this machine";
  // What ALSA itself calls with each complaint: the handler it was given last.
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto* handler = static_cast<Handler*>(dlsym(lib, "snd_lib_error"));
  ASSERT_NE(handler, nullptr);
  std::vector<std::string> log;
  eng::routeAlsaMessages([&log](const std::string& l) { log.push_back(l); });
  // As SDL's thread that watches for sound cards has ALSA probe them every five seconds.
  for (int probe = 0; probe < 3; ++probe) {
    (*handler)("confmisc.c", 855, "parse_card", -19, "cannot find card '%d'", 97);
    (*handler)("conf.c", 5180, "snd_func_refer", -19, "function %s returned error: %s", "snd_func_card_inum",
               "No such device");
  }
  (*handler)("confmisc.c", 855, "parse_card", -19, "cannot find card '%d'", 98);
  eng::routeAlsaMessages(nullptr);
  (*handler)("confmisc.c", 855, "parse_card", -19, "cannot find card '%d'", 99);  // no log to go to
  dlclose(lib);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "audio: ALSA: cannot find card '97' (confmisc.c:855)",
                     "audio: ALSA: function snd_func_card_inum returned error: No such device (conf.c:5180)",
                     "audio: ALSA: cannot find card '98' (confmisc.c:855)"}));
}

}  // namespace
