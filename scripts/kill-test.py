#!/usr/bin/env python3
"""Kills `longhaul --headless` at random moments and checks what every kill left behind.

Each worker plays one data folder: it starts the game, kills it with SIGKILL (a few at
start-up, most mid-run, some during the final save after a SIGTERM), and checks that the store
still opens, that nothing was set aside, and that the clock and the truck's position never
went back to their defaults or to before what the store held just before the kill. The next
start of the game on the same folder is the run that must open it without a word.

    scripts/kill-test.py build/release/app/longhaul --kills 1000
    scripts/kill-test.py build/release/app/longhaul --kills 10000 --jobs 12   # the long run
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

CLOCK_KEY = "zelidegtasd3"
POSITION_KEY = "ens324oner23"


def read_store(folder):
    """(clock ticks, position text) committed in the store, or None when there is no store."""
    path = os.path.join(folder, "store.db")
    if not os.path.exists(path):
        return None
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
    try:
        rows = dict(db.execute("SELECT key, value FROM kv WHERE key IN (?, ?)",
                               (CLOCK_KEY, POSITION_KEY)).fetchall())
    finally:
        db.close()
    clock = rows.get(CLOCK_KEY)
    position = rows.get(POSITION_KEY)
    as_text = lambda v: v.decode() if isinstance(v, bytes) else v
    return (int(as_text(clock)) if clock is not None else 0,
            as_text(position) if position is not None else None)


def check_file(folder):
    """Problems with the store file after a kill: integrity, files set aside."""
    problems = []
    aside = [n for n in os.listdir(folder) if ".corrupt-" in n or ".stale-" in n]
    if aside:
        problems.append(f"set aside: {aside}")
    path = os.path.join(folder, "store.db")
    if os.path.exists(path):
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True, timeout=5)
        try:
            result = db.execute("PRAGMA integrity_check").fetchone()[0]
        finally:
            db.close()
        if result != "ok":
            problems.append(f"integrity: {result}")
    return problems


def calibrate(binary, root):
    """(start-up, play) seconds on this machine: a run of one frame, and what 600 more frames
    (10 s of game, three autosaves) add. The kill moments scale with them, so that a slow
    machine still kills mid-run."""
    def timed(frames):
        folder = tempfile.mkdtemp(prefix="calibrate-", dir=root)
        started = time.monotonic()
        subprocess.run([binary, "--headless", "--scene", "Main", "--frames", str(frames), "--data-dir", folder],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        return time.monotonic() - started
    start_up = timed(1)
    # At least a quarter of a second of play, so that kills spread over many autosaves.
    return start_up, max(timed(601) - start_up, 0.25)


class Worker:
    def __init__(self, binary, kills, seed, root, timing):
        self.binary = binary
        self.start_up, self.play = timing
        self.kills = kills
        self.random = random.Random(seed)
        self.folder = tempfile.mkdtemp(prefix="data-", dir=root)
        self.log = os.path.join(self.folder, "..", os.path.basename(self.folder) + ".log")
        self.failures = []
        self.counts = {"start-up": 0, "mid-run": 0, "at quit": 0}
        self.advanced = 0  # kills after which the store held a later clock than before the run

    def start(self):
        err = open(self.log, "w")
        process = subprocess.Popen([self.binary, "--headless", "--scene", "Main", "--data-dir", self.folder],
                                   stdout=subprocess.DEVNULL, stderr=err,
                                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        return process, err

    def run(self):
        floor_clock, had_position = 0, False
        for kill in range(self.kills):
            draw = self.random.random()
            phase = "start-up" if draw < 0.1 else "mid-run" if draw < 0.85 else "at quit"
            self.counts[phase] += 1
            process, err = self.start()
            seen = None
            if phase == "start-up":
                time.sleep(self.random.uniform(0, self.start_up))
            else:
                time.sleep(self.start_up + self.random.uniform(0.1, 2) * self.play)
                try:
                    seen = read_store(self.folder)  # committed, so it must survive the kill
                except sqlite3.Error as e:
                    self.failures.append(f"kill {kill}: reading the running store: {e}")
                if phase == "at quit":
                    process.send_signal(signal.SIGTERM)
                    time.sleep(self.random.uniform(0, 0.05) * self.play)
            process.kill()
            process.wait()
            err.close()
            with open(self.log) as f:
                errors = [line for line in f if line.startswith("error:")]
            if errors:
                self.failures.append(f"kill {kill} ({phase}): the run said {errors[0].strip()}")

            problems = check_file(self.folder)
            after = read_store(self.folder)
            clock, position = after if after else (0, None)
            least = max(floor_clock, seen[0] if seen else 0)
            if clock < least:
                problems.append(f"clock went back from {least} to {clock}")
            if (had_position or (seen and seen[1])) and not position:
                problems.append("the saved position went back to the default")
            if position == "0 0 0":
                problems.append("the saved position is the zero vector")
            if problems:
                self.failures.append(f"kill {kill} ({phase}): " + "; ".join(problems))
                break
            if clock > floor_clock:
                self.advanced += 1
            floor_clock, had_position = clock, had_position or bool(position)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="lh-kill-")
    binary = os.path.abspath(args.binary)
    timing = calibrate(binary, root)
    per_worker = [args.kills // args.jobs + (1 if i < args.kills % args.jobs else 0)
                  for i in range(args.jobs)]
    workers = [Worker(binary, n, args.seed + i, root, timing)
               for i, n in enumerate(per_worker) if n]
    started = time.monotonic()
    threads = [threading.Thread(target=w.run) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    seconds = time.monotonic() - started

    failures = [f for w in workers for f in w.failures]
    counts = {phase: sum(w.counts[phase] for w in workers) for phase in workers[0].counts}
    total = sum(counts.values())
    advanced = sum(w.advanced for w in workers)
    print(f"kill-test: {total} SIGKILLs of longhaul --headless in {seconds:.0f} s "
          f"({args.jobs} at a time, seed {args.seed}; start-up {timing[0]:.2f} s, "
          f"play window {timing[1]:.2f} s): "
          + ", ".join(f"{n} {phase}" for phase, n in counts.items())
          + f"; the saved clock moved on after {advanced} of them")
    for failure in failures[:20]:
        print(f"kill-test: FAILED {failure}")
    if failures:
        print(f"kill-test: data folders kept in {root}")
        return 1
    if advanced == 0:
        print("kill-test: FAILED no kill found a later clock: nothing was saved while running")
        return 1
    shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
