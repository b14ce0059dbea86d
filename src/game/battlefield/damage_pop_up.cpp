#include "game/battlefield/damage_pop_up.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui_rect.h"
#include "game/battlefield/battlefield_log_ids.h"
#include "game/battlefield/disabler.h"

namespace game {

void DamagePopUp::Show(const glm::vec3& pos, const std::string& msg) {
  m_pos = pos;
  if (!m_txt) m_txt = GetComponent<eng::Text>();
  if (m_txt) {
    m_txt->text = msg;
    m_txt->color.a = 1.0f;
  } else {
    eng::Log::Error(EffectsLog::PopUpHasNoLabel,
                    "DAMAGE POP UP: '" + gameObject()->name + "' has no text label for " + msg);
  }
  gameObject()->SetActive(true);
}

void DamagePopUp::OnEnable() {
  if (!m_cam) m_cam = eng::Camera::main(engine());
  if (!Place())
    eng::Log::Error(EffectsLog::PopUpWithoutCamera, "DAMAGE POP UP: no main camera; '" +
                                                        gameObject()->name + "' stays where it is");
}

void DamagePopUp::FixedUpdate() {
  m_pos += velocity * engine().time().fixedDeltaTime;
  // Where the number sits only changes what is drawn (it takes no pointer); without frames it
  // is placed when it shows, not on every step.
  if (engine().app.drawsFrames) Place();
}

void DamagePopUp::Update() {
  if (!(fadeTime > 0.0f) || !m_txt) return;
  // Looked up once: a search of the object's components every frame was a tenth of the frame.
  if (!m_life) m_life = GetComponent<Disabler>();
  if (m_life) m_txt->color.a = std::clamp(m_life->timer / fadeTime, 0.0f, 1.0f);
}

bool DamagePopUp::Place() {
  if (!m_cam) return false;
  const glm::vec3 screen = m_cam->WorldToScreenPoint(m_pos);
  // A point in the camera's own plane has no place on screen; moving there would poison the
  // layout with infinities, so the number waits where it is.
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return true;
  if (eng::RectTransform* rect = GetComponent<eng::RectTransform>()) {
    rect->SetScreenPosition(glm::vec2(screen.x, screen.y));
  } else {
    transform()->SetPosition(screen);
  }
  return true;
}

}  // namespace game
