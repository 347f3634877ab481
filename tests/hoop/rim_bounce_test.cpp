// The rim's sound and HowBouncy's own copy of a material, on the real timed court.
#include <gtest/gtest.h>

#include "support/court.h"
#include "hoop/fire_sound.h"
#include "hoop/hoop_anim.h"
#include "hoop/how_bouncy.h"
#include "platform/audio/source.h"
#include "platform/physics/physics.h"

using court::Court;

TEST(Rim, EveryContactPlaysTheRimAtFullVolume) {
  Court c("PlayMode");
  c.run(1);
  auto rims = c.all<HoopAnim>();
  ASSERT_FALSE(rims.empty());
  HoopAnim& rim = *rims.front();
  auto* source = rim.getComponent<eng::AudioSource>();
  ASSERT_NE(source, nullptr);
  const std::string who = "\"" + rim.gameObject().name() + "\"";
  for (int i = 1; i <= 3; ++i) {
    source->setVolume(0.2f);  // whatever played before
    // The contact is handed over directly and carries nothing, so the full volume cannot come from
    // an impact strength. Records add up over the run: after the third call exactly three lines
    // must match.
    rim.onCollisionEnter(eng::Collision{});
    EXPECT_EQ(int(c.records({"audio", who, "oneshot " + rim.rim.name() + " volume 1.00"}).size()), i);
  }
  EXPECT_EQ(rim.speed, 2.f);
}

TEST(Bounce, HowBouncyGivesOnlyItsOwnColliderTheValue) {
  Court c("PlayMode");
  // Every HowBouncy of the scene ends with its own value, whatever the material said.
  c.run(1);
  for (HowBouncy* h : c.all<HowBouncy>()) EXPECT_FLOAT_EQ(h->getComponent<eng::Collider>()->bounciness(), h->bounciness);

  // A material of the court whose own value differs from both values the test sets.
  std::string material;
  // The loop has no break, so the last fitting material wins. Its value must be neither 0 nor 0.8:
  // on a material that already had 0.8, the first probe would pass even if its HowBouncy did
  // nothing.
  for (eng::Collider* col : c.all<eng::Collider>())
    if (!col->material.empty())
      if (auto m = c.e().physics().material(col->material); m && m->bounciness != 0.f && m->bounciness != 0.8f)
        material = col->material;
  ASSERT_FALSE(material.empty()) << "the court names no usable physics material";
  struct Case {
    bool withHowBouncy;
    float bounciness;
  };
  // An own value of 0 has to be applied like any other, hence the second row. The last two rows
  // add no HowBouncy, so their number is not read; they are a pair so that sharing can be checked
  // between them.
  const Case cases[] = {{true, 0.8f}, {true, 0.f}, {false, 0.f}, {false, 0.f}};
  std::vector<eng::Collider*> made;
  for (const Case& tc : cases) {
    eng::GameObject& o = c.e().createObject("BounceProbe");
    o.transform().setPosition(eng::Vec3(100.f + 5.f * float(made.size()), 100.f, 100.f));
    auto& box = o.addComponent<eng::BoxCollider>();
    box.material = material;
    // The value is set before any frame runs, because HowBouncy does its work at scene start, in
    // the frames below.
    if (tc.withHowBouncy) o.addComponent<HowBouncy>().bounciness = tc.bounciness;
    made.push_back(&box);
  }
  c.run(2);
  const float shared = c.e().physics().material(material)->bounciness;
  // All four probes name the same material, so 0.8 here and 0 on the next probe can hold together
  // only if each has a copy of its own.
  EXPECT_FLOAT_EQ(made[0]->bounciness(), 0.8f);
  EXPECT_FLOAT_EQ(made[1]->bounciness(), 0.f);
  EXPECT_FLOAT_EQ(made[2]->bounciness(), shared);
  EXPECT_TRUE(made[2]->sharesMaterialWith(*made[3]));
  EXPECT_FALSE(made[0]->sharesMaterialWith(*made[2]));
  EXPECT_FALSE(made[1]->sharesMaterialWith(*made[2]));
  EXPECT_EQ(c.e().errorCount(), 0);
}

TEST(Bounce, HowBouncyWithoutAColliderIsAMissingReference) {
  Court c("PlayMode");
  c.run(1);
  c.e().createObject("Bare").addComponent<HowBouncy>();
  // This object has no companion component either, yet the total of one error below leaves room
  // only for the one from "Bare".
  c.e().createObject("Quiet").addComponent<FireSound>();
  c.run(1);
  EXPECT_EQ(c.e().errorCount(), 1);
  EXPECT_EQ(c.logCount("Error in scene start of HowBouncy on \"Bare\""), 1);
}
