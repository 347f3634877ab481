/*
 * Registers the component by name with no fields, so nothing is configurable.
 */
#include "hoop/fire_sound.h"

#include "platform/core/registry.h"

void registerFireSound() { eng::TypeBuilder<FireSound>("FireSound"); }
