/*
 * Keeps a label in step with a booster's multiplier. Update fetches the manager once, compares the
 * fresh value, type and suffix with those last shown, and calls Format only on a difference.
 */
#include "game/ui/booster_panel.h"

#include <charconv>

#include "game/battlefield/booster_manager.h"
#include "game/core/double_extension.h"
#include "game/core/game_controller.h"

namespace game {

namespace {

// The shortest decimal text that reads back as the same float: 2 → "2", 1.5 → "1.5".
std::string PlainDecimal(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
  if (ec != std::errc()) return "0";
  // to_chars writes no terminating zero, so the string is cut at end.
  return std::string(buf, end);
}

}  // namespace

std::string BoosterPanel::Format(BoostersType type, float multiplier, const std::string& sufix) {
  if (type == BoostersType::Laser) return DoubleExtension::ToShortenedString(multiplier);
  // A rocket value of 1.5 with sufix "%" gives "+1.5%"; the laser branch above drops sufix.
  return "+" + PlainDecimal(multiplier) + sufix;
}

void BoosterPanel::Update() {
  if (!m_label) return;
  if (!boosterManager) {
    GameController* gc = GameController::Instance();
    boosterManager = gc ? gc->GetBoosterManager() : nullptr;
    if (!boosterManager) return;
  }
  const float multiplier = boosterManager->getBoosterMultiplier(m_type, -1);
  // m_shownValid forces the first write, when the remembered values are still defaults.
  if (m_shownValid && multiplier == m_shownMultiplier && m_type == m_shownType &&
      sufix == m_shownSufix && m_label->text == m_shownText) {
    return;
  }
  m_label->text = Format(m_type, multiplier, sufix);
  m_shownMultiplier = multiplier;
  m_shownType = m_type;
  m_shownSufix = sufix;
  m_shownText = m_label->text;
  m_shownValid = true;
}

}  // namespace game
