#pragma once
// What the ad tests share: the real scenes through court::Court, the house ad service of
// the running engine, and taps given in virtual canvas units on a 1280 x 800 screen.
#include <string>
#include <string_view>

#include "ads/admob_banner.h"
#include "ads/ads_controller.h"
#include "ads/interstitial.h"
#include "platform/ads/house_ads.h"
#include "support/court.h"

namespace adstest {

inline eng::HouseAds& ads(court::Court& c) { return c.e().facility<eng::HouseAds>(); }

// Past the house service's fill delay, so what was requested so far has loaded.
inline void waitForFill(court::Court& c) { c.runUntil(double(c.e().unscaledTime()) + 1.25); }

inline void load(court::Court& c, const char* scene) {
  c.e().loadScene(scene);
  c.run(2);  // loaded at the end of the first frame, started in the second
}

inline int records(const court::Court& c, std::initializer_list<std::string_view> parts) {
  return int(c.records(parts).size());
}

// A press and release on a point of the virtual canvas (the screen is 1280 x 800).
inline void tap(court::Court& c, eng::Vec2 p) {
  const double t = c.e().unscaledTime();
  c.script(court::touchLine(t, 1, "began", {p.x, 800 - p.y}) + court::touchLine(t + c.dt, 1, "ended", {p.x, 800 - p.y}));
  c.run(3);
}

// A tap on the covering ad's close button (screen pixels, top-left origin, as shown).
inline bool tapClose(court::Court& c) {
  const auto box = ads(c).closeBox(1280, 800);
  if (!box) return false;
  tap(c, {box->x + box->width / 2, box->y + box->height / 2});
  return true;
}

}  // namespace adstest
