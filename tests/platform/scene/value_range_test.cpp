// Numbers that fit a float or an int but not what the field means (a particle rate of
// 3e38, a match of 2^31 seconds) used to load and then overflow where the game used
// them. They are refused at the load, naming file, object and field; values at the edge
// of a field's range load and play.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/math.h"
#include "support/probe.h"

namespace fs = std::filesystem;

namespace {

void write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << text;
}

// A scene of one object "Thing" carrying `component` (a JSON object).
std::string assetsWith(const std::string& component) {
  const std::string assets = makeTempDir();
  write(assets + "/scenes/scenes.json", R"([{"name": "Court", "file": "court.json"}])");
  write(assets + "/scenes/court.json",
        R"({"objects": [{"name": "Thing", "components": [)" + component + "]}]}");
  write(assets + "/ui/styles.json", R"({"styles": {}, "skins": {}})");
  return assets;
}

struct RangeCase {
  const char* what;
  const char* component;
  const char* field;
  bool accepted;
};

const RangeCase kCases[] = {
    {"particle rate near a float's end", R"({"type": "ParticleSystem", "rate": 3e38})", "rate", false},
    {"particle rate that never drains", R"({"type": "ParticleSystem", "rate": 1e30})", "rate", false},
    {"negative particle rate", R"({"type": "ParticleSystem", "rate": -675})", "rate", false},
    {"particle lifetime near a float's end", R"({"type": "ParticleSystem", "lifetime": 3e38})", "lifetime", false},
    {"match near 2^31 seconds", R"({"type": "Score", "totalTime": 2147483000})", "totalTime", false},
    {"negative match length", R"({"type": "Score", "totalTime": -5})", "totalTime", false},
    {"ring of no segments", R"({"type": "RingCollider", "segments": 0})", "segments", false},
    {"ring of a billion segments", R"({"type": "RingCollider", "segments": 1000000000})", "segments", false},
    {"camera with no field of view", R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView", false},
    {"volume below silence", R"({"type": "AudioSource", "volume": -1})", "volume", false},
    {"a vector's far component", R"({"type": "BoxCollider", "size": [1, 1e30, 1]})", "size", false},
    {"a list's far item", R"({"type": "NewBall", "indicatorPos": [0, 0, -3e38]})", "indicatorPos", false},
    {"busiest particles allowed", R"({"type": "ParticleSystem", "rate": 1000, "lifetime": 60})", "", true},
    {"longest match allowed", R"({"type": "Score", "totalTime": 86400})", "", true},
    {"finest ring allowed", R"({"type": "RingCollider", "segments": 256})", "", true},
};

class ValueRange : public testing::TestWithParam<RangeCase> {};

TEST_P(ValueRange, IsRefusedNamingFileObjectAndFieldOrPlays) {
  const RangeCase& c = GetParam();
  const std::string assets = assetsWith(c.component);
  std::string message;
  int errors = -1;
  {
    TestEngine e("Court", "", assets);
    try {
      e->start();
      e->run(30);  // what loads must also play: physics, emission, the clock
      errors = e->errorCount();
    } catch (const eng::DataError& err) {
      message = err.what();
    }
  }
  fs::remove_all(assets);
  if (c.accepted) {
    EXPECT_EQ(message, "") << c.what;
    EXPECT_EQ(errors, 0) << c.what;
    return;
  }
  for (const std::string& m : {std::string("court.json"), std::string("'Thing'"), "'" + std::string(c.field) + "'",
                              std::string("expected a number from")})
    EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, ValueRange, testing::ValuesIn(kCases));

struct ToIntCase {
  double in;
  int asInt;
  unsigned long asSize;
};

// Where a plain cast is undefined (NaN, infinities, past the type's ends) the helper
// gives the nearest value the type has.
const ToIntCase kToInt[] = {
    {0.0, 0, 0},
    {-675.9, -675, 0},
    {2.9, 2, 2},
    {2147483647.0, 2147483647, 2147483647},
    {2147483648.0, 2147483647, 2147483648ul},
    {-2147483649.0, -2147483647 - 1, 0},
    {3e38, 2147483647, std::numeric_limits<unsigned long>::max()},
    {std::numeric_limits<double>::infinity(), 2147483647, std::numeric_limits<unsigned long>::max()},
    {-std::numeric_limits<double>::infinity(), -2147483647 - 1, 0},
    {std::numeric_limits<double>::quiet_NaN(), 0, 0},
};

TEST(ToInt, EveryFloatHasAnIntegerAndNoConversionIsUndefined) {
  for (const ToIntCase& c : kToInt) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(eng::toInt<int>(c.in), c.asInt);
    EXPECT_EQ(eng::toInt<unsigned long>(c.in), c.asSize);
    EXPECT_EQ(eng::roundToInt<int>(c.in), std::isfinite(c.in) && std::abs(c.in) < 2e9 ? int(std::lround(c.in)) : c.asInt);
  }
}

}  // namespace
