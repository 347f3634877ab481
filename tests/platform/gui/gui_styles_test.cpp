/*
 * Loads style sheets from JSON files and checks the styles and skins that come out, or the error
 * that does. One test reads the game's own sheet, while the others write small sheets to a
 * temporary folder and load those. Every load gets artTexture as its texture lookup, so no image
 * is needed and a background can be checked by name. Because an unknown name yields an empty
 * texture, the same lookup also lets a misspelt background show up as an error.
 */
#include "platform/gui/styles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/core/errors.h"
#include "platform/gui/gui.h"

#ifndef BB_SOURCE_ASSETS
// Used when the build does not define the path; being relative, it then depends on the directory
// the tests are run from.
#define BB_SOURCE_ASSETS "assets"
#endif

namespace eng::gui {
namespace {

// Only the names the art generator draws; anything else comes back empty, as from Resources.
Texture artTexture(std::string_view name) {
  // std::less<> lets count() take the string_view as it is, without first building a std::string.
  static const std::set<std::string, std::less<>> known = {
      "btnPlay", "btnPlay_active", "btnPractice", "btnPractice_active", "btnInfo", "btnInfo_active",
      "btnSettings", "btnSettings_active", "btnQuit", "btnQuit_active", "barFrame", "btnDisabledMask"};
  // The size is the same for every image, as the tests here compare names only.
  return known.count(name) ? Texture(std::string(name), 64, 32) : Texture();
}

// Writes a sheet and returns its full path, which the error test also looks for in the message. A
// file of the same name is overwritten, so a test can use one name for many sheets in turn.
std::string writeSheet(const std::string& fileName, const std::string& text) {
  const auto dir = std::filesystem::temp_directory_path() / "gui_styles_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / fileName).string();
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before anyone loads it.
  std::ofstream(path) << text;
  return path;
}

TEST(StyleSheet, TheGamesSheetHasEveryStyleTheScreensUse) {
  // The two literals join into one path, for example "assets/ui/styles.json" with the fallback
  // above.
  const StyleSheet sheet = StyleSheet::load(BB_SOURCE_ASSETS "/ui/styles.json", artTexture);
  const Color white{1, 1, 1, 1};
  struct Expect {
    const char* name;
    int fontSize;
    Align align;
    bool wrap;
    Color text;
  };
  const Expect texts[] = {
      {"hudNumber", 30, Align::MiddleCenter, false, white},
      {"windowNumber", 40, Align::MiddleCenter, false, {0.08f, 0.12f, 0.25f, 1}},
      {"heading", 44, Align::UpperCenter, false, white},
      {"description", 24, Align::UpperLeft, true, {0.92f, 0.95f, 1, 1}},
  };
  for (const Expect& e : texts) {
    SCOPED_TRACE(e.name);
    const Style* s = sheet.style(e.name);
    // Stops the test when the style is missing, because the lines after it read through the
    // pointer.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, e.name);
    EXPECT_EQ(s->fontSize, e.fontSize);
    EXPECT_EQ(s->alignment, e.align);
    EXPECT_EQ(s->wordWrap, e.wrap);
    EXPECT_EQ(s->normal.textColor, e.text);
    EXPECT_FALSE(s->normal.background.valid());
  }

  const Style* empty = sheet.style("empty");
  ASSERT_NE(empty, nullptr);
  // Invisible in each of its four states: no image behind the text, and text with an alpha of
  // zero.
  for (const StyleState* st : {&empty->normal, &empty->hover, &empty->active, &empty->disabled}) {
    EXPECT_FALSE(st->background.valid());
    EXPECT_EQ(st->textColor.a, 0.f);
  }

  // Each button is listed with its normal image. Hover and disabled show that same image, and only
  // the active state switches, for example from btnPlay to btnPlay_active.
  const std::pair<const char*, std::string> buttons[] = {
      {"play", "btnPlay"}, {"practice", "btnPractice"}, {"info", "btnInfo"},
      {"settings", "btnSettings"}, {"quit", "btnQuit"}};
  for (const auto& [name, image] : buttons) {
    SCOPED_TRACE(name);
    const Style* s = sheet.style(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->normal.background.name(), image);
    EXPECT_EQ(s->hover.background.name(), image);
    EXPECT_EQ(s->active.background.name(), image + "_active");
    EXPECT_EQ(s->disabled.background.name(), image);
  }

  const Skin* bar = sheet.skin("powerBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->box.normal.background.name(), "barFrame");
  // The game's powerBar skin leaves its button slot to the default skin.
  EXPECT_EQ(bar->button, defaultSkin().button);
  EXPECT_EQ(sheet.style("nope"), nullptr);
  EXPECT_EQ(sheet.skin("nope"), nullptr);
}

TEST(StyleSheet, SkinSlotsTakeNamedOrInlineStylesAndFallBackToTheDefault) {
  // One slot refers to a style by name and the other spells its style out in place; the label slot
  // is left out so that the fallback can be seen.
  const std::string path = writeSheet("skin.json", R"({
    "styles": {"knob": {"fontSize": 12, "normal": {"background": "btnPlay"}}},
    "skins": {"custom": {"button": "knob", "box": {"alignment": "LowerRight", "wordWrap": true}}}
  })");
  const StyleSheet sheet = StyleSheet::load(path, artTexture);
  const Skin* skin = sheet.skin("custom");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->name, "custom");
  EXPECT_EQ(skin->button, *sheet.style("knob"));
  EXPECT_EQ(skin->button.normal.background.name(), "btnPlay");
  EXPECT_EQ(skin->box.alignment, Align::LowerRight);
  EXPECT_TRUE(skin->box.wordWrap);
  // A field left out of an inline style takes the value of a fresh Style.
  EXPECT_EQ(skin->box.fontSize, Style().fontSize);
  EXPECT_EQ(skin->label, defaultSkin().label);
}

TEST(StyleSheet, BadSheetsNameTheFileTheEntryAndTheField) {
  struct Case {
    const char* name;
    const char* json;
    const char* entry;  // "" when the fault is outside any style or skin
    const char* field;
  };
  // A fault deeper down is named by its dotted path from the entry, such as normal.background in a
  // style or box.fontSize for an inline style in a skin slot.
  const Case cases[] = {
      {"not json", R"({"styles": {)", "", ""},
      {"top-level typo", R"({"stylez": {}})", "", "stylez"},
      {"styles not an object", R"({"styles": []})", "", "styles"},
      {"style not an object", R"({"styles": {"a": 3}})", "style 'a'", ""},
      {"unknown style field", R"({"styles": {"a": {"colour": 1}}})", "style 'a'", "colour"},
      {"font size as text", R"({"styles": {"a": {"fontSize": "20"}}})", "style 'a'", "fontSize"},
      {"font size zero", R"({"styles": {"a": {"fontSize": 0}}})", "style 'a'", "fontSize"},
      {"word wrap as number", R"({"styles": {"a": {"wordWrap": 1}}})", "style 'a'", "wordWrap"},
      {"unknown alignment", R"({"styles": {"a": {"alignment": "Middle"}}})", "style 'a'", "alignment"},
      {"unknown texture", R"({"styles": {"a": {"normal": {"background": "btnPlai"}}}})", "style 'a'",
       "normal.background"},
      {"short colour", R"({"styles": {"a": {"hover": {"textColor": [1, 1]}}}})", "style 'a'", "hover.textColor"},
      {"colour out of range", R"({"styles": {"a": {"active": {"textColor": [255, 0, 0]}}}})", "style 'a'",
       "active.textColor"},
      {"unknown state field", R"({"styles": {"a": {"disabled": {"image": "btnPlay"}}}})", "style 'a'",
       "disabled.image"},
      {"unknown skin slot", R"({"skins": {"s": {"frame": {}}}})", "skin 's'", "frame"},
      {"unknown style in skin", R"({"skins": {"s": {"box": "missing"}}})", "skin 's'", "box"},
      {"slot of wrong type", R"({"skins": {"s": {"label": 4}}})", "skin 's'", "label"},
      {"bad inline style", R"({"skins": {"s": {"box": {"fontSize": true}}}})", "skin 's'", "box.fontSize"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites the same file, so the sheet has to be written before every load.
    const std::string path = writeSheet("bad.json", c.json);
    try {
      StyleSheet::load(path, artTexture);
      // Records the failure without leaving the loop, so the remaining cases still run. Only
      // DataError is caught below; an exception of another type fails the whole test.
      ADD_FAILURE() << "loaded without an error";
    } catch (const DataError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find(path), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.entry), std::string::npos) << msg;
      if (*c.field) {
        // The quotes make the whole path count: a message with only 'fontSize' would not match the
        // case that expects 'box.fontSize'.
        EXPECT_NE(msg.find(std::string("field '") + c.field + "'"), std::string::npos) << msg;
      }
    }
  }
}

// A file that cannot be found gives the same exception type as one with bad contents, so a caller
// needs just one handler for both.
TEST(StyleSheet, MissingFileIsADataError) {
  EXPECT_THROW(StyleSheet::load("/nonexistent/styles.json", artTexture), DataError);
}

}  // namespace
}  // namespace eng::gui
