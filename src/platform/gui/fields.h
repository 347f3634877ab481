#pragma once
// Style and skin fields of components: named entries of the style sheet.
#include "platform/gui/style.h"
#include "platform/core/field_codec.h"

namespace eng {

template <>
struct FieldCodec<gui::Style> {
  static void read(const nlohmann::json& j, gui::Style& v, LoadContext& ctx);
};

template <>
struct FieldCodec<gui::Skin> {
  static void read(const nlohmann::json& j, gui::Skin& v, LoadContext& ctx);
};

// The sheet's entry itself, not a copy: what component fields hold.
template <>
struct FieldCodec<gui::StyleRef> {
  static void read(const nlohmann::json& j, gui::StyleRef& v, LoadContext& ctx);
};

template <>
struct FieldCodec<gui::SkinRef> {
  static void read(const nlohmann::json& j, gui::SkinRef& v, LoadContext& ctx);
};

}  // namespace eng
