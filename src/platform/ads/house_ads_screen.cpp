// What the house ads put on the screen, and the covering ad's close button.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/house_ads.h"

namespace eng {

namespace {

// Both are multiplied by the display density before use: at density 2 the box is 112 pixels wide
// and sits 24 pixels from the edges.
constexpr float kCloseSize = 56.f;   // points
constexpr float kCloseMargin = 12.f;

gui::DrawCmd textureCmd(const Texture& t, Rect r) {
  gui::DrawCmd c;
  c.kind = gui::DrawKind::Texture;
  c.virtualRect = r;
  c.screenRect = r;
  c.texture = t;
  return c;
}

// The picture as large as the screen allows, centred, keeping its shape.
Rect fitted(const Texture& t, int w, int h) {
  // The smaller ratio wins, so the whole picture stays visible. A 1000x500 picture on a 1080x1920
  // screen gives min(1.08, 3.84) = 1.08, hence 1080x540 with 690 pixels free above and below. The
  // texture must have a size, so overlay() tests the picture first.
  const float k = std::min(float(w) / float(t.width()), float(h) / float(t.height()));
  const float fw = float(t.width()) * k, fh = float(t.height()) * k;
  return {(float(w) - fw) * 0.5f, (float(h) - fh) * 0.5f, fw, fh};
}

}  // namespace

// Interstitial ids count from 1. Call this only while an ad is covering: an id of 0 would index
// far outside the list.
const Texture& HouseAds::coverPicture() const {
  return cover_ == Cover::Video ? video_.creative : interstitials_[size_t(coverId_ - 1)].creative;
}

// Input and drawing both take the box from here, so the button can be pressed exactly where it
// would be drawn. At width 1080 and density 2 its left edge is 1080 - 24 - 112 = 944.
std::optional<Rect> HouseAds::closeBox(int screenW, int /*screenH*/) const {
  if (!closeShown()) return std::nullopt;
  const float s = kCloseSize * config_.density, m = kCloseMargin * config_.density;
  return Rect{float(screenW) - m - s, m, s, s};
}

void HouseAds::coveredInput(const InputFrame& in) {
  const std::optional<Rect> box = closeBox(in.screenWidth, in.screenHeight);
  // Until the close button is due, the back key is ignored as well.
  if (!box) return;
  bool closeIt = in.backDown;
  for (const Touch& t : in.touches) {
    // Touches count from the bottom-left; the box from the top-left.
    const Vec2 p{t.position.x, float(in.screenHeight) - t.position.y};
    if (t.phase == TouchPhase::Ended && box->contains(p)) closeIt = true;
  }
  if (closeIt) close();
}

std::vector<std::pair<int, Rect>> HouseAds::bannerBoxes(int w, int h) const {
  const float d = config_.density;
  std::vector<std::pair<int, Rect>> boxes;
  for (const Slot& b : banners_) {
    if (!onScreen(b)) continue;
    const float bw = float(b.size.width) * d, bh = float(b.size.height) * d;
    const float y = b.position == Ads::AdPosition::Top ? 0.f : float(h) - bh;
    // The id comes from the slot's place in banners_, not in this list, so a hidden banner does
    // not shift the ids of those after it.
    boxes.emplace_back(int(&b - banners_.data()) + 1, Rect{(float(w) - bw) * 0.5f, y, bw, bh});
  }
  return boxes;
}

// A finger that begins on a banner belongs to it until it ends or is cancelled, and its touches
// are taken out of the frame wherever it moves. One that begins elsewhere passes through, even
// when it slides over a banner.
void HouseAds::bannerInput(InputFrame& in) {
  const auto boxes = bannerBoxes(in.screenWidth, in.screenHeight);
  // Positions count from the bottom-left; the boxes from the top-left.
  auto bannerAt = [&](Vec2 pos) {
    const Vec2 p{pos.x, float(in.screenHeight) - pos.y};
    for (const auto& [id, box] : boxes)
      if (box.contains(p)) return id;
    // Free to mean "no banner", since ids start at 1.
    return 0;
  };
  std::erase_if(in.touches, [&](const Touch& t) {
    auto mine = std::find(bannerFingers_.begin(), bannerFingers_.end(), t.fingerId);
    if (t.phase == TouchPhase::Began) {
      if (mine != bannerFingers_.end()) bannerFingers_.erase(mine);  // its end was lost
      if (!bannerAt(t.position)) return false;
      bannerFingers_.push_back(t.fingerId);
      return true;
    }
    if (mine == bannerFingers_.end()) return false;
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      bannerFingers_.erase(mine);
      // A finger lifted off the banners, or cancelled, is still swallowed but records no tap.
      if (const int id = bannerAt(t.position); id && t.phase == TouchPhase::Ended) record(bannerName(id), "tapped");
    }
    return true;
  });
  // The mouse is judged by its position in this frame alone, without the ownership fingers have.
  if (bannerAt(in.mousePosition)) in.mouseDown[0] = in.mouseUp[0] = in.mouseHeld[0] = false;
}

void HouseAds::prefetch(std::vector<std::string>& out) const {
  for (const Slot& b : banners_)
    if (onScreen(b)) out.push_back(b.creative.name());
  if (!covering()) return;
  for (const Texture* t : {&coverPicture(), &inventory_.closeButton, &inventory_.backdrop})
    if (*t) out.push_back(t->name());
}

void HouseAds::overlay(gui::DrawList& out, int w, int h) const {
  const float d = config_.density;
  for (const auto& [id, box] : bannerBoxes(w, h)) out.push_back(textureCmd(banners_[size_t(id - 1)].creative, box));
  if (!covering()) return;
  // The full-screen backdrop goes in before the picture and the close button, which belong over
  // it.
  if (inventory_.backdrop) out.push_back(textureCmd(inventory_.backdrop, {0, 0, float(w), float(h)}));
  const Texture& picture = coverPicture();
  if (picture) out.push_back(textureCmd(picture, fitted(picture, w, h)));
  if (cover_ == Cover::Video && !closeShown()) {
    gui::Style countdown;
    countdown.fontSize = roundToInt<int>(30 * d);
    // With 4.5 seconds to go this shows 5. The tiny subtraction keeps a rounding error just above
    // 4 from showing as 5, and the floor of 1 below avoids "0" while the button is still missing.
    const int left = toInt<int>(std::ceil(coverSince_ + config_.videoLength - now_ - 1e-9));
    const std::string text = "Ad ends in " + std::to_string(std::max(left, 1));
    gui::DrawCmd c;
    c.kind = gui::DrawKind::Label;
    c.screenRect = c.virtualRect = {kCloseMargin * d, kCloseMargin * d, 420 * d, 48 * d};
    c.style = &countdown;  // the list keeps its own copy
    c.text = text;
    out.push_back(std::move(c));
  }
  if (const std::optional<Rect> box = closeBox(w, h); box && inventory_.closeButton)
    out.push_back(textureCmd(inventory_.closeButton, *box));
}

}  // namespace eng
