// The scaling step and getMsg, the two pieces every screen shares.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "support/ui_harness.h"
#include "shared/virtual_canvas.h"

namespace {

// Each axis has its own scale, screen size over the 1280x800 canvas: 1920x1080 gives 1920/1280 =
// 1.5 across and 1080/800 = 1.35 down.
TEST(VirtualCanvas, StretchesTheCanvasOverTheScreenWithoutKeepingItsShape) {
  const struct {
    int w, h;
    float sx, sy;
  } cases[] = {{1280, 800, 1, 1}, {1920, 1080, 1.5f, 1.35f}, {960, 640, 0.75f, 0.8f}, {800, 1280, 0.625f, 1.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const eng::Mat4 m = VirtualCanvas::matrixFor(c.w, c.h, 1280, 800);
    // Starting from the identity makes the comparison cover all sixteen elements, so a stray
    // translation, shear or depth scale fails as well as a wrong x or y scale.
    eng::Mat4 want(1.f);
    want[0][0] = c.sx;
    want[1][1] = c.sy;
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(m[col][row], want[col][row], 1e-6f) << col << "," << row;
  }
}

// getMsg is reachable only by name; both screens that carry it collect alike.
TEST(CollectedMessage, EachComponentAppendsToItsOwnText) {
  uitest::Game g({});
  g.run(1);
  for (const char* type : {"MainMenu", "Powerbar"}) {
    SCOPED_TRACE(type);
    const eng::TypeInfo& info = *eng::Registry::instance().find(type);
    // Both lookups are dereferenced at once, so the type and its op must be registered under
    // exactly these names.
    const eng::OpInfo& getMsg = *info.op("getMsg");
    // A fresh holder per type keeps the expected texts independent of components the scene already
    // has.
    eng::GameObject& holder = g.engine().createObject(std::string(type) + " holder");
    eng::Component& first = holder.addComponent(info);
    EXPECT_EQ(getMsg.call(first, std::string("A")), eng::OpResult(std::string("A")));
    EXPECT_EQ(getMsg.call(first, std::string("B")), eng::OpResult(std::string("AB")));
    EXPECT_EQ(getMsg.call(first, eng::OpArg{}), eng::OpResult(std::string("AB")));  // no text adds nothing
    // The second component sits on the same object as the first, so text kept per type or per
    // object would come back as "ABC" instead of "C".
    eng::Component& second = holder.addComponent(info);
    EXPECT_EQ(getMsg.call(second, std::string("C")), eng::OpResult(std::string("C")));
  }
}

}  // namespace
