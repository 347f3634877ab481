#include "cameras/ball_center.h"

#include "platform/registry.h"
#include "platform/transform.h"

void BallCenter::update() { transform().setEulerAngles(eng::Vec3(0.f)); }

void registerBallCenter() { eng::TypeBuilder<BallCenter>("BallCenter"); }
