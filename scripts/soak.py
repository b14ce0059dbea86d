#!/usr/bin/env python3
"""Soak: a long stretch of simulated play on one data folder, then the size of every file the
game wrote and the memory it held.

The game runs `--headless --automation` with its log file in the data folder. A simple player
buys rockets, merges pairs, puts rockets on pads, lets time pass in steps of a few minutes,
sends the game to the background and back now and then, and restarts it every few hours, until
the simulated time asked for has passed. At the end it prints, as JSON: the files of the folder
with their sizes, the largest, the peak resident memory of the last game process, and whether
the saved record reads back.

Usage: scripts/soak.py [--hours 24] [--binary PATH] [--dir DIR] [--seed S]
Exits 1 when a file passes --max-mb (default 10) or the record is unreadable.
"""
import argparse
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time


class Game:
    def __init__(self, binary, folder, seed, now):
        args = [binary, "--headless", "--automation", "--data-dir", folder, "--seed", str(seed),
                "--log-file", os.path.join(folder, "game.log")]
        if now:
            args += ["--now", now]
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)

    def send(self, command):
        self.proc.stdin.write((json.dumps(command) + "\n").encode())
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("the game ended at " + json.dumps(command))
        return json.loads(line)

    def state(self):
        return self.send({"cmd": "state"})["state"]

    def peak_rss_kb(self):
        try:
            with open("/proc/%d/status" % self.proc.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def quit(self):
        try:
            self.send({"cmd": "quit"})
        except (RuntimeError, BrokenPipeError):
            pass
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


def play_until_in_play(game):
    for _ in range(400):
        s = game.state()
        if s.get("state") == "GamePlayState" and s.get("pending") is None and s.get("castle"):
            return s
        # Whatever window stands in the way (offline earnings, a reward) is closed as a player
        # would: the back key, then a few frames.
        if s.get("state") not in ("GamePlayState",) and not str(s.get("state", "")).startswith(
                "Tutorial"):
            game.send({"cmd": "key", "key": "back"})
        game.send({"cmd": "step", "frames": 10})
    return game.state()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--hours", type=float, default=24.0)
    parser.add_argument("--binary", default=os.path.join(here, "..", "build", "default",
                                                         "tallowbeacon"))
    parser.add_argument("--dir", default=None)
    parser.add_argument("--seed", type=int, default=3)
    parser.add_argument("--max-mb", type=float, default=10.0)
    parser.add_argument("--restart-hours", type=float, default=4.0)
    args = parser.parse_args()

    rng = random.Random(args.seed)
    folder = args.dir or tempfile.mkdtemp(prefix="tb-soak-")
    os.makedirs(folder, exist_ok=True)
    # The tutorial is done: the record a player has after it.
    cells = [-1] * 15
    cells[0] = 0
    record = {"Coins": 10000.0, "currLevel": 0, "CellRocket": cells, "LauncherCell": [-1] * 10,
              "cellsUnlocked": 10, "launchersUnlocked": 6, "Crystals": 6, "tutorialStep": 6}
    if not os.path.exists(os.path.join(folder, "preferences.json")):
        with open(os.path.join(folder, "preferences.json"), "w") as f:
            json.dump({"MySettings": json.dumps(record)}, f)

    started = time.time()
    simulated = 0.0
    now = "2026-05-01T12:00:00Z"
    peak_kb = 0
    restarts = 0
    while simulated < args.hours * 3600:
        game = Game(args.binary, folder, rng.randrange(1 << 30), now)
        play_until_in_play(game)
        session = 0.0
        while session < args.restart_hours * 3600 and simulated < args.hours * 3600:
            for _ in range(rng.randint(1, 4)):
                game.send({"cmd": "click", "target": "btnBuyRocket"})
            for _ in range(rng.randint(0, 6)):
                a, b = rng.sample(range(15), 2)
                game.send({"cmd": "drag", "from": "cell:%d" % a, "to": "cell:%d" % b,
                           "frames": 4})
            for _ in range(rng.randint(0, 2)):
                game.send({"cmd": "drag", "from": "cell:%d" % rng.randrange(15),
                           "to": "pad:%d" % rng.randrange(10), "frames": 4})
            if rng.random() < 0.05:
                game.send({"cmd": "app", "event": "pause"})
                game.send({"cmd": "app", "event": "resume"})
            seconds = rng.choice([30, 60, 120, 300])
            game.send({"cmd": "advance", "seconds": seconds})
            session += seconds
            simulated += seconds
            play_until_in_play(game)
        s = game.state()
        now = s["wallClock"][:19] + "Z"
        peak_kb = max(peak_kb, game.peak_rss_kb())
        game.quit()
        restarts += 1

    files = {}
    for root, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(root, n)
            files[os.path.relpath(p, folder)] = os.path.getsize(p)
    largest = max(files.items(), key=lambda kv: kv[1])
    try:
        with open(os.path.join(folder, "preferences.json"), "rb") as f:
            readable = isinstance(json.loads(json.loads(f.read())["MySettings"]), dict)
    except (OSError, ValueError, KeyError):
        readable = False
    summary = {"simulatedHours": round(simulated / 3600, 2), "wallSeconds": round(time.time() - started),
               "runs": restarts, "files": files, "totalBytes": sum(files.values()),
               "largest": {largest[0]: largest[1]}, "peakRssMB": round(peak_kb / 1024, 1),
               "recordReadable": readable, "folder": folder}
    print(json.dumps(summary, indent=1))
    ok = readable and largest[1] <= args.max_mb * 1024 * 1024
    if args.dir is None and ok:
        shutil.rmtree(folder, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
