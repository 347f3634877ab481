/*
 * Simulates an ad network as a small state machine driven by tick(). A load puts a slot in Loading
 * with a due time, a later tick turns it into Loaded or Failed, and showing a loaded full-screen
 * ad makes it Shown and sets the cover. While a cover is up no other full-screen ad can start;
 * close() lifts it. Time is the value of the last tick, shared by load delays and close delays.
 */
#include "platform/ads/house_ads.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace eng {

namespace {

// An empty string is refused explicitly, since all_of is true for one. The cast matters because
// isdigit is undefined for negative char values.
bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

const char* stateName(HouseAds::State s) {
  switch (s) {
    case HouseAds::State::Empty: return "empty";
    case HouseAds::State::Loading: return "loading";
    case HouseAds::State::Loaded: return "loaded";
    case HouseAds::State::Failed: return "failed";
    case HouseAds::State::Shown: break;
  }
  return "shown";
}

}  // namespace

bool isWellFormedUnitId(std::string_view id) {
  constexpr std::string_view kHead = "ca-app-pub-";
  // The exact length, 11 + 16 + 1 + 10 = 38, is checked first, so the fixed offsets below stay in
  // bounds.
  if (id.size() != kHead.size() + 16 + 1 + 10 || id.substr(0, kHead.size()) != kHead) return false;
  const std::string_view rest = id.substr(kHead.size());
  return digits(rest.substr(0, 16)) && rest[16] == '/' && digits(rest.substr(17));
}

bool isWellFormedGameId(std::string_view id) { return id.size() == 7 && digits(id); }

// Pictures that do not load are left out of the lists, so the rotation in finishLoad() never lands
// on an empty one.
HouseInventory HouseInventory::fromResources() {
  HouseInventory inv;
  for (const char* name : {"adBannerArcade", "adBannerFire", "adBannerBest"})
    if (Texture t = Resources::loadTexture(name)) inv.banners.push_back(t);
  for (const char* name : {"adInterArcade", "adInterFire", "adInterBest"})
    if (Texture t = Resources::loadTexture(name)) inv.interstitials.push_back(t);
  inv.videoCard = Resources::loadTexture("adVideoCard");
  inv.closeButton = Resources::loadTexture("adClose");
  inv.backdrop = Resources::loadTexture("adBackdrop");
  return inv;
}

HouseAds::HouseAds(HouseAdsConfig config, HouseInventory inventory, Recorder record, Logger log)
    : config_(config), inventory_(std::move(inventory)), record_(std::move(record)), log_(std::move(log)) {
  // A pool of at most one card lets the video share finishLoad() with the other kinds; without a
  // card the pool is empty and video loads fail as "no inventory".
  if (inventory_.videoCard) videoPool_.push_back(inventory_.videoCard);
  banners_.reserve(8);
  interstitials_.reserve(64);
}

void HouseAds::record(std::string_view object, std::string_view detail) const {
  if (record_) record_(object, detail);
}

// A handle the service never gave out is the caller's bug, not a failed load.
HouseAds::Slot& HouseAds::banner(Ads::BannerView b) { return const_cast<Slot&>(std::as_const(*this).banner(b)); }
const HouseAds::Slot& HouseAds::banner(Ads::BannerView b) const {
  // Ids are the slot's index plus one, so 0, the "none" handle, is rejected here too.
  if (b.id < 1 || b.id > int(banners_.size())) throw std::invalid_argument("ads: no banner view " + std::to_string(b.id));
  return banners_[size_t(b.id - 1)];
}
HouseAds::Slot& HouseAds::interstitial(Ads::InterstitialAd a) {
  // The const overload does the range check once for both; casting const away is valid because
  // this object is not const here.
  return const_cast<Slot&>(std::as_const(*this).interstitial(a));
}
const HouseAds::Slot& HouseAds::interstitial(Ads::InterstitialAd a) const {
  if (a.id < 1 || a.id > int(interstitials_.size()))
    throw std::invalid_argument("ads: no interstitial " + std::to_string(a.id));
  return interstitials_[size_t(a.id - 1)];
}

// ---- banners ----

Ads::BannerView HouseAds::createBannerView(std::string_view unitId, Ads::AdSize size, Ads::AdPosition position) {
  Slot s;
  s.unit = std::string(unitId);
  s.wellFormed = isWellFormedUnitId(unitId);
  s.size = size;
  s.position = position;
  banners_.push_back(std::move(s));
  // The id is the size after the push: the first banner is 1, at index 0. Slots must not be erased
  // or reordered, or handles already given out would point at other ads.
  const int id = int(banners_.size());
  record(bannerName(id), "createBannerView " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                             (position == Ads::AdPosition::Top ? " top" : " bottom"));
  return {id};
}

Ads::AdRequest HouseAds::buildRequest() {
  record("request", "build");
  return {};
}

void HouseAds::loadBanner(Ads::BannerView b) {
  Slot& s = banner(b);
  record(bannerName(b.id), "load");
  // The shown flag is left alone, so reloading a visible banner takes it off the screen while it
  // is Loading and brings it back once filled.
  startLoad(s, bannerName(b.id));
}

void HouseAds::showBanner(Ads::BannerView b) {
  // Only the wish is noted, so show may come before the load has filled; the banner appears when
  // both hold.
  banner(b).shown = true;
  record(bannerName(b.id), "show");
}

void HouseAds::hideBanner(Ads::BannerView b) {
  banner(b).shown = false;
  record(bannerName(b.id), "hide");
}

// ---- interstitials ----

Ads::InterstitialAd HouseAds::createInterstitial(std::string_view unitId) {
  Slot s;
  s.unit = std::string(unitId);
  s.wellFormed = isWellFormedUnitId(unitId);
  interstitials_.push_back(std::move(s));
  const int id = int(interstitials_.size());
  record(interstitialName(id), "createInterstitial");
  return {id};
}

void HouseAds::loadInterstitial(Ads::InterstitialAd a) {
  Slot& s = interstitial(a);
  record(interstitialName(a.id), "load");
  startLoad(s, interstitialName(a.id));
}

bool HouseAds::isLoaded(Ads::InterstitialAd a) {
  const bool loaded = interstitial(a).state == State::Loaded;
  record(interstitialName(a.id), loaded ? "isLoaded true" : "isLoaded false");
  return loaded;
}

void HouseAds::showInterstitial(Ads::InterstitialAd a) {
  Slot& s = interstitial(a);
  // A refused show leaves the ad's state unchanged, so an ad blocked by another cover stays Loaded
  // and can be shown later.
  if (s.state != State::Loaded || covering()) {
    record(interstitialName(a.id), std::string("show ignored: ") + (covering() ? "another ad is up" : stateName(s.state)));
    return;
  }
  // The slot is used up by showing and is not reset on close; the caller has to load it again
  // before the next show.
  s.state = State::Shown;
  cover_ = Cover::Interstitial;
  coverId_ = a.id;
  coverSince_ = now_;
  record(interstitialName(a.id), "show " + s.creative.name());
}

// ---- video ----

void HouseAds::initializeVideoAds(std::string_view gameId, bool testMode) {
  record("video", std::string("initialize") + (testMode ? " test mode" : ""));
  if (videoStarted_) return;
  // Set before the identifier is checked, so a malformed first call also counts as the one start
  // and a later call changes nothing.
  videoStarted_ = true;
  video_.unit = std::string(gameId);
  video_.wellFormed = isWellFormedGameId(gameId);
  if (!video_.wellFormed) {
    // The identifier itself stays out of the log.
    if (log_) log_("ads: the video-ad game identifier is not 7 digits; video ads stay off");
    video_.state = State::Failed;
    return;
  }
  startLoad(video_, "video");
}

bool HouseAds::isVideoAdReady(std::string_view placement) {
  // A loaded video still reports not ready while any ad covers the screen, matching the test in
  // showVideoAd().
  const bool ready = video_.state == State::Loaded && !covering();
  record("video", std::string("isReady ") + (placement.empty() ? "default" : std::string(placement)) +
                      (ready ? " true" : " false"));
  return ready;
}

void HouseAds::showVideoAd(std::string_view placement) {
  const std::string where = placement.empty() ? "default" : std::string(placement);
  if (video_.state != State::Loaded || covering()) {
    record("video", "show " + where + " ignored: not ready");
    return;
  }
  video_.state = State::Shown;
  cover_ = Cover::Video;
  coverSince_ = now_;
  record("video", "show " + where);
}

// ---- loading ----

void HouseAds::startLoad(Slot& s, const std::string& name) {
  // A malformed identifier fails at once, without waiting for a tick. The log gets the slot's
  // name, not the identifier.
  if (!s.wellFormed) {
    s.state = State::Failed;
    if (log_) log_("ads: " + name + " has a malformed unit identifier; its load fails");
    record(name, "failed: malformed identifier");
    return;
  }
  s.state = State::Loading;
  // Counted from the last tick: with now_ at 10.0 and a delay of 1.0 the load is due at 11.0.
  // Loading again while one is pending moves the due time back.
  s.due = now_ + config_.fillDelay;
}

void HouseAds::finishLoad(Slot& s, const std::string& name, const std::vector<Texture>& pool, int& next) {
  // The empty pool must be caught before the modulo below, which would divide by zero.
  if (!config_.fill || pool.empty()) {
    s.state = State::Failed;
    record(name, config_.fill ? "failed: no inventory" : "failed: no fill");
    return;
  }
  // Each kind passes its own counter, so its pictures take turns: with three, successive fills use
  // 0, 1, 2, 0. Failed loads do not advance it.
  s.creative = pool[size_t(next++) % pool.size()];
  s.state = State::Loaded;
  record(name, "filled " + s.creative.name());
}

void HouseAds::tick(double now) {
  now_ = now;
  // The small tolerance keeps rounding in the summed times from delaying a fill by a frame. Only
  // Loading slots qualify, so each load finishes once.
  auto due = [&](const Slot& s) { return s.state == State::Loading && s.due <= now + 1e-9; };
  for (size_t i = 0; i < banners_.size(); ++i)
    if (due(banners_[i])) finishLoad(banners_[i], bannerName(int(i + 1)), inventory_.banners, nextBanner_);
  for (size_t i = 0; i < interstitials_.size(); ++i)
    if (due(interstitials_[i]))
      finishLoad(interstitials_[i], interstitialName(int(i + 1)), inventory_.interstitials, nextInterstitial_);
  if (due(video_)) finishLoad(video_, "video", videoPool_, nextVideo_);
}

// ---- the covering screen ----

bool HouseAds::closeShown() const {
  if (cover_ == Cover::None) return false;
  const double wait = cover_ == Cover::Video ? config_.videoLength : config_.closeDelay;
  // An interstitial shown at 20.0 may be closed from 22.0 with the default delay, a video from
  // 25.0.
  return now_ + 1e-9 >= coverSince_ + wait;
}

// Needs a cover to be up, since anything but an interstitial is treated as the video. The cover
// and its id are cleared last because the record above still reads them.
void HouseAds::close() {
  if (cover_ == Cover::Interstitial) {
    record(interstitialName(coverId_), "closed");
  } else {
    record("video", "closed");
    // The service fetches the next video by itself.
    video_.state = State::Empty;
    // The new load takes the usual fill delay, so no video is ready straight after one closes.
    startLoad(video_, "video");
  }
  cover_ = Cover::None;
  coverId_ = 0;
}

// These queries go through the checked lookups, so an unknown handle throws here as well.
HouseAds::State HouseAds::bannerState(Ads::BannerView b) const { return banner(b).state; }
bool HouseAds::bannerVisible(Ads::BannerView b) const { return onScreen(banner(b)); }
HouseAds::State HouseAds::interstitialState(Ads::InterstitialAd a) const { return interstitial(a).state; }
const std::string& HouseAds::unitOf(Ads::BannerView b) const { return banner(b).unit; }
const std::string& HouseAds::unitOf(Ads::InterstitialAd a) const { return interstitial(a).unit; }

}  // namespace eng
