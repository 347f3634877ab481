#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/core/engine.h"
#include "platform/prefs/store.h"
#include "platform/core/registry.h"

namespace app {

void writeState(eng::Engine& e, const std::string& path) {
  nlohmann::ordered_json j;
  j["scene"] = e.sceneName();
  j["sceneIndex"] = e.sceneIndex();
  j["frame"] = e.frameCount();
  j["time"] = e.time();
  j["timeScale"] = e.timeScale();
  j["errors"] = e.errorCount();
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& [k, v] : e.prefs().all()) prefs[k] = v.isInt ? nlohmann::ordered_json(v.number) : nlohmann::ordered_json(v.text);
  j["prefs"] = prefs;
  for (const auto& cv : eng::Registry::instance().classValues()) {
    nlohmann::json v;
    cv.get(v);
    j[cv.key] = v;
  }
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write the state file " + path);
  out << j.dump(2) << "\n";
}

}  // namespace app
