#!/usr/bin/env python3
"""Rondisk's sound stream and start beside their floors, in one run on one image.

    bench/stream.py [--build DIR] [--runs N] [--seconds S] [--server pulseaudio|pipewire] [--json FILE]
                    [--cost-runs N] [--baseline DIR] [--cost-only] [--start-only] [--alone]

For each route to the sound server, ALSA's pulse device (`alsa:pulse`, peer `aplay -D pulse`)
and the server's own protocol (`pulse`, peer `paplay`): the CPU seconds per minute of the
player and of the sound server while the same track plays (nothing else playing), and the wake-ups per second of
each of the player's and the server's threads (voluntary context switches, by thread name;
the UI thread is "main"), with their CPU; --baseline measures another build's player in the
same runs, in turns with the first (before and after a change). Then the start:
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


def server_procs(session, server):
    """The session's own sound server processes (other sessions' may run beside it)."""
    names = ("pipewire", "pipewire-pulse", "wireplumber") if server == "pipewire" else ("pulseaudio",)
    return [p for p in session.procs if p.args[0] in names and p.poll() is None]


def threads(pid):
    """{thread name: (CPU seconds, voluntary context switches)} of a process so far, threads
    of one name summed; the process's first thread (the UI thread) is called "main"."""
    out = {}
    try:
        for tid in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/comm" % (pid, tid)) as f:
                    name = "main" if int(tid) == pid else f.read().strip()
                with open("/proc/%d/task/%s/schedstat" % (pid, tid)) as f:
                    cpu = int(f.read().split()[0]) / 1e9
                with open("/proc/%d/task/%s/status" % (pid, tid)) as f:
                    wakes = next(int(line.split()[1]) for line in f if line.startswith("voluntary_ctxt_switches:"))
                had = out.get(name, (0.0, 0))
                out[name] = (had[0] + cpu, had[1] + wakes)
            except (OSError, StopIteration, ValueError):
                pass
    except OSError:
        pass
    return out


def per_thread(before, after, seconds):
    """{thread name: {"cpu_s_per_min", "wakeups_per_s"}} between two looks, busiest first."""
    rows = {}
    for name, (cpu, wakes) in after.items():
        cpu0, wakes0 = before.get(name, (0.0, 0))
        if wakes - wakes0 > 0 or cpu - cpu0 > 0:
            rows[name] = {"cpu_s_per_min": (cpu - cpu0) * 60 / seconds, "wakeups_per_s": (wakes - wakes0) / seconds}
    return dict(sorted(rows.items(), key=lambda kv: -kv[1]["cpu_s_per_min"]))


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
    stopped meanwhile: both keep the server busy at a few milliseconds' latency. Stopped, the
    stream still asks for its latency, and the server's sink wakes for it; with --alone it is
    closed instead, so that the sink runs at the player's own pace."""
    zeros = [p for p in session.procs if p.args[0] == "pacat" and p.poll() is None]
    for p in zeros:
        if compare_args.alone:
            p.terminate()
            p.wait()
            session.procs.remove(p)
        else:
            p.send_signal(signal.SIGSTOP)
    proc = start()
    time.sleep(2.0)  # past the start's own costs
    procs = server_procs(session, server)
    servers = [p.pid for p in procs]
    p0, s0, t0 = cpu_of([proc.pid]), cpu_of(servers), threads(proc.pid)
    st0 = [threads(pid) for pid in servers]
    time.sleep(seconds)
    p1, s1, t1 = cpu_of([proc.pid]), cpu_of(servers), threads(proc.pid)
    st1 = [threads(pid) for pid in servers]
    proc.terminate()
    try:
        proc.wait(5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    for p in zeros:
        if compare_args.alone:
            session.start(p.args)
        else:
            p.send_signal(signal.SIGCONT)
    time.sleep(0.5)
    server_threads = {}
    for p, before, after in zip(procs, st0, st1):
        for name, row in per_thread(before, after, seconds).items():
            server_threads["%s/%s" % (p.args[0], name)] = row
    return {"player_cpu_s_per_min": (p1 - p0) * 60 / seconds, "server_cpu_s_per_min": (s1 - s0) * 60 / seconds,
            "threads": per_thread(t0, t1, seconds), "server_threads": server_threads}


def median_cost(rows):
    """The median of each figure of several steady_cost rows (a thread missing from a row
    counts as idle there)."""
    def med(values):
        return statistics.median(values) if values else None

    out = {key: med([r[key] for r in rows]) for key in ("player_cpu_s_per_min", "server_cpu_s_per_min")}
    for part in ("threads", "server_threads"):
        names = {name for r in rows for name in r[part]}
        out[part] = dict(sorted(({name: {key: med([r[part].get(name, {}).get(key, 0.0) for r in rows])
                                         for key in ("cpu_s_per_min", "wakeups_per_s")} for name in names}).items(),
                                key=lambda kv: -kv[1]["cpu_s_per_min"]))
    return out


def costs(session, starts, seconds, server, runs):
    """{who: median steady_cost} of each of `starts` ({who: start}), taken in turns."""
    rows = {who: [] for who in starts}
    for i in range(runs):
        for who, start in starts.items():
            say("  %s, cost run %d of %d" % (who, i + 1, runs))
            rows[who].append(steady_cost(session, start, seconds, server))
    return {who: median_cost(r) for who, r in rows.items()}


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
    ap.add_argument("--cost-runs", type=int, default=3, help="steady cost runs per player (medians)")
    ap.add_argument("--baseline", help="another build folder whose rondisk is measured in the same runs")
    ap.add_argument("--cost-only", action="store_true", help="only the steady cost rows")
    ap.add_argument("--start-only", action="store_true", help="only the first sample, the window and the RSS")
    ap.add_argument("--alone", action="store_true",
                    help="the session's stream of zeros closed, not stopped, during the cost rows")
    ap.add_argument("--json", default="bench-stream.json")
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
            starts = {"rondisk": lambda: player.start(1, 1), "peer": lambda: subprocess.Popen(peer_argv, env=env)}
            if args.baseline:
                base = Rondisk(session, image, argparse.Namespace(build=args.baseline), audio=audio)
                starts["baseline"] = lambda: base.start(1, 1)
            row = {} if args.start_only else costs(session, starts, args.seconds, args.server, args.cost_runs)
            row["peer_name"] = peer_argv[0]
            result["routes"][audio] = row
            if args.cost_only:
                continue
            peer_first = peer_argv[:-1] + [image.wavs[1]]
            firsts = first_samples(session, {"rondisk": lambda: player.start(2, 2),
                                             "peer": lambda: subprocess.Popen(peer_first, env=env)}, args.runs)
            row["rondisk_first_sample_ms"], row["peer_first_sample_ms"] = firsts["rondisk"], firsts["peer"]
            if not args.start_only:
                row["track_change_ms"] = track_changes(session, image, audio)
        if args.cost_only:
            return report(args, result)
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
    return report(args, result)


def report(args, result):
    fmt = compare.fmt
    print("sound server: %s%s; CPU medians of %d runs of %d s" % (
        args.server, ", alone with the player" if args.alone else "", args.cost_runs, args.seconds))
    print("%-11s %-9s %10s %10s %8s %8s %10s" % ("route", "who", "CPU s/min", "server", "÷ peer", "server ÷", "1st smpl"))
    for audio, row in result["routes"].items():
        if "peer" not in row:  # the start alone
            print("%-11s first sample: Rondisk %s ms, %s %s ms (ratio %s)" % (
                audio, fmt(row["rondisk_first_sample_ms"]), row["peer_name"], fmt(row["peer_first_sample_ms"]),
                fmt(ratio(row["rondisk_first_sample_ms"], row["peer_first_sample_ms"]), 2)))
            continue
        p = row["peer"]
        whos = [("Rondisk", "rondisk")] + ([("baseline", "baseline")] if "baseline" in row else []) + \
            [(row["peer_name"], "peer")]
        for label, key in whos:
            c = row[key]
            first = row.get("rondisk_first_sample_ms" if key == "rondisk" else "peer_first_sample_ms" if key == "peer"
                            else None)
            print("%-11s %-9s %10s %10s %8s %8s %10s" % (
                audio if key == "rondisk" else "", label, fmt(c["player_cpu_s_per_min"], 3),
                fmt(c["server_cpu_s_per_min"], 3), fmt(ratio(c["player_cpu_s_per_min"], p["player_cpu_s_per_min"]), 2),
                fmt(ratio(c["server_cpu_s_per_min"], p["server_cpu_s_per_min"]), 2), fmt(first)))
        if "track_change_ms" in row:
            print("%-11s track change announced %s ms from its sound" % (
                "", ", ".join("%+.0f" % t for t in row["track_change_ms"]) or "-"))
        for label, key in whos:
            for part, what in (("threads", ""), ("server_threads", " (server)")):
                print("%-11s %s%s per thread, CPU s/min and wake-ups/s: %s" % ("", label, what, ", ".join(
                    "%s %.3f %.1f" % (name, t["cpu_s_per_min"], t["wakeups_per_s"])
                    for name, t in row[key][part].items() if t["cpu_s_per_min"] >= 0.0005 or t["wakeups_per_s"] >= 0.1)))
    if "rondisk_window_ms" in result:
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
