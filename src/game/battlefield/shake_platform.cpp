/*
 * Runs an endless two-leg tween that lifts and lowers the platform while shaking its rotation.
 */
#include "game/battlefield/shake_platform.h"

#include "engine/game_object.h"

namespace game {

void ShakePlatform::Start() {
  eng::Tweens& tw = engine().Sys<eng::Tweens>();
  eng::Transform* t = transform();
  const float y = t->position().y;
  auto shake = [&] {
    return tw.ShakeRotation(t, kHalfPeriod, kShakeStrength, kShakeVibrato, kShakeRandomness,
                            /*snapping=*/false, /*fadeOut=*/false);
  };
  eng::Sequence seq = tw.NewSequence();
  // Each Join plays alongside the move before it: from y = 2, up to 2.25 at 3 s, back at 6 s, so
  // Restart causes no height jump.
  seq.Append(tw.MoveY(t, y + kRise, kHalfPeriod).SetEase(eng::Ease::InOutSine))
      .Join(shake())
      .Append(tw.MoveY(t, y, kHalfPeriod).SetEase(eng::Ease::InOutSine))
      .Join(shake());
  seq.SetLoops(-1, eng::LoopType::Restart).SetLink(gameObject());
  m_sequence = seq;
}

}  // namespace game
