#pragma once
// Style and skin fields of components: named entries of the style sheet.
#include "platform/scene/field_codec.h"
#include "platform/gui/style.h"

namespace eng {

template <>
struct FieldCodec<gui::Style> {
  static void read(const nlohmann::json& j, gui::Style& v, LoadContext& ctx) {
    if (!j.is_string()) badValue("a style name", j);
    v = ctx.style(j.get<std::string>());
  }
};

template <>
struct FieldCodec<gui::Skin> {
  static void read(const nlohmann::json& j, gui::Skin& v, LoadContext& ctx) {
    if (!j.is_string()) badValue("a skin name", j);
    v = ctx.skin(j.get<std::string>());
  }
};

}  // namespace eng
