// The court's sweep: every cell of swipe direction (every 2.5 degrees, all round) x hold
// after the drag (every 0.05 s up to 1.6 s, past the full bar) from every spot, and what
// each throw does at the ring. A cell's throw is the one the power bar makes of that
// gesture (its power band by the hold, its sideways band by the direction, from the same
// gesture table); each distinct throw is played once on a fresh timed court with the real
// physics, and its outcome counts for every cell that makes it.
//
//   court_sweep [--spot K] [--raw] [--launch] [--court FILE] [-j N]
//
// Prints, per spot, the outcome of each power band x sideways band with the number of
// cells that make it, then the spot's summary: baskets (swish, in off the rim, banked in
// off the board), misses, and the share of misses that touched the rim or the board.
// --raw adds where each throw came down through the ring's height, from the ring's centre.
// --launch adds each throw's release point and launch velocity in the world (what
// bench/court_search.py runs backwards from the ring to place a spot).
// --court plays a trial court instead of the timed one: FILE is a scene file in the form of
// the turn-taking courts' (it includes "court.json" and overrides materials, positions and
// fields), so a script can try layouts without a rebuild. -j sweeps N spots at once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/house_ads_gate.h"
#include "app/game.h"
#include "match/score.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "platform/physics/physics.h"
#include "shared/shot_events.h"
#include "shared/gesture.h"
#include "shooting/new_ball.h"

namespace {

constexpr float kDt = 1.f / 60.f;
constexpr float kBarSpeed = 130.f, kFullPower = 194.f;
constexpr float kAngleStep = 2.5f, kHoldStep = 0.05f, kLongestHold = 1.6f;

// What a throw did: 'S' swish, 'r' in off the rim, 'b' banked in off the board, 'o' off
// the rim and out, 'B' off the board and out (no rim), '.' touched neither.
struct Outcome {
  char mark = '.';
  eng::Vec3 passed{0.f};  // where it came down through the ring's height, from the ring's centre
  bool crossed = false;
  eng::Vec3 from{0.f}, launch{0.f};  // release point and launch velocity, in the world
  eng::Vec3 ring{0.f};                // the ring's centre
};

bool scored(char m) { return m == 'S' || m == 'r' || m == 'b'; }
bool touchedRing(char m) { return m == 'r' || m == 'b' || m == 'o' || m == 'B'; }

struct Watch : shot::Listener {
  bool rim = false, board = false, in = false;
  void touched(const shot::Touch& e) override {
    rim = rim || e.surface == shot::Surface::Rim;
    board = board || e.surface == shot::Surface::Board;
  }
  void basket(const shot::Basket&) override { in = true; }
};

// The data folder the throws load: the game's own, or a copy of it whose timed court is the
// trial file (every other file a link to the original).
eng::AssetPaths gAssets = eng::AssetPaths::defaults();

void useTrialCourt(const std::string& file) {
  namespace fs = std::filesystem;
  const fs::path real = gAssets.source;
  const fs::path dir = fs::temp_directory_path() / ("court_sweep." + std::to_string(getpid()) + ".assets");
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  for (const auto& entry : fs::directory_iterator(real))
    if (entry.path().filename() != "scenes") fs::create_symlink(fs::absolute(entry.path()), dir / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(real / "scenes"))
    fs::create_symlink(fs::absolute(entry.path()), dir / "scenes" / entry.path().filename());
  fs::remove(dir / "scenes" / "play_mode.json");
  fs::copy_file(file, dir / "scenes" / "play_mode.json");
  gAssets.source = dir.string();
}

// Each process keeps its throws' preferences in a store of its own, removed when it is done.
std::string prefsPath() {
  return (std::filesystem::temp_directory_path() / ("court_sweep." + std::to_string(getpid()) + ".sqlite")).string();
}

void removePrefs() {
  for (const char* end : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(prefsPath() + end);
}

Outcome throwOnce(int k, float power, float swipe) {
  eng::EngineConfig cfg;
  cfg.firstScene = "PlayMode";
  cfg.assets = gAssets;
  cfg.dt = kDt;
  cfg.logPath = "/dev/null";
  cfg.prefsPath = prefsPath();
  eng::Engine e(cfg, std::make_unique<eng::ScriptInput>(eng::parseInputScript("")),
                std::make_unique<eng::NullAudio>());
  app::installHouseAds(e);
  e.start();
  e.run(1);
  NewBall* launcher = nullptr;
  for (const auto& o : e.objects())
    if (auto* n = o->getComponent<NewBall>()) launcher = n;
  if (!launcher) return {};
  for (int i = 0; i < 500 && launcher->shootBall != k; ++i) launcher->UpdatePlayerPos();
  eng::ObjRef slots[] = {launcher->ball1, launcher->ball2, launcher->ball3, launcher->ball4, launcher->ball5};
  eng::GameObject* ball = slots[k - 1].tryGet();
  if (!ball) return {};
  // Every draw readied a ball; only the thrower's may stay.
  for (const auto& o : e.objects())
    if (o.get() != ball && o->getComponent<eng::Rigidbody>()) e.destroy(*o);
  eng::Vec3 ring{0.f};
  for (const auto& o : e.objects())
    if (o->name() == "Hoop") ring = o->transform().position();
  Watch w;
  NewBall::speedFactor = power;
  NewBall::swipeFactore = swipe;
  Outcome out;
  out.ring = ring;
  out.from = ball->transform().position();
  launcher->shoot(k);
  if (auto* body = ball->getComponent<eng::Rigidbody>()) out.launch = body->velocity();
  eng::ObjRef ref = ball->ref();
  float lastY = ball->transform().position().y;
  for (int f = 0; f < int(4.f / kDt) && ref; ++f) {
    e.run(1);
    if (!ref) break;
    const eng::Vec3 p = ref->transform().position();
    if (!out.crossed && lastY >= ring.y && p.y < ring.y) {
      out.crossed = true;
      out.passed = p - ring;
    }
    lastY = p.y;
    if (p.y < 0.5f) break;  // down at the floor: nothing comes back up to the ring
  }
  if (w.in)
    out.mark = w.rim ? 'r' : w.board ? 'b' : 'S';
  else
    out.mark = w.rim ? 'o' : w.board ? 'B' : '.';
  return out;
}

// The power bar's bands for a gesture: the power after `hold` seconds of growth, the bend
// of a swipe `degrees` left of straight up (as gesture::kPowerBands and kSidewaysBands
// give them, the values between bands keeping the band below, as a rising power does).
float powerBand(float hold) {
  const float p = std::min(kFullPower, float(std::lround(hold / kDt)) * kDt * kBarSpeed);
  float band = gesture::kPowerBands.front().speedFactor;
  for (const gesture::PowerBand& b : gesture::kPowerBands)
    if (p > b.lo) band = b.speedFactor;
  return band;
}

float sidewaysBand(float degrees) {
  const float a = degrees * 3.14159265f / 180.f;
  const eng::Vec2 v(-std::sin(a), std::cos(a));
  if (!(std::abs(v.x) > std::abs(v.y))) return 0.f;
  const float toDown = std::min(75.f, std::acos(std::clamp(-v.y / glm::length(v), -1.f, 1.f)) * 180.f / 3.14159265f);
  const gesture::SidewaysBand* b = gesture::bandAt(gesture::kSidewaysBands, toDown);
  if (!b) return 0.f;
  return v.x > 0.f ? -b->bend : b->bend;  // rightward bends to -x
}

struct SpotReport {
  std::string text;
  int miss = 0, touch = 0;
};

std::string format(const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// One spot's table: every power band x sideways band thrown once.
SpotReport sweepSpot(int k, const std::map<std::pair<float, float>, int>& cells, bool raw, bool launch) {
  const float powers[] = {-0.9f, 0.f, 0.75f, 1.5f};
  const float bends[] = {1.2f, 0.8f, 0.f, -0.8f, -1.2f};  // left to right on screen
  SpotReport r;
  r.text = format("\nspot %d          left 1.2  left 0.8  straight  right 0.8 right 1.2\n", k);
  int baskets[3] = {0, 0, 0};
  for (float power : powers) {
    r.text += format("  power %5.2f  ", double(power));
    std::string rawLine, launchLines;
    for (float bend : bends) {
      const int n = cells.at({power, bend});
      const Outcome o = throwOnce(k, power, bend);
      r.text += format("  %c %5d", o.mark, n);
      if (scored(o.mark)) {
        baskets[o.mark == 'S' ? 0 : o.mark == 'r' ? 1 : 2] += n;
      } else {
        r.miss += n;
        if (touchedRing(o.mark)) r.touch += n;
      }
      launchLines += format("      launch %+.2f %+.2f from %.4f %.4f %.4f velocity %.4f %.4f %.4f ring %.4f %.4f %.4f\n",
                            double(power), double(bend), double(o.from.x), double(o.from.y), double(o.from.z),
                            double(o.launch.x), double(o.launch.y), double(o.launch.z), double(o.ring.x),
                            double(o.ring.y), double(o.ring.z));
      rawLine += o.crossed ? format(" (%+.2f %+.2f)", double(o.passed.x), double(o.passed.z)) : std::string(" (never)");
    }
    r.text += "\n";
    if (raw) r.text += "      passed x z:" + rawLine + "\n";
    if (launch) r.text += launchLines;
  }
  r.text += format("  baskets %d cells (swish %d, rim-in %d, bank %d); misses %d, of which %.1f%% touched rim or board\n",
                   baskets[0] + baskets[1] + baskets[2], baskets[0], baskets[1], baskets[2], r.miss,
                   r.miss ? 100.0 * r.touch / r.miss : 0.0);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  int only = 0, jobs = 1;
  bool raw = false, launch = false;
  std::string trial;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--spot") && i + 1 < argc) only = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--raw")) raw = true;
    else if (!std::strcmp(argv[i], "--launch")) launch = true;
    else if (!std::strcmp(argv[i], "--court") && i + 1 < argc) trial = argv[++i];
    else if (!std::strcmp(argv[i], "-j") && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: %s [--spot K] [--raw] [--launch] [--court FILE] [-j N]\n", argv[0]);
      return 2;
    }
  }
  if (!trial.empty()) {
    try {
      useTrialCourt(trial);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "court_sweep: %s\n", e.what());
      return 2;
    }
  }
  app::registerAllComponents();
  // Cells per (power, bend): the same for every spot.
  std::map<std::pair<float, float>, int> cells;
  int total = 0;
  for (float d = -180.f; d < 180.f - 1e-3f; d += kAngleStep)
    for (float h = 0.f; h < kLongestHold + 1e-3f; h += kHoldStep) {
      ++cells[{powerBand(h), sidewaysBand(d)}];
      ++total;
    }
  std::printf("%d cells a spot: direction every %.1f degrees x hold every %.2f s to %.1f s\n", total, kAngleStep,
              kHoldStep, kLongestHold);
  std::printf("marks: S swish, r in off the rim, b banked in, o off the rim and out, B off the board and out, . clean miss\n");
  std::vector<int> spots;
  for (int k = 1; k <= 5; ++k)
    if (!only || k == only) spots.push_back(k);
  // Each spot's sweep runs in a process of its own (the game's state is process-wide);
  // up to `jobs` at once, printed in spot order.
  std::vector<SpotReport> reports(spots.size());
  for (size_t first = 0; first < spots.size(); first += size_t(jobs)) {
    const size_t last = std::min(spots.size(), first + size_t(jobs));
    std::vector<std::pair<pid_t, int>> children;
    for (size_t i = first; i < last; ++i) {
      std::fflush(stdout);
      int fds[2];
      if (pipe(fds) != 0) return 1;
      const pid_t pid = fork();
      if (pid < 0) return 1;
      if (pid == 0) {
        close(fds[0]);
        const SpotReport r = sweepSpot(spots[i], cells, raw, launch);
        removePrefs();
        const std::string out = std::to_string(r.miss) + " " + std::to_string(r.touch) + "\n" + r.text;
        for (size_t done = 0; done < out.size();) {
          const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
          if (n <= 0) _exit(1);
          done += size_t(n);
        }
        _exit(0);
      }
      close(fds[1]);
      children.emplace_back(pid, fds[0]);
    }
    for (size_t i = first; i < last; ++i) {
      auto [pid, fd] = children[i - first];
      std::string got;
      char buf[4096];
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
      close(fd);
      int status = 0;
      waitpid(pid, &status, 0);
      std::istringstream in(got);
      SpotReport& r = reports[i];
      if (!(in >> r.miss >> r.touch) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "court_sweep: the sweep of spot %d failed\n", spots[i]);
        return 1;
      }
      in.ignore(1);
      r.text.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  int allMiss = 0, allTouch = 0;
  for (const SpotReport& r : reports) {
    std::fputs(r.text.c_str(), stdout);
    allMiss += r.miss;
    allTouch += r.touch;
  }
  if (!only) std::printf("\nall spots: %.1f%% of missing cells touched rim or board\n", allMiss ? 100.0 * allTouch / allMiss : 0.0);
  if (!trial.empty()) std::filesystem::remove_all(gAssets.source);
  return 0;
}
