#include "hoop/fire_sound.h"

#include "platform/registry.h"

void registerFireSound() { eng::TypeBuilder<FireSound>("FireSound"); }
