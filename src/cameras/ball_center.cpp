/*
 * Sets the world rotation afresh on each update, cancelling what the parent added since.
 */
#include "cameras/ball_center.h"

#include "platform/core/registry.h"
#include "platform/core/transform.h"

void BallCenter::update() { transform().setEulerAngles(eng::Vec3(0.f)); }

void registerBallCenter() { eng::TypeBuilder<BallCenter>("BallCenter"); }
