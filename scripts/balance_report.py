#!/usr/bin/python3
"""Draws the balance report from tallowbeacon-sim runs: an HTML page with PNG plots.

Reads every RUN.csv in the runs folder that has its RUN.summary.json beside it (one per
policy, as scripts/balance.sh writes them) and writes report.html with its plots: coins and
damage per second over time (log scale), the level reached over time, the time between new
levels, the time each castle took, the coins by source, per policy the time to each new level
and each of the first 8 castles with the pacing rules checked, and each offline reward taken
against the play before it. With --before DIR, the same
tables of an earlier set of runs are shown beside them.

Usage: /usr/bin/python3 scripts/balance_report.py RUNS_DIR [--out RUNS_DIR/report.html]
       [--before OLD_RUNS_DIR]
"""
import argparse
import html
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import pandas as pd  # noqa: E402

ORDER = ["buy", "shop", "ads", "away", "crystals"]
# The economy is tuned to the rules for these players; the others are shown beside them.
RULED = ["buy", "shop"]
CASTLES_SHOWN = 8
# The pacing rules the economy is tuned to.
MAX_GAP_RATIO = 1.5
MAX_EARLY_GAP_S = 600.0
EARLY_S = 2 * 3600.0
FLOOR_S = 60.0


def load_runs(folder):
    runs = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".summary.json"):
            continue
        stem = name[: -len(".summary.json")]
        csv = os.path.join(folder, stem + ".csv")
        if not os.path.exists(csv):
            continue
        with open(os.path.join(folder, name)) as f:
            summary = json.load(f)
        runs[summary["policy"]] = (summary, pd.read_csv(csv))
    return dict(sorted(runs.items(), key=lambda kv: ORDER.index(kv[0]) if kv[0] in ORDER else 99))


def level_times(summary):
    return [(l["level"], l["timeline_s"]) for l in summary["levels"]]


def gaps(summary):
    """Seconds from each new level to the next, starting from the start of play."""
    out, last = [], 0.0
    for level, t in level_times(summary):
        out.append((level, t - last))
        last = t
    return out


def castle_durations(summary):
    out, last = [], 0.0
    for c in summary["castles"]:
        out.append((c["castle"], c["timeline_s"] - last))
        last = c["timeline_s"]
    return out


def pacing_problems(summary):
    """The pacing rules broken by a run, in words (empty when it keeps them all)."""
    problems = []
    g = gaps(summary)
    # The tutorial's first levels come within seconds; from level 4 on the gaps are play.
    # Gaps under a minute count as a minute: the tutorial's first levels come within seconds.
    for (la, a), (lb, b) in zip(g, g[1:]):
        if b > MAX_GAP_RATIO * max(a, FLOOR_S):
            problems.append(f"level {lb} took {b / 60:.1f} min, over {MAX_GAP_RATIO}x the "
                            f"{a / 60:.1f} min before it")
    # A run that ends long after its last new level has stalled there.
    if g:
        last_level, last_t = level_times(summary)[-1]
        open_gap = summary["timeline_s"] - last_t
        # After the catalog's last rocket there is no next one to wait for.
        done = last_level >= summary.get("max_level", 10**9)
        if open_gap > MAX_GAP_RATIO * max(g[-1][1], FLOOR_S) and not done:
            problems.append(f"no level after {last_level} for the last {open_gap / 60:.1f} min "
                            f"of the run")
        if last_t + MAX_EARLY_GAP_S < min(summary["timeline_s"], EARLY_S) and not done:
            problems.append(f"no level after {last_level} from {clock(last_t)} on, within the "
                            f"first two hours")
    for (level, t), (_, gap) in zip(level_times(summary), g):
        if t <= EARLY_S and gap > MAX_EARLY_GAP_S:
            problems.append(f"level {level} came {gap / 60:.1f} min after the one before, "
                            f"within the first two hours")
    d = castle_durations(summary)
    for (na, a), (nb, b) in zip(d, d[1:]):
        if nb <= CASTLES_SHOWN and b <= a:
            problems.append(f"castle {nb} took {b / 60:.1f} min, not longer than castle "
                            f"{na} ({a / 60:.1f} min)")
    return problems


def clock(seconds):
    s = int(round(seconds))
    return f"{s // 3600}:{s // 60 % 60:02d}:{s % 60:02d}"


def plot(name, folder, draw):
    fig, ax = plt.subplots(figsize=(9, 4.6), dpi=100)
    draw(ax)
    ax.grid(True, alpha=0.3)
    if ax.get_legend_handles_labels()[0]:
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(folder, name))
    plt.close(fig)
    return name


def draw_all(runs, folder):
    pics = []
    hours = "hours (play and time away)"

    def per_policy(line, title, xlabel=hours, ylabel=None, log=True):
        """A plot with the lines of every policy: line(ax, i, policy, summary, df) draws one."""
        def draw(ax):
            for i, (policy, (summary, df)) in enumerate(runs.items()):
                line(ax, i, policy, summary, df)
            if log:
                ax.set_yscale("log")
            ax.set_xlabel(xlabel)
            if ylabel:
                ax.set_ylabel(ylabel)
            ax.set_title(title)
        return draw

    def coins(ax, i, policy, summary, df):
        ax.plot(df["timeline_s"] / 3600.0, df["coins"].clip(lower=1e-3), label=policy)
    pics.append(("Coins over time", plot("coins.png", folder, per_policy(coins, "Coins held"))))

    def dps(ax, i, policy, summary, df):
        for column, style, kind in (("base_dps", "-", "base"), ("dps", ":", "boosted")):
            ax.plot(df["timeline_s"] / 3600.0, df[column].clip(lower=1e-3), color=f"C{i}",
                    linestyle=style, label=f"{policy} {kind}")
    pics.append(("Damage per second", plot("dps.png", folder, per_policy(
        dps, "Damage per second (base, and with boosts)"))))

    def levels(ax, i, policy, summary, df):
        pts = [(0.0, 0)] + [(t / 3600.0, l) for l, t in level_times(summary)]
        ax.step([p[0] for p in pts], [p[1] for p in pts], where="post", label=policy)
    pics.append(("Level over time", plot("levels.png", folder, per_policy(
        levels, "Level reached", ylabel="best rocket level", log=False))))

    def level_gaps(ax, i, policy, summary, df):
        g = gaps(summary)
        ax.plot([l for l, _ in g], [max(s, 1.0) / 60.0 for _, s in g], marker="o", label=policy)
    pics.append(("Time between new levels", plot("level_gaps.png", folder, per_policy(
        level_gaps, "Time between new levels", xlabel="new level",
        ylabel="minutes since the level before"))))

    def castles(ax):
        names = list(runs)
        width = 0.8 / max(len(names), 1)
        for i, policy in enumerate(names):
            d = castle_durations(runs[policy][0])
            ax.bar([n + (i - len(names) / 2 + 0.5) * width for n, _ in d],
                   [s / 60.0 for _, s in d], width=width, label=policy)
        ax.set_yscale("log")
        ax.set_xlabel("castle")
        ax.set_ylabel("minutes")
        ax.set_title("Time per castle (play and time away)")
    pics.append(("Time per castle", plot("castles.png", folder, castles)))

    def income(ax):
        names = list(runs)
        sources = sorted({k for s, _ in runs.values() for k in s["income"]})
        bottom = [0.0] * len(names)
        for src in sources:
            vals = [runs[p][0]["income"].get(src, 0.0) for p in names]
            ax.bar(names, vals, bottom=bottom, label=src)
            bottom = [b + v for b, v in zip(bottom, vals)]
        ax.set_yscale("log")
        ax.set_ylabel("coins earned")
        ax.set_title("Coins by source")
    pics.append(("Coins by source", plot("income.png", folder, income)))
    return pics


def milestone_table(runs, title, levels_shown):
    head = "".join(f"<th>{html.escape(p)}</th>" for p in runs)
    rows = []
    for level in range(1, levels_shown + 1):
        cells = []
        for summary, _ in runs.values():
            t = dict(level_times(summary)).get(level)
            cells.append(f"<td>{clock(t) if t is not None else '—'}</td>")
        rows.append(f"<tr><th>level {level}</th>{''.join(cells)}</tr>")
    for n in range(1, CASTLES_SHOWN + 1):
        cells = []
        for summary, _ in runs.values():
            c = summary["castles"]
            cells.append(f"<td>{clock(c[n - 1]['timeline_s']) if len(c) >= n else '—'}</td>")
        rows.append(f"<tr><th>castle {n}</th>{''.join(cells)}</tr>")
    return (f"<h3>{html.escape(title)}</h3><table><tr><th></th>{head}</tr>"
            + "".join(rows) + "</table>")


def offline_table(runs):
    """Per offline reward taken: what it paid against what the session before it earned."""
    rows = []
    for policy, (_, df) in runs.items():
        taken = df["offline_taken"].diff().fillna(df["offline_taken"]) > 0
        start = 0
        for i in df.index[taken]:
            paid = df.at[i, "income_offline"] - (df.at[start, "income_offline"] if start else 0.0)
            earned = df.at[i - 1, "income_rockets"] - df.at[start, "income_rockets"] if i > start else 0.0
            ratio = f"{paid / earned:.1f}×" if earned > 0 else "—"
            rows.append(f"<tr><th>{html.escape(policy)}</th><td>{clock(df.at[i, 'timeline_s'])}</td>"
                        f"<td>{df.at[i, 'level']}</td><td>{paid:.3g}</td><td>{earned:.3g}</td>"
                        f"<td>{ratio}</td></tr>")
            start = i
    if not rows:
        return ""
    return ("<h2>Offline rewards</h2><p>Each reward taken, against the coins the launch pads "
            "earned in the play since the one before.</p><table><tr><th></th><th>taken at</th>"
            "<th>level</th><th>paid</th><th>session before</th><th>reward / session</th></tr>"
            + "".join(rows) + "</table>")


def facts_table(runs):
    head = "".join(f"<th>{html.escape(p)}</th>" for p in runs)
    def row(label, fn):
        return f"<tr><th>{label}</th>" + "".join(
            f"<td>{html.escape(str(fn(s)))}</td>" for s, _ in runs.values()) + "</tr>"
    rows = [
        row("timeline", lambda s: clock(s["timeline_s"])),
        row("played", lambda s: clock(s["played_s"])),
        row("best level", lambda s: s["final"]["level"]),
        row("castles beaten", lambda s: len(s["castles"])),
        row("rockets by way", lambda s: ", ".join(f"{k} {v}" for k, v in s["rockets"].items() if v)),
        row("adverts watched", lambda s: s["adverts"]),
        row("interstitials", lambda s: s["interstitials"]),
        row("offline rewards", lambda s: ", ".join(f"{k} {v}" for k, v in s["offline"].items()) or "—"),
        row("coins by source", lambda s: ", ".join(f"{k} {v:.3g}" for k, v in s["income"].items())),
        row("crystals spent", lambda s: s["crystals_spent"]),
    ]
    return f"<table><tr><th></th>{head}</tr>{''.join(rows)}</table>"


def pacing_section(runs):
    out = []
    for policy, (summary, _) in runs.items():
        problems = pacing_problems(summary)
        verdict = "keeps every pacing rule" if not problems else "breaks a pacing rule"
        if policy not in RULED:
            verdict += " (shown for comparison; the rules bind " + " and ".join(RULED) + ")"
        items = "".join(f"<li>{html.escape(p)}</li>" for p in problems)
        out.append(f"<p><b>{html.escape(policy)}</b>: {verdict}</p><ul>{items}</ul>")
    return "".join(out)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("runs")
    ap.add_argument("--out")
    ap.add_argument("--before")
    args = ap.parse_args(argv)
    runs = load_runs(args.runs)
    if not runs:
        print(f"balance_report: no runs (RUN.csv with RUN.summary.json) in {args.runs}",
              file=sys.stderr)
        return 1
    out = args.out or os.path.join(args.runs, "report.html")
    folder = os.path.dirname(os.path.abspath(out))
    os.makedirs(folder, exist_ok=True)
    pics = draw_all(runs, folder)
    parts = ["<!doctype html><meta charset='utf-8'><title>Tallow Beacon balance report</title>",
             "<style>body{font-family:sans-serif;margin:2em;max-width:1000px}"
             "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #ccc;"
             "padding:2px 8px;text-align:right}th{background:#f4f4f4}</style>",
             "<h1>Tallow Beacon balance report</h1>",
             "<p>Each policy plays the real game headless from a first launch (tallowbeacon-sim). "
             "Times are on the player's timeline: play plus time away (h:mm:ss).</p>",
             "<h2>Pacing rules</h2><p>No gap between new levels is more than "
             f"{MAX_GAP_RATIO}× the one before it (a gap under a minute counts as a minute), "
             "and none is left open that long at the end of a run; no gap over "
             f"{MAX_EARLY_GAP_S / 60:.0f} minutes in the first two hours; each of the first "
             f"{CASTLES_SHOWN} castles takes longer than the one before.</p>",
             pacing_section(runs),
             "<h2>Milestones</h2>"]
    before = load_runs(args.before) if args.before else {}
    # Every level any run reached, so a table shows the whole climb.
    shown = max(l["level"] for r in (runs, before) for s, _ in r.values() for l in s["levels"])
    parts.append(milestone_table(runs, "These runs", shown))
    if before:
        parts.append(milestone_table(before, "Before (" + args.before + ")", shown))
    parts += ["<h2>Runs</h2>", facts_table(runs), offline_table(runs)]
    for title, name in pics:
        parts.append(f"<h2>{html.escape(title)}</h2><img src='{html.escape(name)}' width='900'>")
    with open(out, "w") as f:
        f.write("\n".join(parts) + "\n")
    print(f"balance_report: wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
