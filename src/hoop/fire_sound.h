#pragma once
// A placeholder the scenes may attach; it does nothing.
#include "platform/core/component.h"

class FireSound : public eng::Component {
 public:
  void start() override {}
};

void registerFireSound();
