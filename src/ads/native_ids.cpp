/*
 * Reads a build setting and hands it back only if it passes the form test its caller picks; an
 * empty value fails too, since both tests need an exact length.
 */
#include "ads/native_ids.h"

#include "platform/core/build_settings.h"
#include "platform/core/errors.h"

namespace NativeIds {

namespace {
const std::string& checked(std::string_view setting, bool (*form)(std::string_view), const char* says) {
  const std::string& id = eng::Build::setting(setting);
  // The message names the setting and the expected form but leaves out the value, which must stay
  // out of the logs.
  if (!form(id)) throw eng::DataError("the build setting '" + std::string(setting) + "' is not " + says);
  return id;
}
}  // namespace

const std::string& publisherId() {
  return checked("legacyBannerPublisherID", isPublisherId, "15 lowercase letters and digits");
}

const std::string& sectionId() { return checked("leadBoltSectionID", isSectionId, "9 decimal digits"); }

}  // namespace NativeIds
