/*
 * Builds game objects from scene and template files in two stages. Parsing turns JSON into
 * ObjectDescs, merging includes and overrides and checking names, while field values stay JSON.
 * Building then makes the objects with their components, and reads the values only once all of
 * them exist, so that a field may refer to an object further down. A file's first load also builds
 * it once as a check, and the parsed form is kept for later builds. Fields that name templates
 * lead back into the loader, so building one scene can load and build templates on the way.
 */
#include "platform/scene/scene_loader.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/json_read.h"
#include "platform/core/registry.h"
#include "platform/physics/physics.h"

namespace eng {

using nlohmann::json;

namespace {

json readJson(const std::string& path) { return readJsonFile(path); }

Vec3 readVec3(const json& j, const std::string& where) {
  // A wrong shape leaves all three empty, and a number floatOf refuses leaves its own one empty,
  // so each failure ends in the one error below.
  std::optional<float> v[3];
  if (j.is_array() && j.size() == 3)
    for (size_t i = 0; i < 3; ++i) v[i] = floatOf(j[i]);
  if (!v[0] || !v[1] || !v[2]) throw DataError(where + ": expected [x, y, z] in the range of a float, got " + brief(j));
  return Vec3(*v[0], *v[1], *v[2]);
}

std::string objWhere(const std::string& file, const std::string& obj) { return file + ": object '" + obj + "'"; }

// Needs d.file and d.name set already, for its messages. Type and field names are checked here,
// but the values are not: they can only be read once the component exists.
void readComponents(const json& list, ObjectDesc& d) {
  const std::string where = objWhere(d.file, d.name);
  if (!list.is_array()) throw DataError(where + ": 'components' must be a list");
  for (const auto& c : list) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      throw DataError(where + ": every component needs a \"type\"");
    const std::string type = c["type"].get<std::string>();
    const TypeInfo* info = Registry::instance().find(type);
    if (!info) throw DataError(where + ": unknown component type '" + type + "'");
    ComponentDesc cd{info, json::object()};
    for (auto& [k, v] : c.items()) {
      // This key picks the component's type, so it is not looked up as a field.
      if (k == "type") continue;
      if (!info->field(k)) throw DataError(where + ", component " + type + ", field '" + k + "': no such field");
      cd.fields[k] = v;
    }
    d.components.push_back(std::move(cd));
  }
}

// Scene and template files share this reader. With nested set (templates) an object may hold
// "children" but no "parent"; without it (scenes) it is the other way round, and the key that does
// not belong is refused as an unknown field.
ObjectDesc readObject(const json& j, const std::string& file, bool nested) {
  ObjectDesc d;
  d.file = file;
  if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
    throw DataError(file + ": every object needs a \"name\"");
  // Read ahead of the loop, since the messages and readComponents need the name whatever the order
  // of the keys.
  d.name = j["name"].get<std::string>();
  const std::string where = objWhere(file, d.name);
  for (auto& [k, v] : j.items()) {
    const std::string fw = where + ", field '" + k + "'";
    if (k == "name") continue;
    else if (k == "tag") { if (!v.is_string()) throw DataError(fw + ": expected a text"); d.tag = v.get<std::string>(); }
    else if (k == "active") { if (!v.is_boolean()) throw DataError(fw + ": expected true or false"); d.active = v.get<bool>(); }
    else if (k == "parent" && !nested) { if (!v.is_string()) throw DataError(fw + ": expected an object path"); d.parent = v.get<std::string>(); }
    else if (k == "position") d.position = readVec3(v, fw);
    else if (k == "rotation") d.rotation = readVec3(v, fw);
    else if (k == "scale") d.scale = readVec3(v, fw);
    else if (k == "components") readComponents(v, d);
    else if (k == "children" && nested) {
      if (!v.is_array()) throw DataError(fw + ": expected a list");
      for (const auto& c : v) d.children.push_back(readObject(c, file, true));
    } else throw DataError(fw + ": no such field");
  }
  return d;
}

// Overrides: {"Path": {"position": [...], "active": false, "Type": {"field": value}}}
void applyOverride(ObjectDesc& d, const json& o, const std::string& file) {
  const std::string where = file + ": override of object '" + d.name + "'";
  if (!o.is_object()) throw DataError(where + ": expected an object");
  for (auto& [k, v] : o.items()) {
    const std::string fw = where + ", field '" + k + "'";
    if (k == "position") d.position = readVec3(v, fw);
    else if (k == "rotation") d.rotation = readVec3(v, fw);
    else if (k == "scale") d.scale = readVec3(v, fw);
    else if (k == "active") { if (!v.is_boolean()) throw DataError(fw + ": expected true or false"); d.active = v.get<bool>(); }
    else if (k == "tag") { if (!v.is_string()) throw DataError(fw + ": expected a text"); d.tag = v.get<std::string>(); }
    else {
      // Any other key is taken as the name of a component type the object already has; an override
      // cannot add a component. If the object has several of that type, the last one is changed.
      ComponentDesc* target = nullptr;
      for (auto& c : d.components)
        if (c.type->name == k) target = &c;
      if (!target) throw DataError(where + ": has no component " + k);
      if (!v.is_object()) throw DataError(where + ", component " + k + ": expected field values");
      for (auto& [f, val] : v.items()) {
        if (!target->type->field(f)) throw DataError(where + ", component " + k + ", field '" + f + "': no such field");
        // Replaces this one field or adds it; the component's other stored values stay as they
        // were.
        target->fields[f] = val;
      }
    }
  }
}

// The LoadContext of a single build: it knows just the objects added to it, so a reference cannot
// reach outside the scene or template being built. Templates, styles, skins and settings are
// passed on to the loader and its lookups.
class Resolver : public LoadContext {
 public:
  Resolver(SceneLoader& loader, const SceneLookups& lookups) : loader_(loader), lookups_(lookups) {}
  void add(const std::string& path, const std::shared_ptr<GameObject>& o) {
    byPath_[path] = o;
    byName_[o->name()].push_back(o);
  }
  // An exact path is tried first, then a name without a slash if one object alone has it. With
  // "A/Ball" and "B/Ball", "Ball" throws as not unique; with a root "Ball" and "A/Ball", it finds
  // the root, whose path is its name.
  ObjRef object(const std::string& path) override {
    if (auto it = byPath_.find(path); it != byPath_.end()) return ObjRef(it->second);
    if (path.find('/') == std::string::npos) {
      auto it = byName_.find(path);
      if (it != byName_.end() && it->second.size() == 1) return ObjRef(it->second.front());
      if (it != byName_.end()) throw DataError("the name '" + path + "' is not unique: use its path");
    }
    throw DataError("no object '" + path + "' in this file");
  }
  Template objectTemplate(const std::string& name) override { return loader_.objectTemplate(name); }
  const gui::Style& style(const std::string& name) override {
    const gui::Style* s = lookups_.style(name);
    if (!s) throw DataError("no style '" + name + "' in the style sheet");
    return *s;
  }
  const std::string& buildSetting(const std::string& name) override { return lookups_.buildSetting(name); }
  const gui::Skin& skin(const std::string& name) override {
    const gui::Skin* s = lookups_.skin(name);
    if (!s) throw DataError("no skin '" + name + "' in the style sheet");
    return *s;
  }

 private:
  SceneLoader& loader_;
  const SceneLookups& lookups_;
  std::map<std::string, std::shared_ptr<GameObject>> byPath_;
  std::map<std::string, std::vector<std::shared_ptr<GameObject>>> byName_;
};

// A component waiting for its field values. All three pointers are borrowed: the objects and their
// descriptions must stay in place until applyFields is done.
struct Pending {
  Component* component;
  const ComponentDesc* desc;
  const ObjectDesc* object;
};

std::shared_ptr<GameObject> makeObject(Loop& e, const ObjectDesc& d, std::vector<Pending>& pending) {
  auto o = std::make_shared<GameObject>(e, d.name);
  o->setTag(d.tag);
  o->transform().setLocalPosition(d.position);
  o->transform().setLocalRotation(quatFromEuler(d.rotation));
  o->transform().setLocalScale(d.scale);
  // Attached in file order but left with their defaults. The values wait in pending, because they
  // may name objects that are not made yet.
  for (const auto& c : d.components) pending.push_back({&o->attach(*c.type), &c, &d});
  return o;
}

void readField(const Pending& p, const std::string& k, const json& v, LoadContext& ctx) {
  try {
    // The field is there: its name was checked when the file, the override or the setting was
    // read. If the value names a template that fails to load, that error is wrapped again here, so
    // the message leads from this object down to the cause.
    p.desc->type->field(k)->read(*p.component, v, ctx);
  } catch (const std::exception& e) {
    // A reader's own DataError, or a JSON access it did not guard: both name the field.
    throw DataError(objWhere(p.object->file, p.object->name) + ", component " + p.desc->type->name + ", field '" + k +
                    "': " + e.what());
  }
}

// The stored values, then the run's settings over them.
void applyFields(std::vector<Pending>& pending, LoadContext& ctx, const std::vector<ComponentDesc>& settings) {
  for (const auto& p : pending) {
    for (auto& [k, v] : p.desc->fields.items()) readField(p, k, v, ctx);
    // Settings run in the order given, so the last one for a field wins, and they also reach
    // components whose file does not mention the field. The type must be the very same, not a base
    // of it.
    for (const ComponentDesc& s : settings)
      if (s.type == p.desc->type)
        for (auto& [k, v] : s.fields.items()) readField(p, k, v, ctx);
  }
}

void setActiveFlags(const std::vector<std::pair<std::shared_ptr<GameObject>, bool>>& flags) {
  // Hooks have not run yet, so the flag alone is set; the engine activates later.
  for (auto& [o, active] : flags)
    if (!active) o->setActiveFlag(false);
}

}  // namespace

// Keeps the file's order, which is what indexOf counts by. An empty list is an error, so a loaded
// list has at least one entry.
SceneList SceneList::load(const std::string& path) {
  const json j = readJson(path);
  SceneList l;
  if (!j.is_array()) throw DataError(path + ": expected a list of scenes");
  for (const auto& s : j) {
    if (!s.is_object() || !s.contains("name") || !s.contains("file") || !s["name"].is_string() || !s["file"].is_string())
      throw DataError(path + ": every scene needs a \"name\" and a \"file\"");
    l.entries.push_back({s["name"].get<std::string>(), s["file"].get<std::string>()});
  }
  if (l.entries.empty()) throw DataError(path + ": the scene list is empty");
  return l;
}

// The first entry of that name, or -1 if there is none.
int SceneList::indexOf(std::string_view name) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return int(i);
  return -1;
}

// Parses one file and, through itself, its includes: depth is 0 for the scene and one more for
// each level. Included content comes first, then the file's own materials and objects, then its
// overrides, so these can change anything included. Files that include each other in a ring end in
// the depth error, since a file is kept in included_ only once it is fully parsed.
SceneData SceneLoader::parseScene(const std::string& file, int depth, IncludeBudget& budget) {
  const std::string path = sceneFile(file);
  if (depth > kMaxDepth) throw DataError(path + ": includes nest too deeply");
  // Every include is read again where it is named, so a few small files that name each
  // other many times would multiply: the whole scene has one budget of files and bytes.
  if (++budget.files > IncludeBudget::kFiles)
    throw DataError(path + ": the scene reads more than " + std::to_string(IncludeBudget::kFiles) + " files with its includes");
  // The scene itself (depth 0) is not looked up here: scene() keeps those, along with the files
  // they read.
  if (depth > 0)
    if (const auto it = included_.find(file); it != included_.end()) {
      // Only where reading the files again would fit: otherwise that reading names the
      // file that goes over.
      const Included& c = it->second;
      // This file is already counted, hence the - 1. With 10 files counted and a kept entry of 3,
      // the total is 9 + 3 = 12, and the next line adds the 2 that are still to be counted.
      if (depth + c.depth <= kMaxDepth && budget.files - 1 + c.files <= IncludeBudget::kFiles &&
          budget.bytes + c.bytes <= IncludeBudget::kBytes) {
        budget.files += c.files - 1;
        budget.bytes += c.bytes;
        budget.deepest = std::max(budget.deepest, depth + c.depth);
        budget.reads.insert(budget.reads.end(), c.reads.begin(), c.reads.end());
        return c.data;
      }
    }
  // The budget as it stood before this file, so that the differences at the end are the cost of
  // this file with its includes.
  const int filesBefore = budget.files - 1;
  const std::size_t bytesBefore = budget.bytes, readsBefore = budget.reads.size();
  const int deepestBefore = budget.deepest;
  // Started afresh, so that it measures this file's own includes and not a deeper branch read
  // earlier; the older value is merged back at the end.
  budget.deepest = depth;
  budget.reads.push_back(file);
  const std::string text = readDataFile(path);
  budget.bytes += text.size();
  if (budget.bytes > IncludeBudget::kBytes)
    throw DataError(path + ": the scene reads more than " + std::to_string(IncludeBudget::kBytes >> 20) + " MB with its includes");
  const json j = parseJson(text, path);
  if (!j.is_object()) throw DataError(path + ": expected an object with \"objects\"");
  SceneData d;
  d.file = path;
  // Checked here because value() below throws the JSON library's own error, without the path, if
  // the name is not a string.
  if (j.contains("name") && !j["name"].is_string()) throw DataError(path + ": field 'name': expected a text, got " + brief(j["name"]));
  d.name = j.value("name", std::string());
  for (auto& [k, v] : j.items()) {
    // Refused before anything is merged, so a misspelt section is an error and not silently
    // ignored.
    if (k != "name" && k != "include" && k != "materials" && k != "objects" && k != "overrides")
      throw DataError(path + ": unknown section '" + k + "'");
  }
  if (j.contains("include")) {
    if (!j["include"].is_array()) throw DataError(path + ": 'include' must be a list of files");
    for (const auto& inc : j["include"]) {
      if (!inc.is_string()) throw DataError(path + ": 'include' must be a list of files");
      SceneData base = parseScene(inc.get<std::string>(), depth + 1, budget);
      // On equal names a later include replaces the material of an earlier one, and this file's
      // own replaces both. Objects are only appended, and an include's scene name is dropped.
      for (auto& [n, m] : base.materials) d.materials[n] = m;
      for (auto& o : base.objects) d.objects.push_back(std::move(o));
    }
  }
  if (j.contains("materials")) {
    if (!j["materials"].is_object()) throw DataError(path + ": 'materials' must map names to materials");
    for (auto& [n, m] : j["materials"].items()) {
      if (!m.is_object()) throw DataError(path + ": material '" + n + "': expected an object, got " + brief(m));
      PhysicsMaterial pm;
      for (auto& [k, v] : m.items()) {
        const std::string where = path + ": material '" + n + "', field '" + k + "'";
        const auto number = floatOf(v);
        if (!number) throw DataError(where + ": expected a number, got " + brief(v));
        if (k == "bounciness") pm.bounciness = *number;
        else if (k == "friction") pm.friction = *number;
        else throw DataError(where + ": no such field");
      }
      d.materials[n] = pm;
    }
  }
  if (j.contains("objects")) {
    if (!j["objects"].is_array()) throw DataError(path + ": 'objects' must be a list");
    for (const auto& o : j["objects"]) d.objects.push_back(readObject(o, path, false));
  }
  if (j.contains("overrides")) {
    if (!j["overrides"].is_object()) throw DataError(path + ": 'overrides' must map object paths to changes");
    for (auto& [target, change] : j["overrides"].items()) {
      ObjectDesc* found = nullptr;
      for (auto& o : d.objects)
        if ((o.parent.empty() ? o.name : o.parent + "/" + o.name) == target || o.name == target) found = &o;
      if (!found) throw DataError(path + ": override of unknown object '" + target + "'");
      applyOverride(*found, change, path);
    }
  }
  // Kept with its overrides applied and its depth relative to itself: a file at depth 2 whose
  // includes reach depth 4 is stored with 2, so that it can be weighed at whatever depth it is
  // named next.
  if (depth > 0)
    included_.insert_or_assign(file, Included{d, budget.files - filesBefore, budget.bytes - bytesBefore, budget.deepest - depth,
                                              {budget.reads.begin() + std::ptrdiff_t(readsBefore), budget.reads.end()}});
  budget.deepest = std::max(budget.deepest, deepestBefore);
  return d;
}

// Settings are checked here, before a scene is loaded. Each becomes a ComponentDesc with a single
// field, so applyFields can read it like a stored value; whether the value suits the field shows
// only then.
SceneLoader::SceneLoader(Loop& loop, AssetPaths paths, SceneLookups lookups, const std::vector<FieldSetting>& settings)
    : loop_(loop), paths_(std::move(paths)), lookups_(std::move(lookups)) {
  for (const FieldSetting& s : settings) {
    const std::string where = "the setting " + s.type + "." + s.field;
    const TypeInfo* info = Registry::instance().find(s.type);
    if (!info) throw DataError(where + ": unknown component type '" + s.type + "'");
    if (!info->field(s.field)) throw DataError(where + ": no such field");
    // With exceptions off, a text that does not parse comes back as a discarded value, and the
    // error can name the setting.
    json value = json::parse(s.value, nullptr, false);
    if (value.is_discarded()) throw DataError(where + ": the value '" + s.value + "' is not JSON");
    // The inner pair of a text and a value makes this an object: totalTime and "20" become
    // {"totalTime": 20}.
    settings_.push_back(ComponentDesc{info, json{{s.field, std::move(value)}}});
  }
}

// The reference points into scenes_, a map that does not move its entries, so it holds until
// forget() drops the file.
const SceneData& SceneLoader::scene(const std::string& file, std::vector<std::shared_ptr<GameObject>>* built) {
  auto it = scenes_.find(file);
  if (it != scenes_.end()) return it->second.data;
  IncludeBudget budget;
  SceneData d = parseScene(file, 0, budget);
  // Parents must come first so that paths resolve while building.
  std::set<std::string> seen;
  for (const auto& o : d.objects) {
    const std::string p = o.parent.empty() ? o.name : o.parent + "/" + o.name;
    // A parent has to stand earlier in the merged list, so an object may hang under one from an
    // include, but not under one further down.
    if (!o.parent.empty() && !seen.count(o.parent))
      throw DataError(objWhere(o.file, o.name) + ", field 'parent': no object '" + o.parent + "' before it");
    seen.insert(p);
  }
  // Building once checks every value and reference; nothing runs.
  auto objects = build(d);
  if (built) *built = std::move(objects);
  return scenes_.emplace(file, Parsed{std::move(d), {budget.reads.begin(), budget.reads.end()}}).first->second.data;
}

Template SceneLoader::objectTemplate(const std::string& name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return Template(it->second, it->second->name);
  const std::string path = paths_.source + "/templates/" + name + ".json";
  auto desc = std::make_shared<ObjectDesc>(readObject(readJson(path), path, true));
  // Stored before the check below, because that check may ask for this same template: one with a
  // field that names itself would otherwise load itself without end.
  templates_[name] = desc;
  Template t(desc, desc->name);
  // The objects are thrown away at once; making them is what reads every field.
  buildTemplate(t);  // checks its values
  return t;
}

// Works in passes over the whole scene: make and parent the objects, read the fields, check
// materials, then set the active flags. The result has the order of scene.objects.
std::vector<std::shared_ptr<GameObject>> SceneLoader::build(const SceneData& scene) {
  std::vector<std::shared_ptr<GameObject>> out;
  std::vector<Pending> pending;
  std::vector<std::pair<std::shared_ptr<GameObject>, bool>> flags;
  std::map<std::string, GameObject*> byPath;
  Resolver ctx(*this, lookups_);
  for (const auto& d : scene.objects) {
    auto o = makeObject(loop_, d, pending);
    const std::string path = d.parent.empty() ? d.name : d.parent + "/" + d.name;
    if (!d.parent.empty()) {
      auto it = byPath.find(d.parent);
      if (it == byPath.end()) throw DataError(objWhere(d.file, d.name) + ", field 'parent': no object '" + d.parent + "'");
      o->transform().setParent(&it->second->transform(), false);
    }
    byPath[path] = o.get();
    ctx.add(path, o);
    flags.emplace_back(o, d.active);
    out.push_back(std::move(o));
  }
  applyFields(pending, ctx, settings_);
  // Has to follow applyFields, since the material's name is itself a field and a setting may
  // change it. An empty name is allowed, and the cast also finds types derived from Collider.
  for (const auto& p : pending)
    if (auto* c = dynamic_cast<Collider*>(p.component); c && !c->material.empty() && !scene.materials.count(c->material))
      throw DataError(objWhere(p.object->file, p.object->name) + ", component " + p.desc->type->name +
                      ", field 'material': no physics material '" + c->material + "' in the scene");
  setActiveFlags(flags);
  return out;
}

// Like build, but over a tree of nested children, which it walks parent first, so the root is the
// first element of the result.
std::vector<std::shared_ptr<GameObject>> SceneLoader::buildTemplate(const Template& t) {
  std::vector<std::shared_ptr<GameObject>> out;
  std::vector<Pending> pending;
  std::vector<std::pair<std::shared_ptr<GameObject>, bool>> flags;
  Resolver ctx(*this, lookups_);
  // Paths inside a template are relative to its root.
  auto walk = [&](auto& self, const ObjectDesc& d, GameObject* parent, const std::string& rel) -> void {
    auto o = makeObject(loop_, d, pending);
    if (parent) o->transform().setParent(&parent->transform(), false);
    // The root is ".", its child Arm is "Arm" and a Hand below that "Arm/Hand": the root's own
    // name is not part of a path.
    ctx.add(rel.empty() ? "." : rel, o);
    flags.emplace_back(o, d.active);
    // Taken before the move below leaves o empty; the children still need their parent.
    GameObject* raw = o.get();
    out.push_back(std::move(o));
    for (const auto& c : d.children) self(self, c, raw, rel.empty() ? c.name : rel + "/" + c.name);
  };
  walk(walk, t.desc(), nullptr, "");
  // Only after the whole tree is walked, so that a field of the root can refer to a descendant.
  applyFields(pending, ctx, settings_);
  setActiveFlags(flags);
  return out;
}

}  // namespace eng
