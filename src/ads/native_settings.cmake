# Build settings of the native plug-ins the ads components call: the Java class names of
# the partner-ad wrapper, the legacy banner plug-in and the player class (the test build
# compiles stand-ins under them). The two identifiers sit with the other ad identifiers in
# BB_AD_SETTINGS; their form is checked here, and no message shows them.
set(BB_PARTNER_AD_CLASS "com.corvalin.partner.LeadBoltWrapper" CACHE STRING
  "Java class of LeadBolt's wrapper (constructed with the host activity)")
set(BB_BANNER_PLUGIN_CLASS "com.corvalin.partner.LegacyBanner" CACHE STRING
  "Java class of the legacy banner plug-in (static start, enableAds, disableAds)")
set(BB_PLAYER_CLASS "com.corvalin.basketball.GameActivity" CACHE STRING
  "Java class whose static field holds the host activity")
set(BB_PLAYER_ACTIVITY_FIELD "currentActivity" CACHE STRING "That static field's name")

file(READ ${BB_AD_SETTINGS} bb_ad_json)
foreach(check "legacyBannerPublisherID;^[a-z0-9]+$;15;15 lowercase letters and digits"
              "leadBoltSectionID;^[0-9]+$;9;9 decimal digits")
  list(GET check 0 bb_key)
  list(GET check 1 bb_form)
  list(GET check 2 bb_size)
  list(GET check 3 bb_says)
  string(JSON bb_id ERROR_VARIABLE bb_err GET "${bb_ad_json}" ${bb_key})
  string(LENGTH "${bb_id}" bb_len)
  if(bb_err OR NOT bb_len EQUAL bb_size OR NOT bb_id MATCHES "${bb_form}")
    message(FATAL_ERROR "${BB_AD_SETTINGS}: '${bb_key}' must be ${bb_says}")
  endif()
endforeach()
set(bb_java_name "[A-Za-z_$][A-Za-z0-9_$]*")
foreach(v BB_PARTNER_AD_CLASS BB_BANNER_PLUGIN_CLASS BB_PLAYER_CLASS)
  if(NOT ${v} MATCHES "^${bb_java_name}(\\.${bb_java_name})+$")
    message(FATAL_ERROR "${v} must be a Java class name with its package, got '${${v}}'")
  endif()
endforeach()
if(NOT BB_PLAYER_ACTIVITY_FIELD MATCHES "^${bb_java_name}$")
  message(FATAL_ERROR "BB_PLAYER_ACTIVITY_FIELD must be a Java field name, got '${BB_PLAYER_ACTIVITY_FIELD}'")
endif()

set(BB_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/native_config.h.in ${BB_GENERATED_DIR}/ads/native_config.h @ONLY)
target_include_directories(bb_game_ads PUBLIC ${BB_GENERATED_DIR})
