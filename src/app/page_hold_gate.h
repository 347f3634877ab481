#pragma once
// The host's hold on the game as one of the loop's frame gates: while the browser's page
// is hidden or shows its portrait card (eng::host::holdsGame), the game stands still as
// under a covering ad, and the input is the gate's (it drops it). The page draws the card
// itself; a desktop host never holds.
namespace eng {
class Engine;
}

namespace app {

void installPageHold(eng::Engine& engine);

}  // namespace app
