#pragma once
// What the program that hosts the game's window does differently: a desktop process runs
// its own frame loop and keeps files on disk; a browser page calls each frame itself, keeps
// the preferences in its persistent storage and reads the game's state from the outside.
#include <functional>
#include <string>

namespace eng {
class HapticsDevice;
class PrefsStore;
}

namespace eng::host {

using Log = std::function<void(const std::string&)>;

// Before anything else: says on `log` what the host could not give (storage the browser
// refused, for one).
void start(const Log& log);

// Calls `frame` until it returns false, then `finish`. A desktop process loops here; in a
// browser the page calls `frame` once per display frame and this returns at once.
void run(std::function<bool()> frame, std::function<void()> finish);

// Whether the host calls each frame at the display's rate itself (a browser), so that the
// game adds no pacing of its own.
bool pacesFrames();

// Whether threads can be started (a browser page without shared memory has none: a
// std::async there blocks for good).
bool hasThreads();

// Whether only GLES 3.0 contexts exist here (WebGL 2 in a browser).
bool glesOnly();

// The preferences file has just changed: copy it to storage that outlives the page.
void prefsSaved();

// The game's preferences store, which other copies of the page (a second tab, the
// installed app's window) share through the host's storage: a browser folds it into the
// stored file after each save and takes in what another copy stored.
void sharePrefs(std::function<PrefsStore*()> store);

// Whether the host holds the game still for now (a browser's page that is hidden, or
// shows its portrait card): app/ installs a frame gate that asks this each frame.
bool holdsGame();

// The game's state as JSON, for a page or test that reads it from outside.
void exposeState(std::function<std::string()> state);

// What vibrates here: a controller's rumble on a desktop, the phone's motor in a browser.
HapticsDevice& haptics();

}  // namespace eng::host
