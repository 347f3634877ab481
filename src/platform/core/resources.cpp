/*
 * Turns asset names into textures, clips and file paths, and works out which folders hold the
 * game's data. The first lookup reads catalog.json from the built folder into a table that lasts
 * as long as the process; textures, clips and the two scene field readers are answered from that
 * table, without opening a picture or a sound. The folders come from the installed data or the
 * build tree, and two environment variables can replace either path. Because the table is made
 * once, changing the built path after the first lookup has no effect on which names are known.
 */
#include "platform/core/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/errors.h"
#include "platform/core/json_read.h"
#include "platform/core/field_codec.h"

namespace eng {

namespace {
// Tests the preferred file by opening it. The other path is returned unchecked, so a name with
// neither file still yields a path and the failure shows when the caller opens it.
std::string firstOf(const std::string& dir, std::string_view name, const char* preferred, const char* otherwise) {
  std::string path = dir + "/" + std::string(name) + preferred;
  if (std::ifstream(path, std::ios::binary).good()) return path;
  return dir + "/" + std::string(name) + otherwise;
}
}  // namespace

std::string imageFile(const std::string& dir, std::string_view name) { return firstOf(dir, name, ".jpg", ".png"); }
std::string soundFile(const std::string& dir, std::string_view name) { return firstOf(dir, name, ".ogg", ".wav"); }

namespace {
// Textures map to width and height, sounds to their length in seconds. The std::less<> comparator
// lets a string_view be looked up without building a string.
struct Catalog {
  std::map<std::string, std::pair<int, int>, std::less<>> textures;
  std::map<std::string, float, std::less<>> sounds;
};

// An entry's whole number, 0 when it has none that fits.
int whole(const nlohmann::json& entry, const char* key) {
  // Indexing a const json object by an absent key is undefined in nlohmann, so contains has to be
  // asked first.
  return entry.is_object() && entry.contains(key) ? intOf(entry[key]).value_or(0) : 0;
}

// The static is filled by the first caller. A failed read is kept as well: the table stays empty
// and later lookups do not try the file again.
const Catalog& catalog() {
  static const Catalog c = [] {
    Catalog cat;
    // The build writes this file; one that cannot be used (gone, a folder, a FIFO, huge)
    // leaves the sizes unknown, as a missing one always did.
    std::string text;
    try {
      text = readDataFile(AssetPaths::defaults().built + "/catalog.json");
    } catch (const DataError&) {
      return cat;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends at the next check.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return cat;
    if (j.contains("textures") && j["textures"].is_object())
      for (auto& [name, t] : j["textures"].items()) cat.textures[name] = {whole(t, "width"), whole(t, "height")};
    // A sound without a usable length is kept with 0 seconds, because loadClip only needs its name
    // to be present.
    if (j.contains("sounds") && j["sounds"].is_object())
      for (auto& [name, s] : j["sounds"].items())
        cat.sounds[name] = s.is_object() && s.contains("seconds") ? floatOf(s["seconds"]).value_or(0.f) : 0.f;
    return cat;
  }();
  return c;
}
}  // namespace

int Texture::width() const {
  if (!valid_) throw MissingReferenceError("The texture is missing");
  return w_;
}

int Texture::height() const {
  if (!valid_) throw MissingReferenceError("The texture is missing");
  return h_;
}

namespace Resources {
// A listed texture whose size could not be read is still valid, with 0 for that side; only an
// unlisted name gives the empty one.
Texture loadTexture(std::string_view name) {
  const auto& t = catalog().textures;
  auto it = t.find(name);
  return it == t.end() ? Texture() : Texture(std::string(name), it->second.first, it->second.second);
}

std::vector<std::string> textureNames() {
  std::vector<std::string> names;
  for (const auto& [name, size] : catalog().textures) names.push_back(name);
  return names;
}

AudioClip loadClip(std::string_view name) {
  const auto& s = catalog().sounds;
  return s.count(name) ? AudioClip(std::string(name)) : AudioClip();
}
}  // namespace Resources

namespace {
// An installed game keeps its data in <prefix>/share/basketball, found from the
// program's own place (<prefix>/bin), so the prefix can move; a build tree has none.
const AssetPaths* installedPaths() {
  // Looked up once per process. The scene list serves as the sign that the data is there, and the
  // error_code overload makes an unreadable path count as absent rather than throw.
  static const std::optional<AssetPaths> paths = []() -> std::optional<AssetPaths> {
    std::error_code ec;
    const std::string place = AssetPaths::installedPlace();
    if (place.empty()) return std::nullopt;
    const std::filesystem::path data = place;
    if (!std::filesystem::is_regular_file(data / "assets/scenes/scenes.json", ec)) return std::nullopt;
    return AssetPaths{(data / "assets").lexically_normal().string(), (data / "built").lexically_normal().string()};
  }();
  return paths ? &*paths : nullptr;
}
}  // namespace

// Relies on Linux's /proc link to the running program. Where that cannot be read, defaults() falls
// back to the build tree.
std::string AssetPaths::installedPlace() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return (exe.parent_path() / BB_INSTALL_DATA).lexically_normal().string();
}

AssetPaths AssetPaths::defaults() {
  // BB_ASSETS / BB_BUILT_ASSETS point a game at other data, installed or not.
  const char* src = std::getenv("BB_ASSETS");
  const char* built = std::getenv("BB_BUILT_ASSETS");
  const AssetPaths* installed = installedPaths();
  AssetPaths p = installed ? *installed : AssetPaths{BB_SOURCE_ASSETS, BB_BUILD_ASSETS};
  // A variable that is set but empty counts as unset, and each one replaces its own path without
  // touching the other.
  if (src && *src) p.source = src;
  if (built && *built) p.built = built;
  return p;
}

// The name is checked against the catalog while the scene loads, so a misspelled one stops the
// load here instead of failing at its first use.
void FieldCodec<Texture>::read(const nlohmann::json& j, Texture& v, LoadContext&) {
  if (!j.is_string()) badValue("a texture name", j);
  v = Resources::loadTexture(j.get<std::string>());
  if (!v.valid()) throw DataError("unknown texture '" + j.get<std::string>() + "'");
}

void FieldCodec<AudioClip>::read(const nlohmann::json& j, AudioClip& v, LoadContext&) {
  if (!j.is_string()) badValue("a sound clip name", j);
  v = Resources::loadClip(j.get<std::string>());
  if (!v.valid()) throw DataError("unknown sound clip '" + j.get<std::string>() + "'");
}

}  // namespace eng
