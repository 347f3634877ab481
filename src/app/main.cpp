/*
 * Parses the command line, then runs the game or exits.
 */
#include <cstdio>
#include <string>

#include "app/game.h"
#include "app/heap_policy.h"
#include "app/options.h"

int main(int argc, char** argv) {
  app::keepTheHeapSmall();
  std::string out, err;
  const app::ParseResult r = app::parseOptions(argc, argv, out, err);
  // Tests presence, not value: a code of 0 ends here too.
  if (r.exitCode) {
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return *r.exitCode;
  }
  return app::runGame(r.options);
}
