// CastleManager: which castle stands in front of the pads, and the change-over to the next one.
//
// There are eight level scenes, "Level0" to "Level7", used in a cycle. Each brings a root
// "CylinderBase" carrying the castle on its child "Building". At start `Init` loads the saved
// scene (additively, asynchronously) and puts the castle into the saved phase and hit points
// (CASTLE_MANAGER_INIT). When the last phase falls `ShowWinDialog` clears the pads' rockets and
// switches to the level-complete screen; closing it calls `NextCastle`, which loads the next
// scene beside the current one with its castle a quarter turn away, and turns the environment
// `enviro` to bring it into view (CASTLE_IMPACT, CASTLE_DESTROYED at the start; NEW_CASTLE at
// the end, after 1 s + 5 s). Meanwhile `IsChanging` is set, the old castle's monument pops up,
// and at the end the old scene is unloaded: two level scenes are loaded only during a change-over.
//
// What a save records of the castles (`CastleToSave`): the castle being fought, its phase and the
// hit points left. Once the last phase has fallen nothing but the level-complete window stands
// between the player and the next castle, so from then on a save records the castle that comes
// next, in its first phase with no hit points given (read back as fresh): a game saved while the
// window is up, or while the next scene loads, starts at that castle instead of a beaten one.
//
// Saved values the scene cannot hold (a castle index outside 0..7, a phase the castle does not
// have, hit points that are not a number, negative or above the phase's maximum) are corrected
// with a warning. A second NextCastle while a change-over is under way is refused with a warning,
// so a scene is never loaded twice or left behind. Log lines begin with "CASTLE MANAGER: ".
#pragma once

#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scenes.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/battlefield/castle.h"

namespace game {

class CastleManager : public eng::Component {
 public:
  using LoadCallback = std::function<void(const eng::SceneOperation&)>;

  // Seconds between the start of the change-over and the start of the turn, and of the turn.
  static constexpr float kTurnDelay = 1.0f;
  static constexpr float kTurnDuration = 5.0f;
  // World height of the castle ground, where a monument pops up.
  static constexpr float kMonumentHeight = 45.0f;

  // ---- scene-set ----
  eng::Transform* enviro = nullptr;  // carries the base of every loaded castle

  int BuildingIndex() const { return buildingIndex; }
  // The current castle; null until the first level scene has loaded.
  Castle* GetCastle() const { return m_castle.get(); }
  bool IsChanging() const { return m_isChanging; }
  // A level scene is being loaded (start-up or the next castle).
  bool IsLoading() const { return m_loading; }

  // The castle part of a save record: scene number, phase index, hit points of that phase.
  struct SavedCastle {
    int level = 0;
    int phase = 0;
    float hp = 0.0f;  // 0: the phase starts fresh
  };
  // What a save records now (see the top of this file). Only meaningful while GetCastle() is set.
  SavedCastle CastleToSave() const;

  eng::Ref<Castle> prevCastle;
  int prevBuildingIndex = 0;

  // Loads the saved level scene (the game controller's loaded record) at start.
  void Init();
  // Loads scene "Level" + level additively and asynchronously; calls back when done.
  void LoadLevel(int level, LoadCallback callback);
  void InitialLevelLoaded(const eng::SceneOperation& operation);
  void NextLevelLoaded(const eng::SceneOperation& operation);
  // Advances to the next level scene (0 after 7).
  void NextCastle();
  void TransitionToNextCastle();
  // End of level: the pads' rockets go, the level-complete screen comes.
  void ShowWinDialog();

  void Awake() override;

 private:
  // Finds "CylinderBase" of scene `level` and its "Building" castle; logs what is missing.
  Castle* TakeCastle(int level, eng::GameObject*& base);
  void EndTransition();
  void PopUpMonument(Castle* castle);
  // The heads-up display's castle bar, hidden while castles change.
  void ShowBuildingHP();

  int buildingIndex = 0;
  eng::Ref<Castle> m_castle;
  bool m_isChanging = false;
  bool m_loading = false;
  eng::TweenHandle m_turn;
};

}  // namespace game
