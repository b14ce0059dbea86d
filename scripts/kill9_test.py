#!/usr/bin/env python3
"""Kill -9 test of saves and purchases: the game is killed at random moments, again and again,
on one data folder, and every start after a kill is checked against what the game had answered
before it.

Each round starts `tallowbeacon --headless --automation` on the folder, plays until the board is
in play, reads the state (the last answered point), then sends a burst of save-worthy commands
(buys, merges, drops onto pads, pauses, crystal-pack deliveries from the store, short steps)
without waiting, and kills the process with SIGKILL after a random delay, often in the middle of
a command. The next round's start then checks:

  corrupt  DIR/preferences.json or its record is missing or not readable JSON;
  lost     the record is older than at the last answer (an answer comes only once the saves of
           its command are on disk, and a pause is one of them), or crystals fell below it;
  double   crystals rose by more than the packs delivered in the burst that was cut short (a
           pack credited twice).

Usage: scripts/kill9_test.py [--kills N] [--binary PATH] [--seed S] [--dir DIR]
Prints one summary line per 100 kills and a JSON summary at the end (cutShort: kills that came
before the burst was answered; burstsWithASave: kills after which the record was newer than at
the last answer; packsCredited: packs paid in all); exits 1 on any fault.
"""
import argparse
import datetime as dt
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PACK = "crystals_150"
PACK_CRYSTALS = 150


def packed(moment):
    """The save's packed local date (bit 63 set, 100 ns ticks since 0001-01-01)."""
    ticks = int((moment - dt.datetime(1, 1, 1, tzinfo=dt.timezone.utc)).total_seconds()) * 10**7
    return (ticks | (1 << 63)) - (1 << 64)


def seed_folder(folder, start):
    moment = packed(start)
    cells = [-1] * 15
    cells[0] = 0
    record = {"Coins": 10000.0, "currLevel": 0, "CellRocket": cells, "LauncherCell": [-1] * 10,
              "castleLevel": 0, "castlePhase": 0, "castleHP": 0.0, "lastTimeSaved": moment,
              "cellsUnlocked": 10, "launchersUnlocked": 6, "launchTimeBoostTimer": 0.0,
              "dpsBoostTimer": 0.0, "Crystals": 6, "enableAds": True, "tutorialStep": 6,
              "lastTimeShowRateMe": moment, "disableRateMe": False, "needLevelRewarded": False,
              "isSoundEnabled": True, "isVibroEnabled": True}
    with open(os.path.join(folder, "preferences.json"), "w") as f:
        json.dump({"MySettings": json.dumps(record)}, f)


def read_record(folder):
    """The saved record, or None when the file or the record cannot be read."""
    try:
        with open(os.path.join(folder, "preferences.json"), "rb") as f:
            prefs = json.loads(f.read())
        return json.loads(prefs["MySettings"])
    except (OSError, ValueError, KeyError, TypeError):
        return None


def unconfirmed(folder):
    """Purchases the simulated store holds paid but not confirmed by the game."""
    try:
        with open(os.path.join(folder, "store_purchases.json"), "rb") as f:
            return json.loads(f.read()).get("unconfirmed", [])
    except FileNotFoundError:
        return []
    except (OSError, ValueError, AttributeError):
        return ["unreadable"]


class Game:
    def __init__(self, binary, folder, seed, now):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--automation", "--data-dir", folder, "--seed", str(seed),
             "--now", now],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def send(self, command):
        self.proc.stdin.write((json.dumps(command) + "\n").encode())
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended without answering " + json.dumps(command))
        return json.loads(line)

    def write(self, command):
        self.proc.stdin.write((json.dumps(command) + "\n").encode())
        self.proc.stdin.flush()

    def state(self):
        return self.send({"cmd": "state"})["state"]

    def play(self):
        """Steps until the board is in play, closing a window that opened at start."""
        for _ in range(200):
            s = self.state()
            if s.get("state") == "GamePlayState" and s.get("pending") is None and s.get("castle"):
                return s
            self.send({"cmd": "step", "frames": 6})
        raise RuntimeError("the game never reached play: " + json.dumps(s)[:300])

    def settle(self, folder):
        """Steps until the store has delivered again every purchase it holds unconfirmed."""
        for _ in range(300):
            if not unconfirmed(folder):
                return True
            self.send({"cmd": "step", "frames": 5})
        return False

    def kill(self):
        try:
            self.proc.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.proc.wait()
        try:
            self.proc.stdin.close()
        except OSError:
            pass


def burst(rng):
    """A few save-worthy commands; returns them and how many packs they deliver."""
    commands, packs = [], 0
    for _ in range(rng.randint(1, 8)):
        roll = rng.random()
        if roll < 0.30:
            commands.append({"cmd": "click", "target": "btnBuyRocket"})
        elif roll < 0.50:
            a, b = rng.sample(range(10), 2)
            commands.append({"cmd": "drag", "from": "cell:%d" % a, "to": "cell:%d" % b,
                             "frames": rng.randint(2, 8)})
        elif roll < 0.60:
            commands.append({"cmd": "drag", "from": "cell:%d" % rng.randrange(10),
                             "to": "pad:%d" % rng.randrange(6), "frames": 4})
        elif roll < 0.72:
            commands.append({"cmd": "app", "event": "pause"})
            commands.append({"cmd": "app", "event": "resume"})
        elif roll < 0.84:
            commands.append({"cmd": "store", "action": "deliver", "product": PACK})
            commands.append({"cmd": "step", "frames": 2})
            packs += 1
        else:
            commands.append({"cmd": "step", "frames": rng.randint(1, 30)})
    return commands, packs


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "default",
                                                         "tallowbeacon"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--dir", default=None, help="data folder (default: a fresh one)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    folder = args.dir or tempfile.mkdtemp(prefix="tb-kill9-")
    os.makedirs(folder, exist_ok=True)
    clock = dt.datetime(2026, 5, 1, 12, 0, 0, tzinfo=dt.timezone.utc)
    seed_folder(folder, clock)
    faults = {"corrupt": 0, "lost": 0, "double": 0}
    examples = []
    answered = None  # (lastTimeSaved, crystals) at the last answer of the round before
    in_flight_packs = 0
    mid_command = 0
    saved_in_burst = 0
    credited = 0
    started = time.time()
    for kill in range(1, args.kills + 1):
        record = read_record(folder)
        if record is None:
            faults["corrupt"] += 1
            examples.append("kill %d: unreadable record" % (kill - 1))
            seed_folder(folder, clock)
            record = read_record(folder)
        game = Game(args.binary, folder, rng.randrange(1 << 30),
                    clock.strftime("%Y-%m-%dT%H:%M:%SZ"))
        try:
            game.play()
            # A pack paid but not confirmed before the kill comes again now; it must be
            # credited exactly once in all.
            if not game.settle(folder):
                faults["corrupt"] += 1
                examples.append("kill %d: the store's purchases never settled" % (kill - 1))
            s = game.state()
        except (RuntimeError, ValueError, BrokenPipeError) as e:
            game.kill()
            print("the game did not start after kill %d: %s" % (kill - 1, e), file=sys.stderr)
            return 2
        if answered is not None:
            saved_at, crystals = answered
            gained = s["crystals"] - crystals
            if record["lastTimeSaved"] < saved_at or gained < 0:
                faults["lost"] += 1
                examples.append("kill %d: record older than its last answer (%d < %d) or "
                                "crystals %d -> %d" % (kill - 1, record["lastTimeSaved"], saved_at,
                                                      crystals, s["crystals"]))
            if record["lastTimeSaved"] > saved_at:
                saved_in_burst += 1
            if gained > 0:
                credited += gained // PACK_CRYSTALS
            if gained > PACK_CRYSTALS * in_flight_packs:
                faults["double"] += 1
                examples.append("kill %d: crystals %d -> %d with %d pack(s) in flight" %
                                (kill - 1, crystals, s["crystals"], in_flight_packs))
        # The point the next start is held to: what this run has answered.
        now_record = read_record(folder)
        answered = (now_record["lastTimeSaved"], s["crystals"])
        clock = dt.datetime.strptime(s["wallClock"][:19], "%Y-%m-%dT%H:%M:%S").replace(
            tzinfo=dt.timezone.utc) + dt.timedelta(seconds=5)
        commands, in_flight_packs = burst(rng)
        for c in commands:
            game.write(c)
        time.sleep(rng.random() * 0.03)
        game.kill()
        answers = len(game.proc.stdout.readlines())
        game.proc.stdout.close()
        if answers < len(commands):
            mid_command += 1
        if kill % 100 == 0:
            print("%d kills, %.0f s: %s" % (kill, time.time() - started, json.dumps(faults)),
                  flush=True)
    leftovers = [n for n in os.listdir(folder) if ".tmp" in n]
    summary = {"kills": args.kills, "cutShort": mid_command, "burstsWithASave": saved_in_burst,
               "packsCredited": credited, **faults,
               "temporariesLeft": len(leftovers), "seconds": round(time.time() - started),
               "folder": folder}
    print(json.dumps(summary))
    for e in examples[:10]:
        print("  " + e)
    if args.dir is None and not any(faults.values()):
        shutil.rmtree(folder, ignore_errors=True)
    return 1 if any(faults.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
