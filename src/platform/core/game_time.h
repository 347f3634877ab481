#pragma once
// Game time: scaled by the time scale, which 0 freezes. Seconds.
namespace eng::Time {
float time();
float deltaTime();
float timeSinceLevelLoad();
float unscaledTime();
float timeScale();
void setTimeScale(float s);
int frameCount();
}  // namespace eng::Time
