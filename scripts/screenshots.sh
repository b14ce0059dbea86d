#!/usr/bin/env bash
# Pictures of the game for reviews: every screen and window at every screen shape the game is
# drawn for — 9:16 (540 x 960), 9:19.5 (444 x 960), 9:21 (411 x 960), 3:4 (720 x 960) and two
# desktop windows, landscape (1280 x 720) and 5:4 (1280 x 1024), which show the game in a centred
# portrait frame — taken through the automation interface (docs/automation.md), on SDL's
# offscreen video driver unless SDL_VIDEODRIVER says otherwise.
#
#   scripts/screenshots.sh [OUT_DIR] [BINARY]
#
# OUT_DIR defaults to ./screenshots, BINARY to build/default/tallowbeacon; SHAPES (a space-separated
# list of WxH) picks other window sizes, SCENES (space-separated: windows upgrade offline complete
# merge laser change) only some of the scenes. Each scene starts the game afresh on a saved game of its
# own in a temporary data directory, steps it to the moment worth a picture and asks for a
# screenshot; the PNG files are named after the shape and the scene (OUT_DIR/540x960/play.png).
# The picture is the game's frame: a desktop window's backdrop beside it is not in it.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-screenshots}"
bin="${2:-$here/../build/default/tallowbeacon}"
if [[ ! -x "$bin" ]]; then
  echo "screenshots: no game binary at $bin (build it, or pass its path)" >&2
  exit 2
fi
mkdir -p "$out"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

export SHAPES="${SHAPES:-540x960 444x960 411x960 720x960 1280x720 1280x1024}"

exec python3 - "$bin" "$(cd "$out" && pwd)" <<'PY'
import calendar, json, os, shutil, subprocess, sys, tempfile

BIN, ROOT = sys.argv[1], sys.argv[2]
OUT = ROOT
SIZE = "540x960"
NOW = "2026-05-01T12:00:00Z"
NOW_UNIX = calendar.timegm((2026, 5, 1, 12, 0, 0))


def packed(unix_seconds):
    # A saved moment: bit 63 set, 100 ns ticks since 0001-01-01 (UTC).
    return (1 << 63 | (621355968000000000 + int(unix_seconds) * 10_000_000)) - (1 << 64)


def record(**changes):
    r = {"Coins": 10000.0, "currLevel": 0, "CellRocket": [0] + [-1] * 14,
         "LauncherCell": [-1] * 10, "castleLevel": 0, "castlePhase": 0, "castleHP": 0.0,
         "lastTimeSaved": packed(NOW_UNIX), "cellsUnlocked": 10, "launchersUnlocked": 6,
         "launchTimeBoostTimer": 0.0, "dpsBoostTimer": 0.0, "Crystals": 6, "enableAds": True,
         "tutorialStep": 6, "lastTimeShowRateMe": packed(NOW_UNIX), "disableRateMe": False,
         "needLevelRewarded": False, "isSoundEnabled": True, "isVibroEnabled": True}
    r.update(changes)
    return r


FULL_BOARD = dict(Coins=1.0e9, currLevel=14, cellsUnlocked=15, launchersUnlocked=10,
                  CellRocket=[14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 14, 13, 12, 11, 10],
                  LauncherCell=list(range(10)))


class Game:
    def __init__(self, name, saved):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="tb_shots_")
        with open(os.path.join(self.dir, "preferences.json"), "w") as f:
            json.dump({"MySettings": json.dumps(saved)}, f)
        self.log = open(os.path.join(self.dir, "stderr.txt"), "w")
        self.p = subprocess.Popen(
            [BIN, "--automation", "--data-dir", self.dir, "--seed", "7", "--now", NOW,
             "--window", SIZE],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.log, text=True)

    def send(self, **cmd):
        self.p.stdin.write(json.dumps(cmd) + "\n")
        self.p.stdin.flush()
        line = self.p.stdout.readline()
        if not line:
            raise RuntimeError(f"{self.name}: the game ended (log in {self.dir}/stderr.txt)")
        answer = json.loads(line)
        if not answer.get("ok"):
            raise RuntimeError(f"{self.name}: {cmd} answered {answer}")
        return answer

    def state(self):
        return self.send(cmd="state")["state"]

    def advance(self, seconds):
        self.send(cmd="advance", seconds=seconds)

    def wait(self, done, seconds=20.0, what="the awaited state"):
        for _ in range(int(seconds * 10)):
            s = self.state()
            if done(s):
                return s
            self.send(cmd="step", frames=6)
        raise RuntimeError(f"{self.name}: {what} did not come; last state {self.state()}")

    def play(self):
        return self.wait(lambda s: s["state"] == "GamePlayState" and s["pending"] is None
                         and s["castle"] is not None, what="play")

    def back_to_play(self):
        # Each open window by its close button (the back key while playing would quit the game).
        for _ in range(4):
            s = self.state()
            if s["state"] == "GamePlayState" and s["pending"] is None and not s["windows"]:
                return
            for w in s["windows"]:
                if self.send(cmd="click", target=f"{w}/btnClose").get("clicked"):
                    break
            self.advance(1.0)
        raise RuntimeError(f"{self.name}: the windows did not close; state {self.state()}")

    def click(self, target):
        a = self.send(cmd="click", target=target)
        if not a.get("clicked"):
            raise RuntimeError(f"{self.name}: {target} not clicked: {a}")

    def shot(self, name):
        path = os.path.join(OUT, name + ".png")
        self.send(cmd="screenshot", path=path)
        print(path)

    def close(self):
        try:
            self.send(cmd="quit")
        except RuntimeError:
            pass
        self.p.stdin.close()
        self.p.wait(timeout=60)
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def scene(name, saved, steps):
    if os.environ.get("SCENES") and name not in os.environ["SCENES"].split():
        return
    g = Game(name, saved)
    try:
        steps(g)
    finally:
        g.close()


def windows_from_play(g):
    g.play()
    g.click("btnBuyRocket")
    g.send(cmd="drag", **{"from": "cell:1", "to": "pad:0", "frames": 20})
    g.advance(3.0)
    g.shot("play")
    for name, button in [("rocket_shop", "btnShop"), ("boosters_shop", "btnUpgrade"),
                         ("crystal_shop", "btnCrystalsShop"), ("settings", "btnSettings")]:
        g.click(button)
        g.advance(1.0)
        g.shot(name)
        if name == "settings":
            g.click("panelRateUs")
            g.advance(1.0)
            g.shot("rate_me")
        g.back_to_play()
    g.click("btnBuyRocket")  # two rockets of the first level: their merge is a new rocket
    s = g.state()
    cells = [i for i, r in enumerate(s["cells"]) if r == 0 and s["cellPads"][i] < 0]
    g.send(cmd="drag", **{"from": f"cell:{cells[0]}", "to": f"cell:{cells[1]}", "frames": 20})
    g.wait(lambda s: s["state"] == "ShowNewRocketState", 5.0, "the new rocket window")
    g.advance(1.0)
    g.shot("new_rocket")


def upgrade_offer(g):
    g.play()
    g.click("btnShop")
    g.advance(0.5)
    g.click("ShopWindow/row:2/btnBuy")
    g.wait(lambda s: s["state"] == "UpgradeRocketState", 5.0, "the upgrade offer")
    g.advance(1.0)
    g.shot("upgrade_offer")


def late_previews(g):
    # The largest rockets in the windows that show one on its own.
    g.play()
    g.send(cmd="drag", **{"from": "cell:0", "to": "cell:1", "frames": 20})
    g.wait(lambda s: s["state"] == "ShowNewRocketState", 5.0, "the new rocket window")
    g.advance(1.0)
    g.shot("new_rocket_late")


def offline_earnings(g):
    g.wait(lambda s: s["state"] == "ShowOfflineEarningsState", 20.0, "the offline earnings")
    g.advance(1.5)
    g.shot("offline_earnings")


def level_complete_and_change(g):
    g.play()
    g.wait(lambda s: s["state"] == "LevelCompleteState", 120.0, "the level complete window")
    g.advance(0.3)
    g.shot("level_complete_fall")  # the castle falls before the window is drawn
    g.advance(0.7)
    g.shot("level_complete")
    g.advance(2.1)
    g.shot("level_complete_reward")


def merge_burst(g):
    g.play()
    s = g.state()
    cells = [i for i, r in enumerate(s["cells"]) if r == 2 and s["cellPads"][i] < 0]
    g.send(cmd="drag", **{"from": f"cell:{cells[0]}", "to": f"cell:{cells[1]}", "frames": 20})
    g.send(cmd="step", frames=5)
    g.shot("merge_burst")


def laser_shot(g):
    g.play()
    g.send(cmd="tap", target="castle")
    g.send(cmd="step", frames=4)
    g.shot("laser_beam")
    g.advance(0.4)
    g.shot("laser_cooldown")


def fleet(g):
    # Every rocket on the board side by side, so each tier's shape can be told from its
    # neighbours'; the shop's rows show the first previews whole.
    g.play()
    g.advance(1.0)
    g.shot(g.name)
    if g.name == "fleet_low":
        g.click("btnShop")
        g.advance(1.0)
        g.shot("rocket_shop_all")


def castle_change(g):
    g.play()
    g.advance(2.0)
    g.send(cmd="cheat", name="nextCastle")
    g.wait(lambda s: s["castle"] and s["castle"]["changing"], 10.0, "the castle change")
    g.advance(1.0 + 1.5)  # past the turn's delay, a little into the turn
    g.shot("castle_change_early")
    g.advance(1.5)
    g.shot("castle_change_mid")
    g.wait(lambda s: s["castle"] and not s["castle"]["changing"], 15.0, "the end of the change")
    g.advance(0.5)
    g.shot("castle_change_done")


for SIZE in os.environ["SHAPES"].split():
    OUT = os.path.join(ROOT, SIZE)
    os.makedirs(OUT, exist_ok=True)
    scene("windows", record(), windows_from_play)
    scene("upgrade", record(Coins=100000.0, currLevel=9, Crystals=5,
                            CellRocket=[9, 8] + [-1] * 13), upgrade_offer)
    scene("offline", record(lastTimeSaved=packed(NOW_UNIX - 2 * 3600), **FULL_BOARD),
          offline_earnings)
    scene("complete", record(**FULL_BOARD), level_complete_and_change)
    scene("merge", record(CellRocket=[2, 2, 1] + [-1] * 12, currLevel=3), merge_burst)
    scene("laser", record(boostersData=[{"BoosterType": 0, "Level": 1}]), laser_shot)
    scene("new_rocket_late", record(Coins=1.0e9, currLevel=28, CellRocket=[28, 28] + [-1] * 13),
          late_previews)
    for name, first in [("fleet_low", 0), ("fleet_high", 15)]:
        scene(name, record(Coins=1.0e9, currLevel=29, cellsUnlocked=15, launchersUnlocked=10,
                           CellRocket=list(range(first, first + 15))), fleet)
    scene("change", record(CellRocket=[3, 2] + [-1] * 13, currLevel=3,
                           LauncherCell=[0] + [-1] * 9), castle_change)
PY
