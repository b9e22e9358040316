#!/usr/bin/env python3
"""Rondisk's sound stream and start beside their floors, in one run on one image.

    bench/stream.py [--build DIR] [--runs N] [--seconds S] [--server pulseaudio|pipewire] [--json FILE]
                    [--start-only]

For each route to the sound server, ALSA's pulse device (`alsa:pulse`, peer `aplay -D pulse`)
and the server's own protocol (`pulse`, peer `paplay`): the CPU seconds per minute of the
player and of the sound server while the same track plays (nothing else playing), and the wake-ups per second of
each of the player's threads (voluntary context switches, by thread name). Then the start:
from exec to the first sample of an auto-played track (Rondisk, against aplay's and paplay's
first sample), to the window mapped and its peak RSS (against rondisk-bench-qtpeer, a Qt
program with a label and a button); Rondisk and its peer start in turn, run by run, so that
the machine's load falls on both alike. Medians of N runs; ratios only within the run. Uses
compare.py's session (Xvfb, a null sink captured sample by sample), on PipeWire with
WirePlumber and its pulse server with --server pipewire. With --start-only it measures only
the start (first sample, window, RSS), not the stream's costs. Not a test: it asserts nothing.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare  # noqa: E402

compare_args = None
from compare import FRAME, Capture, Image, Rondisk, Session, first_sound, proc_cost, say  # noqa: E402


def server_pids(session, server):
    """The session's own sound server processes (other sessions' may run beside it)."""
    names = ("pipewire", "pipewire-pulse", "wireplumber") if server == "pipewire" else ("pulseaudio",)
    return [p.pid for p in session.procs if p.args[0] in names and p.poll() is None]


def threads(pid):
    """{thread name: voluntary context switches} of a process (threads of one name summed)."""
    out = {}
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                    name = f.read().strip()
                with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                    for line in f:
                        if line.startswith("voluntary_ctxt_switches:"):
                            out[name] = out.get(name, 0) + int(line.split()[1])
            except OSError:
                pass
    except OSError:
        pass
    return out


def cpu_of(pids):
    """CPU seconds of the processes' threads so far, to the nanosecond (schedstat)."""
    total = 0
    for pid in pids:
        try:
            for tid in os.listdir("/proc/%d/task" % pid):
                try:
                    with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                        total += int(f.read().split()[0])
                except OSError:
                    pass
        except OSError:
            pass
    return total / 1e9


def steady_cost(session, start, seconds, server):
    """CPU per minute of the player and of the server, and wake-ups per second by thread,
    over `seconds` of playback. Without the capture and with the session's stream of zeros
    stopped meanwhile: both keep the server busy at a few milliseconds' latency."""
    zeros = [p for p in session.procs if p.args[0] == "pacat" and p.poll() is None]
    for p in zeros:
        p.send_signal(signal.SIGSTOP)
    proc = start()
    time.sleep(2.0)  # past the start's own costs
    servers = server_pids(session, server)
    p0, s0, t0 = cpu_of([proc.pid]), cpu_of(servers), threads(proc.pid)
    time.sleep(seconds)
    p1, s1, t1 = cpu_of([proc.pid]), cpu_of(servers), threads(proc.pid)
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    for p in zeros:
        p.send_signal(signal.SIGCONT)
    time.sleep(0.5)
    wakes = {name: (t1[name] - t0.get(name, 0)) / seconds for name in t1 if t1[name] - t0.get(name, 0) > 0}
    return {"player_cpu_s_per_min": (p1 - p0) * 60 / seconds, "server_cpu_s_per_min": (s1 - s0) * 60 / seconds,
            "wakeups_per_s": dict(sorted(wakes.items(), key=lambda kv: -kv[1]))}


def first_samples(session, starts, runs):
    """Exec to the first sample heard of each of `starts` ({name: start}), taken in turn
    run by run: {name: median ms}."""
    times = {n: [] for n in starts}
    for _ in range(runs):
        for name, start in starts.items():
            cap = Capture(session.env)
            t0 = time.monotonic()
            proc = start()
            if Session.wait_for(lambda: first_sound(cap.positions(max(0, cap.now_offset() - 8 * FRAME))) is not None,
                                10):
                pos = cap.positions()
                times[name].append((cap.time_of(first_sound(pos)) - t0) * 1000)
            proc.terminate()
            proc.wait()
            cap.stop()
            time.sleep(0.2)
    return {n: statistics.median(t) if t else None for n, t in times.items()}


def windows(session, starts, runs):
    """Exec to the first window mapped, and the peak RSS a second later, of each of
    `starts` ({name: (argv, env)}), taken in turn run by run so that a change of the
    machine's load meanwhile falls on all of them alike: {name: (ms, MB)}."""
    mapped, peaks = {n: [] for n in starts}, {n: [] for n in starts}
    for _ in range(runs):
        for name, (argv, env) in starts.items():
            before = len(session.maps)
            t0 = time.monotonic()
            proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            Session.wait_for(lambda: any(t >= t0 for t in session.maps[before:]), 10)
            later = [t for t in session.maps[before:] if t >= t0]
            if later:
                mapped[name].append((later[0] - t0) * 1000)
            time.sleep(1.0)
            _, peak = proc_cost(proc.pid)
            if peak:
                peaks[name].append(peak)
            proc.terminate()
            proc.wait()
            time.sleep(0.2)
    return {n: (statistics.median(mapped[n]) if mapped[n] else None, statistics.median(peaks[n]) if peaks[n] else None)
            for n in starts}


def track_changes(session, image, audio):
    """How long before (negative) or after its sound each track change of a chain is
    announced by the media controls (PropertiesChanged with Metadata), in ms."""
    cap = Capture(session.env)
    rule = "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'"
    monitor = subprocess.Popen(["dbus-monitor", "--session", rule], env=session.env, stdout=subprocess.PIPE, text=True,
                               bufsize=1)
    announced = []
    clock = time.time() - time.monotonic()  # dbus-monitor stamps in wall-clock time

    def read():
        stamp = None
        for line in monitor.stdout:
            if line.startswith("signal time="):
                stamp = float(line.split("=", 1)[1].split()[0]) - clock
            elif stamp is not None and '"Metadata"' in line:
                announced.append(stamp)
                stamp = None

    import threading
    threading.Thread(target=read, daemon=True).start()
    player = Rondisk(session, image, compare_args, audio=audio)
    proc = player.start(2, 5)
    time.sleep(sum(compare.BOUNDARY_TRACK_SECONDS[:3]) + 2)
    pos = cap.positions()
    proc.terminate()
    proc.wait()
    monitor.terminate()
    cap.stop()
    where = {}
    for i, p in enumerate(pos):
        if p and p not in where:
            where[p] = i
    leads = []
    for track in (3, 4, 5):
        i = where.get(image.first_frame(track))
        if i is None or not announced:
            continue
        sound = cap.time_of(i)
        leads.append(min((t - sound for t in announced), key=abs) * 1000)
    return leads


def ratio(a, b):
    return None if a is None or not b else a / b


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=int, default=30)
    ap.add_argument("--server", default="pulseaudio", choices=["pulseaudio", "pipewire"])
    ap.add_argument("--json", default="bench-stream.json")
    ap.add_argument("--start-only", action="store_true", help="only the first sample, the window and the RSS")
    args = ap.parse_args()
    global compare_args
    compare_args = args
    for tool in ("aplay", "paplay"):
        if not shutil.which(tool):
            say("bench/stream.py: %s is missing (apt-get install alsa-utils pulseaudio-utils)" % tool)
            return 1
    peer = os.path.join(args.build, "rondisk-bench-qtpeer")

    folder = tempfile.mkdtemp(prefix="rondisk-stream-")
    session = Session(folder, args.server)
    result = {"server": args.server, "routes": {}}
    try:
        image = Image(folder, args.seconds + 10)
        env = session.env
        routes = {
            "alsa:pulse": ["aplay", "-q", "-D", "pulse", image.wavs[0]],
            "pulse": ["paplay", image.wavs[0]],
        }
        for audio, peer_argv in routes.items():
            say("route %s" % audio)
            player = Rondisk(session, image, args, audio=audio)
            if args.start_only:
                row = {"rondisk": None, "peer": None}
            else:
                row = {"rondisk": steady_cost(session, lambda: player.start(1, 1), args.seconds, args.server),
                       "peer": steady_cost(session, lambda: subprocess.Popen(peer_argv, env=env), args.seconds,
                                           args.server)}
            row["peer_name"] = peer_argv[0]
            peer_first = peer_argv[:-1] + [image.wavs[1]]
            firsts = first_samples(session, {"rondisk": lambda: player.start(2, 2),
                                             "peer": lambda: subprocess.Popen(peer_first, env=env)}, args.runs)
            row["rondisk_first_sample_ms"], row["peer_first_sample_ms"] = firsts["rondisk"], firsts["peer"]
            row["track_change_ms"] = [] if args.start_only else track_changes(session, image, audio)
            result["routes"][audio] = row
        say("window")
        home = env["HOME"]
        renv = dict(env, RONDISK_DRIVE=image.cue, RONDISK_AUDIO="null", RONDISK_WINDIR=os.path.join(home, "windows"),
                    RONDISK_REGISTRY=os.path.join(home, "registry.reg"))
        starts = {"rondisk": ([os.path.join(args.build, "rondisk")], renv)}
        if os.path.exists(peer):
            starts["qt"] = ([peer], env)
        for name, (ms, mb) in windows(session, starts, args.runs).items():
            result[name + "_window_ms"], result[name + "_peak_rss_mb"] = ms, mb
    finally:
        session.close()
        shutil.rmtree(folder, ignore_errors=True)

    fmt = compare.fmt
    print("sound server: %s" % args.server)
    print("%-11s %-8s %10s %10s %10s %10s" % ("route", "who", "CPU s/min", "server", "1st smpl", ""))
    for audio, row in result["routes"].items():
        empty = {"player_cpu_s_per_min": None, "server_cpu_s_per_min": None, "wakeups_per_s": {}}
        r, p = row["rondisk"] or empty, row["peer"] or empty
        print("%-11s %-8s %10s %10s %10s" % (audio, "Rondisk", fmt(r["player_cpu_s_per_min"], 3),
                                            fmt(r["server_cpu_s_per_min"], 3), fmt(row["rondisk_first_sample_ms"])))
        print("%-11s %-8s %10s %10s %10s" % ("", row["peer_name"], fmt(p["player_cpu_s_per_min"], 3),
                                            fmt(p["server_cpu_s_per_min"], 3), fmt(row["peer_first_sample_ms"])))
        print("%-11s %-8s %10s %10s %10s" % (
            "", "ratio", fmt(ratio(r["player_cpu_s_per_min"], p["player_cpu_s_per_min"]), 2),
            fmt(ratio(r["server_cpu_s_per_min"], p["server_cpu_s_per_min"]), 2),
            fmt(ratio(row["rondisk_first_sample_ms"], row["peer_first_sample_ms"]), 2)))
        print("%-11s track change announced %s ms from its sound" % (
            "", ", ".join("%+.0f" % t for t in row["track_change_ms"]) or "-"))
        for who, costs in (("Rondisk", r), (row["peer_name"], p)):
            print("%-11s %s wake-ups/s: %s" % ("", who, ", ".join(
                "%s %.1f" % (name, n) for name, n in costs["wakeups_per_s"].items())))
    print("window mapped: Rondisk %s ms, Qt label+button %s ms (ratio %s); peak RSS %s MB against %s MB (ratio %s)" % (
        fmt(result.get("rondisk_window_ms")), fmt(result.get("qt_window_ms")),
        fmt(ratio(result.get("rondisk_window_ms"), result.get("qt_window_ms")), 2),
        fmt(result.get("rondisk_peak_rss_mb")), fmt(result.get("qt_peak_rss_mb")),
        fmt(ratio(result.get("rondisk_peak_rss_mb"), result.get("qt_peak_rss_mb")), 2)))
    with open(args.json, "w") as f:
        json.dump(result, f, indent=2)
    say("written: %s" % args.json)
    return 0


if __name__ == "__main__":
    sys.exit(main())
