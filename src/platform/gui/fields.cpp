#include "platform/gui/fields.h"

#include <nlohmann/json.hpp>

namespace eng {

void FieldCodec<gui::Style>::read(const nlohmann::json& j, gui::Style& v, LoadContext& ctx) {
  if (!j.is_string()) badValue("a style name", j);
  v = ctx.style(j.get<std::string>());
}

void FieldCodec<gui::Skin>::read(const nlohmann::json& j, gui::Skin& v, LoadContext& ctx) {
  if (!j.is_string()) badValue("a skin name", j);
  v = ctx.skin(j.get<std::string>());
}

}  // namespace eng
