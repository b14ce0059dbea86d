/*
 * Compares two world heights each frame and switches the model only when its state differs.
 */
#include "game/battlefield/model_hider.h"

#include "engine/log.h"
#include "game/battlefield/battlefield_log_ids.h"

namespace game {

void ModelHider::Update() {
  // Checked every frame, so work resumes once both are set; `m_reported` is not reset, so a later
  // loss stays silent.
  if (!model || !topBorder) {
    if (!m_reported) {
      eng::Log::Error(EffectsLog::ModelHiderIncomplete,
                      "MODEL HIDER: '" + gameObject()->name + "' needs a model and a top border");
      m_reported = true;
    }
    return;
  }
  const bool above = model->transform().position().y > topBorder->transform().position().y;
  if (model->activeSelf() != above) model->SetActive(above);
}

}  // namespace game
