// The forms the build checks the ad networks' identifiers against.
#include <gtest/gtest.h>

#include "ads/native_ids.h"
#include "platform/core/build_settings.h"

namespace {

// The accepted rows include all zeros and all z, the ends of the two ranges. The refused ones are
// 14 or 16 characters long, hold a capital, a space or a hyphen, or are empty.
TEST(NativeIds, PublisherIdIsFifteenLowercaseLettersAndDigits) {
  const struct {
    const char* id;
    bool ok;
  } cases[] = {
      {"abcdefghij12345", true}, {"000000000000000", true}, {"zzzzzzzzzzzzzzz", true},
      {"abcdefghij1234", false}, {"abcdefghij123456", false}, {"Abcdefghij12345", false},
      {"abcdefghij 2345", false}, {"abcdefghij-2345", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NativeIds::isPublisherId(c.id), c.ok) << c.id;
}

// The rows with a letter or an inner space are nine characters long, so only the character check
// can refuse them.
TEST(NativeIds, SectionIdIsNineDigits) {
  const struct {
    const char* id;
    bool ok;
  } cases[] = {
      {"123456789", true}, {"000000000", true}, {"12345678", false}, {"1234567890", false},
      {"12345678a", false}, {"1234 6789", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NativeIds::isSectionId(c.id), c.ok) << c.id;
}

// Reads the default settings file, so a badly configured identifier fails here. The failure
// message prints the expression, not the value.
TEST(NativeIds, ThisBuildsIdentifiersHaveTheirForms) {
  const eng::BuildSettings settings = eng::BuildSettings::load(eng::BuildSettings::defaultPath());
  EXPECT_TRUE(NativeIds::isPublisherId(settings.get("legacyBannerPublisherID")));
  EXPECT_TRUE(NativeIds::isSectionId(settings.get("leadBoltSectionID")));
}

}  // namespace
