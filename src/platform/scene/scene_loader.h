#pragma once
// Scene and template files: JSON lists of objects with their components' field values.
// A scene may include another (a shared court) and override fields of its objects.
// Every problem is a DataError naming the file, the object and the field.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object_template.h"
#include "platform/scene/field_setting.h"
#include "platform/scene/object_desc.h"
#include "platform/physics/world.h"
#include "platform/core/resources.h"

namespace eng {

class GameObject;
class Loop;
namespace gui {
struct Style;
struct Skin;
}  // namespace gui

// What a file may name beyond its own objects and templates, looked up by the loader's
// owner: styles and skins of the style sheet, and build settings. A lookup that finds
// nothing gives nullptr (a setting throws DataError itself).
struct SceneLookups {
  std::function<const gui::Style*(const std::string&)> style;
  std::function<const gui::Skin*(const std::string&)> skin;
  std::function<const std::string&(const std::string&)> buildSetting;
};

struct SceneList {
  struct Entry {
    std::string name, file;
  };
  std::vector<Entry> entries;
  static SceneList load(const std::string& path);
  int indexOf(std::string_view name) const;
};

struct SceneData {
  std::string name, file;
  std::unordered_map<std::string, PhysicsMaterial> materials;
  std::vector<ObjectDesc> objects;  // parents come before their children
};

class SceneLoader {
 public:
  // `settings` go over the stored values of every component of their type; a setting
  // that names no type or field, or whose value does not parse, is a DataError.
  SceneLoader(Loop& loop, AssetPaths paths, SceneLookups lookups, const std::vector<FieldSetting>& settings = {});

  // Parsed once per run and kept. Parsing builds the scene once to check it: a caller
  // that builds it right away passes `built` and gets those objects when the file was
  // parsed just now (and nothing when it was kept from before).
  const SceneData& scene(const std::string& file, std::vector<std::shared_ptr<GameObject>>* built = nullptr);
  // Drops what was parsed of these scene files, also as included by others, and of these
  // templates: they are read again when next asked for (a tool that changes them between
  // loads).
  void forget(const std::vector<std::string>& sceneFiles, const std::vector<std::string>& templates) {
    for (const auto& f : sceneFiles) {
      std::erase_if(scenes_, [&](const auto& entry) { return entry.second.reads.count(f) > 0; });
      std::erase_if(included_, [&](const auto& entry) { return entry.second.reads.count(f) > 0; });
    }
    for (const auto& t : templates) templates_.erase(t);
  }
  Template objectTemplate(const std::string& name);

  // Creates the scene's objects with their field values, but runs no hook and does not
  // add them to the engine: a scene that fails halfway leaves the running one alone.
  std::vector<std::shared_ptr<GameObject>> build(const SceneData& scene);
  // A copy of a template: the root first, then its descendants.
  std::vector<std::shared_ptr<GameObject>> buildTemplate(const Template& t);

 private:
  static constexpr int kMaxDepth = 8;  // includes within includes
  struct IncludeBudget {
    static constexpr int kFiles = 64;
    static constexpr std::size_t kBytes = 32u << 20;
    int files = 0;
    std::size_t bytes = 0;
    int deepest = 0;
    std::vector<std::string> reads;  // every file read, in order
  };
  SceneData parseScene(const std::string& file, int depth, IncludeBudget& budget);
  std::string sceneFile(const std::string& file) const { return paths_.source + "/scenes/" + file; }

  Loop& loop_;
  AssetPaths paths_;
  SceneLookups lookups_;
  struct Parsed {
    SceneData data;
    std::set<std::string> reads;  // the file and its includes
  };
  std::map<std::string, Parsed> scenes_;
  // Included files as parsed with their own includes (the court under every match scene),
  // and what reading them again would add to the budget: a scene that names one gets the
  // same objects and the same errors as if the files were read anew.
  struct Included {
    SceneData data;
    int files;
    std::size_t bytes;
    int depth;  // how deep its includes nest below it
    std::set<std::string> reads;
  };
  std::map<std::string, Included> included_;
  std::map<std::string, std::shared_ptr<const ObjectDesc>> templates_;
  std::vector<ComponentDesc> settings_;  // one entry a setting
};

}  // namespace eng
