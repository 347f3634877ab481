/*
 * Checks how SDL events become the input frame a game reads, and how the settings that name its
 * keys are parsed. The fixture owns a window and an SdlInput; push turns an Ev into a queued SDL
 * event, poll collects the queue into the shared frame_, and play walks a list of steps, comparing
 * the touches after each poll. Because touches and the frame live on between polls, the steps of a
 * story depend on their order. The last tests drive TouchTracker directly, without SDL, to check
 * its limits and event times.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/touch_tracker.h"
#include "platform/core/errors.h"
#include "platform/sdl/input_settings.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

using namespace eng;
constexpr int kW = 320, kH = 200;

// One pushed event: a finger (normalised position), the mouse (window pixels) or a key.
struct Ev {
  // The tables below fill these members by position, so changing their order changes what the
  // tests send. An entry that needs only mouseWhich still has to spell out finger, device and key
  // before it.
  Uint32 type;
  float x = 0, y = 0;
  SDL_FingerID finger = 1;
  SDL_TouchID device = 5;
  SDL_Keycode key = SDLK_UNKNOWN;
  Uint32 mouseWhich = 0;
};

// A failed fatal check returns only from the function it stands in, so after a failure here the
// calling test carries on without the event.
void push(const Ev& ev) {
  SDL_Event e;
  // SDL_Event is a union; clearing it first leaves the fields that a case does not set at zero
  // instead of stack leftovers.
  SDL_zero(e);
  e.type = ev.type;
  switch (ev.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      e.tfinger.touchId = ev.device;
      e.tfinger.fingerId = ev.finger;
      e.tfinger.x = ev.x;
      e.tfinger.y = ev.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.button.which = ev.mouseWhich;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(ev.x);
      e.button.y = int(ev.y);
      break;
    case SDL_MOUSEMOTION:
      e.motion.which = ev.mouseWhich;
      e.motion.x = int(ev.x);
      e.motion.y = int(ev.y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.key.keysym.sym = ev.key;
      break;
    default:
      break;
  }
  // SDL_PushEvent answers 1 only when the event was queued: 0 means a filter dropped it, a
  // negative value means an error.
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

struct Expect {
  // The id the frame reports, not SDL's finger id: fingers 11 and 12 come out as 0 and 1.
  int id;
  TouchPhase phase;
  Vec2 pos;
};

// The events pushed before one poll, and the touches that poll must report.
struct FrameStep {
  std::vector<Ev> events;
  std::vector<Expect> touches;
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    window_ = std::make_unique<SdlWindow>(WindowConfig{"test", kW, kH, false, false, true});
    input_ = std::make_unique<SdlInput>(*window_, InputSettings::load(InputSettings::defaultPath()));
    poll();  // whatever the window itself reported
  }

  // The reference is to the fixture's one frame_, which the next poll writes over.
  InputFrame& poll(const std::vector<Ev>& events = {}) {
    for (const Ev& e : events) push(e);
    input_->poll(frame_, 0);
    return frame_;
  }

  void expectTouches(const std::vector<Expect>& want, const std::string& when) {
    // The size check has to be fatal, because the loop indexes frame_.touches by the length of
    // want. Touches are compared place by place, so their order counts too.
    ASSERT_EQ(frame_.touches.size(), want.size()) << when;
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(frame_.touches[i].fingerId, want[i].id) << when;
      EXPECT_EQ(frame_.touches[i].phase, want[i].phase) << when;
      EXPECT_FLOAT_EQ(frame_.touches[i].position.x, want[i].pos.x) << when;
      EXPECT_FLOAT_EQ(frame_.touches[i].position.y, want[i].pos.y) << when;
    }
  }

  void play(const std::string& name, const std::vector<FrameStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
      poll(steps[i].events);
      expectTouches(steps[i].touches, name + ", frame " + std::to_string(i));
    }
  }

  // Members are destroyed in reverse order, so input_, which was built on *window_, goes before
  // the window does.
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<SdlInput> input_;
  InputFrame frame_;
};

using P = TouchPhase;

// SDL's y runs down from the top, the frame's runs up from the bottom: a finger at (0.25, 0.25) is
// at x = 0.25 * 320 = 80 and y = (1 - 0.25) * 200 = 150. A touch shows one phase per poll, so
// events that arrive together are spread over the following polls: a down, a move and a lift at
// once give Began at the down's point, Moved at the lift's point, then Ended.
TEST_F(InputTest, FingersGetOnePhasePerFrameAndBottomLeftPixels) {
  struct Story {
    const char* name;
    std::vector<FrameStep> frames;
  };
  // In the two-finger story an id is free again once its touch has ended: finger 13 takes 0 after
  // finger 11 is gone, yet it is listed behind the older touch with id 1. The list follows
  // arrival, not id.
  const Story stories[] = {
      {"press, hold, drag, lift",
       {{{{SDL_FINGERDOWN, 0.25f, 0.25f}}, {{0, P::Began, {80, 150}}}},
        {{}, {{0, P::Stationary, {80, 150}}}},
        {{{SDL_FINGERMOTION, 0.5f, 0.5f}}, {{0, P::Moved, {160, 100}}}},
        {{{SDL_FINGERUP, 0.5f, 0.5f}}, {{0, P::Ended, {160, 100}}}},
        {{}, {}}}},
      {"a tap within one frame ends the frame after",
       {{{{SDL_FINGERDOWN, 0.5f, 0.0f}, {SDL_FINGERUP, 0.5f, 0.0f}}, {{0, P::Began, {160, 200}}}},
        {{}, {{0, P::Ended, {160, 200}}}},
        {{}, {}}}},
      {"a flick within one frame: its move is reported before it ends",
       {{{{SDL_FINGERDOWN, 0.5f, 0.5f}, {SDL_FINGERMOTION, 0.5f, 0.25f}, {SDL_FINGERUP, 0.5f, 0.0f}},
         {{0, P::Began, {160, 100}}}},
        {{}, {{0, P::Moved, {160, 200}}}},
        {{}, {{0, P::Ended, {160, 200}}}},
        {{}, {}}}},
      {"a lift that moved since the last frame: moved, then ended",
       {{{{SDL_FINGERDOWN, 0.5f, 0.5f}}, {{0, P::Began, {160, 100}}}},
        {{{SDL_FINGERMOTION, 0.5f, 0.25f}, {SDL_FINGERUP, 0.5f, 0.0f}}, {{0, P::Moved, {160, 200}}}},
        {{}, {{0, P::Ended, {160, 200}}}}}},
      {"two fingers get their own ids; motion of one leaves the other stationary",
       {{{{SDL_FINGERDOWN, 0.1f, 0.1f, 11}, {SDL_FINGERDOWN, 0.9f, 0.9f, 12}},
         {{0, P::Began, {32, 180}}, {1, P::Began, {288, 20}}}},
        {{{SDL_FINGERMOTION, 0.2f, 0.1f, 12}}, {{0, P::Stationary, {32, 180}}, {1, P::Moved, {64, 180}}}},
        {{{SDL_FINGERUP, 0.1f, 0.1f, 11}}, {{0, P::Ended, {32, 180}}, {1, P::Stationary, {64, 180}}}},
        {{{SDL_FINGERDOWN, 0.5f, 0.5f, 13}}, {{1, P::Stationary, {64, 180}}, {0, P::Began, {160, 100}}}}}},
      {"the mouse's own finger events are not read twice",
       {{{{SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID}}, {}}}},
  };
  for (const Story& s : stories) {
    // A fresh input per story, so finger numbering starts over.
    input_ = std::make_unique<SdlInput>(*window_, InputSettings{});
    play(s.name, s.frames);
  }
}

TEST_F(InputTest, TheLeftMouseButtonIsOneMoreTouch) {
  // Mouse positions are already pixels, so only y is turned over: 200 - 50 = 150. The button is
  // released where the last motion left it, so Ended comes at once with no Moved before it.
  const std::vector<FrameStep> frames = {
      {{{SDL_MOUSEBUTTONDOWN, 32, 50}}, {{SdlInput::kMouseFingerId, P::Began, {32, 150}}}},
      {{{SDL_MOUSEMOTION, 64, 60}}, {{SdlInput::kMouseFingerId, P::Moved, {64, 140}}}},
      {{{SDL_MOUSEBUTTONUP, 64, 60}}, {{SdlInput::kMouseFingerId, P::Ended, {64, 140}}}},
      {{}, {}},
      // Mouse events that SDL made up from a finger are ignored.
      {{{SDL_MOUSEBUTTONDOWN, 10, 10, 1, 5, SDLK_UNKNOWN, SDL_TOUCH_MOUSEID}}, {}},
  };
  play("mouse", frames);
}

// mouseDown and mouseUp hold just for the poll that saw the change, while mouseHeld lasts from
// press to release.
TEST_F(InputTest, MouseFieldsFollowTheButton) {
  poll({{SDL_MOUSEBUTTONDOWN, 32, 50}});
  EXPECT_TRUE(frame_.mouseDown[0]);
  EXPECT_TRUE(frame_.mouseHeld[0]);
  EXPECT_FALSE(frame_.mouseUp[0]);
  EXPECT_EQ(frame_.mousePosition, Vec2(32, 150));
  // The top row, y = 0, maps to the full height of 200 and not to 199.
  poll({{SDL_MOUSEMOTION, 40, 0}});
  EXPECT_FALSE(frame_.mouseDown[0]);
  EXPECT_TRUE(frame_.mouseHeld[0]);
  EXPECT_EQ(frame_.mousePosition, Vec2(40, 200));
  poll({{SDL_MOUSEBUTTONUP, 40, 0}});
  EXPECT_TRUE(frame_.mouseUp[0]);
  EXPECT_FALSE(frame_.mouseHeld[0]);
}

TEST_F(InputTest, KeysDriveNamedButtonsBackAndQuit) {
  auto has = [](const std::vector<std::string>& v, const char* s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  // These keys work because SetUp loaded the default settings file. Both presses fall in one poll,
  // and both names must be reported by it.
  poll({{SDL_KEYDOWN, 0, 0, 1, 5, SDLK_1}, {SDL_KEYDOWN, 0, 0, 1, 5, SDLK_KP_3}});
  EXPECT_TRUE(has(frame_.buttonsDown, "Player1"));
  EXPECT_TRUE(has(frame_.buttonsDown, "Player3"));
  EXPECT_TRUE(has(frame_.buttonsHeld, "Player1"));
  EXPECT_FALSE(frame_.backDown);

  poll({{SDL_KEYUP, 0, 0, 1, 5, SDLK_1}});
  EXPECT_TRUE(frame_.buttonsDown.empty());
  EXPECT_TRUE(has(frame_.buttonsUp, "Player1"));
  // The keypad 3 has not been released, so Player3 is still held although buttonsDown no longer
  // lists it.
  EXPECT_EQ(frame_.buttonsHeld, std::vector<std::string>{"Player3"});

  poll({{SDL_KEYDOWN, 0, 0, 1, 5, SDLK_ESCAPE}});
  EXPECT_TRUE(frame_.backDown);
  // Escape has had no key-up yet, so this empty poll shows that backDown marks the press and not
  // the hold.
  poll();
  EXPECT_FALSE(frame_.backDown);
  EXPECT_FALSE(frame_.quit);

  EXPECT_EQ(frame_.screenWidth, kW);
  EXPECT_EQ(frame_.screenHeight, kH);
}

TEST_F(InputTest, ClosingTheWindowOrQuittingSetsQuit) {
  const struct {
    const char* what;
    Uint32 type;
    Uint8 windowEvent;
  } cases[] = {{"quit", SDL_QUIT, 0}, {"window closed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE}};
  for (const auto& c : cases) {
    input_ = std::make_unique<SdlInput>(*window_, InputSettings{});
    // quit is not cleared by a later poll, so without this reset the second case would pass on the
    // flag left by the first.
    frame_ = {};
    SDL_Event e;
    SDL_zero(e);
    e.type = c.type;
    // A quit event is complete with its type alone; a window event also has to say which kind it
    // is.
    if (c.type == SDL_WINDOWEVENT) e.window.event = c.windowEvent;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    poll();
    EXPECT_TRUE(frame_.quit) << c.what;
    poll();
    EXPECT_TRUE(frame_.quit) << c.what << ": stays set";
  }
}

TEST(InputSettingsTest, TheShippedFileBindsFivePlayersAndTheBackKey) {
  const InputSettings s = InputSettings::load(InputSettings::defaultPath());
  ASSERT_EQ(s.buttons.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(s.buttons[std::size_t(i)].name, "Player" + std::to_string(i + 1));
    EXPECT_EQ(s.buttons[std::size_t(i)].keys.front(), std::to_string(i + 1));
  }
  EXPECT_EQ(s.back, (std::vector<std::string>{"Escape", "AC Back"}));
  EXPECT_EQ(s.fullscreen, std::vector<std::string>{"F11"});
}

TEST(InputSettingsTest, BadFilesAreRejectedWithTheirName) {
  // Each text goes wrong at a different point: no JSON, a list at the top, buttons as a list, keys
  // as a bare string, a number for a key, and an empty key name.
  const char* bad[] = {
      "not json",
      R"(["a list"])",
      R"({"buttons": ["Player1"]})",
      R"({"buttons": {"Player1": "1"}})",
      R"({"buttons": {"Player1": [1]}})",
      R"({"back": [""]})",
  };
  for (const char* text : bad) {
    try {
      InputSettings::parse(text, "input.json");
      // This failure is not fatal, so the remaining texts are still tried.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("input.json"), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(InputSettings::load("/no/such/input.json"), DataError);
}

TEST_F(InputTest, AnUnknownKeyNameIsADataError) {
  InputSettings s;
  // Built by hand, so no parser sees the name; it is the SdlInput constructor that must refuse it
  // and quote it in the error.
  s.buttons.push_back({"Player1", {"NoSuchKey"}});
  try {
    SdlInput in(*window_, s);
    FAIL() << "accepted an unknown key";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchKey"), std::string::npos);
  }
}

}  // namespace

// A flood of contacts from the device keeps as many as a screen can have; a contact that
// found no place has no moves or lift either.
TEST(TouchTracker, AFloodOfContactsKeepsAsManyAsAScreenHas) {
  eng::TouchTracker t;
  for (int k = 0; k < 100000; ++k) t.down(k, eng::Vec2(1.f, 1.f));
  std::vector<eng::Touch> out;
  t.emit(out);
  EXPECT_EQ(out.size(), eng::kMostTouches);
  // Contact 70000 came when the places were full, so its lift must change nothing. Contact 3 has a
  // place, and its lift accounts for the single report that is not Stationary; the touch is still
  // listed, so the count stays at the limit.
  t.up(70000, eng::Vec2(2.f, 2.f));
  t.up(3, eng::Vec2(2.f, 2.f));
  out.clear();
  t.emit(out);
  ASSERT_EQ(out.size(), eng::kMostTouches);
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const eng::Touch& x) { return x.phase != eng::TouchPhase::Stationary; }), 1);
  EXPECT_FALSE(t.active(70000));
}

// A slow frame gathers a finger's moves: its Moved keeps each of them with its own time,
// oldest first, the last slot taking the latest once they overflow; the down and the lift
// keep theirs, a flick's lift too when it comes a frame after its move.
TEST(TouchTracker, EachReportKeepsItsEventsTimesAndAMovedItsMoves) {
  eng::TouchTracker t;
  std::vector<eng::Touch> out;
  t.down(1, {0.f, 0.f}, -1, 2.0);
  // Four moves more than there are slots; the lift then adds a fifth event too many.
  const int moves = int(eng::kMostSamples) + 4;
  for (int k = 1; k <= moves; ++k) t.move(1, {0.f, float(10 * k)}, 2.0 + k / 100.0);
  // The moves are already in, yet the first report is Began with the down's own point and time;
  // they wait for the next one.
  t.emit(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].phase, eng::TouchPhase::Began);
  EXPECT_EQ(out[0].time, 2.0);
  EXPECT_EQ(out[0].position, eng::Vec2(0.f, 0.f));
  out.clear();
  t.up(1, {5.f, float(10 * moves)}, 2.5);
  t.emit(out);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].phase, eng::TouchPhase::Moved);
  const auto m = out[0].moves();
  ASSERT_EQ(m.size(), eng::kMostSamples);
  // With N slots, moves 1 to N-1 keep their places, while moves N to N+4 and then the lift each
  // replace the last slot. That slot is therefore checked apart from the loop.
  for (size_t k = 0; k + 1 < m.size(); ++k) {
    // Exact comparison works because both sides compute the same double expression, 2.0 plus a
    // whole number over 100.0.
    EXPECT_EQ(m[k].time, 2.0 + double(k + 1) / 100.0);
    EXPECT_EQ(m[k].position, eng::Vec2(0.f, float(10 * (k + 1))));
  }
  EXPECT_EQ(m.back().time, 2.5);  // the lift's point is the last of the path
  EXPECT_EQ(out[0].position, eng::Vec2(5.f, float(10 * moves)));
  out.clear();
  t.emit(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].phase, eng::TouchPhase::Ended);
  // The lift is reported one emit late but keeps the time it happened.
  EXPECT_EQ(out[0].time, 2.5);
}
