/*
 * Reads style and skin fields from their names in JSON through the load context; the by-value
 * readers go through the reference readers and so share their check.
 */
#include "platform/gui/fields.h"

#include <nlohmann/json.hpp>

namespace eng {

void FieldCodec<gui::StyleRef>::read(const nlohmann::json& j, gui::StyleRef& v, LoadContext& ctx) {
  if (!j.is_string()) badValue("a style name", j);
  v = gui::StyleRef(ctx.style(j.get<std::string>()));
}

void FieldCodec<gui::SkinRef>::read(const nlohmann::json& j, gui::SkinRef& v, LoadContext& ctx) {
  if (!j.is_string()) badValue("a skin name", j);
  v = gui::SkinRef(ctx.skin(j.get<std::string>()));
}

void FieldCodec<gui::Style>::read(const nlohmann::json& j, gui::Style& v, LoadContext& ctx) {
  gui::StyleRef entry;
  FieldCodec<gui::StyleRef>::read(j, entry, ctx);
  // The copy is unpinned even when the entry is pinned, so a draw list copies it again.
  v = *entry;
}

void FieldCodec<gui::Skin>::read(const nlohmann::json& j, gui::Skin& v, LoadContext& ctx) {
  gui::SkinRef entry;
  FieldCodec<gui::SkinRef>::read(j, entry, ctx);
  v = *entry;
}

}  // namespace eng
