#pragma once
// The share action of the app's second plug-in, and a LeadBolt ad load. Nothing in the
// game calls them; the main menu holds a reference to this component.
#include "platform/core/component.h"

class Share : public eng::Component {
 public:
  void share();
  void leadBolt();
};

void registerShare();
