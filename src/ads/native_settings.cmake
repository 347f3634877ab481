# Build settings of the native plug-ins the ads components call. The identifiers are the
# ad networks' values for this build: checked for form here, never printed (also not in
# these messages), and compiled into the game only. The defaults are placeholders that no
# network knows; a release sets its own with -D.
set(BB_BANNER_PUBLISHER_ID "testpublisher01" CACHE STRING
  "The legacy banner plug-in's publisher identifier: 15 lowercase letters and digits")
set(BB_LEADBOLT_SECTION_ID "000000000" CACHE STRING "The LeadBolt section identifier: 9 decimal digits")
set(BB_PARTNER_AD_CLASS "com.corvalin.partner.LeadBoltWrapper" CACHE STRING
  "Java class of LeadBolt's wrapper (constructed with the host activity)")
set(BB_BANNER_PLUGIN_CLASS "com.corvalin.partner.LegacyBanner" CACHE STRING
  "Java class of the legacy banner plug-in (static start, enableAds, disableAds)")
set(BB_PLAYER_CLASS "com.corvalin.basketball.GameActivity" CACHE STRING
  "Java class whose static field holds the host activity")
set(BB_PLAYER_ACTIVITY_FIELD "currentActivity" CACHE STRING "That static field's name")

string(LENGTH "${BB_BANNER_PUBLISHER_ID}" bb_len)
if(NOT bb_len EQUAL 15 OR NOT BB_BANNER_PUBLISHER_ID MATCHES "^[a-z0-9]+$")
  message(FATAL_ERROR "BB_BANNER_PUBLISHER_ID must be 15 lowercase letters and digits")
endif()
string(LENGTH "${BB_LEADBOLT_SECTION_ID}" bb_len)
if(NOT bb_len EQUAL 9 OR NOT BB_LEADBOLT_SECTION_ID MATCHES "^[0-9]+$")
  message(FATAL_ERROR "BB_LEADBOLT_SECTION_ID must be 9 decimal digits")
endif()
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
