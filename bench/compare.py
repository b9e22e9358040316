#!/usr/bin/env python3
"""Rondisk beside the players people use, on one generated CUE/BIN image.

    bench/compare.py [--build DIR] [--runs N] [--seconds S] [--json FILE] [--only NAMES]
    bench/compare.py --check [--build DIR] [--audio SINK] [--server pulseaudio|pipewire] [--quantum N]
    bench/compare.py --catalogue [--build DIR] [--runs N]

Prints one table and writes it as JSON (bench-compare.json by default). For Rondisk and,
where installed, mpv, VLC, Audacious and cmus it measures: start to window mapped (under
Xvfb with openbox) and to the first audio sample, median of N runs; CPU seconds and peak
RSS over S seconds of playback; the track boundaries as heard through ALSA into a
PulseAudio null sink (44100 Hz, s16le, 2 channels, volume 100%), compared sample by sample
with the image; stop and play latency from the command to the last or first sample; and,
from rondisk-bench-profile, the catalogue on 0, 5,000 and 50,000 discs.

Every sample of the image holds its own position (the left channel the low 16 bits of the
sample frame's number, the right one the high bits), so that each captured sample says
where it came from; pulse passes samples through unchanged at 100% volume.

With --catalogue it measures only Rondisk, started with a cdplayer.ini of 0, 50,000 and
200,000 discs (the disc in the drive not among them, so that the whole file is looked
through): window mapped, first sample and peak RSS against the empty catalogue, and CD
Info's OK against one safe replace of a file of the same bytes (rondisk-bench-profile),
each row with its targets.

With --check it only plays Rondisk's track boundaries through the same route and exits 0
when every boundary is exact (no sample lost, none added) and no sample of the whole play
is lost, 1 when one is, 77 when what it needs is missing or its server does not start: the
tests `sound.boundaries*` run it so. Under PipeWire the graph runs at a fixed cycle of
--quantum frames (1024, PipeWire's default), not at the 128 the capture would ask for.

It installs nothing. What it needs, on Debian 12:
    apt-get install xvfb openbox x11-utils xdotool pulseaudio pulseaudio-utils libasound2-plugins
and the peers it compares with, each optional:
    apt-get install mpv vlc audacious cmus
VLC refuses to run as root: the script runs it as user nobody when it runs as root.
"""

import argparse
import json
import os
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

RATE = 44100
FRAME = 4
SECTOR_FRAMES = 588
SECTOR = 2352
CLK_TCK = os.sysconf("SC_CLK_TCK")

# The PipeWire graph's cycle in sample frames for --check (PipeWire's default quantum).
CHECK_QUANTUM = 1024

# The image: track 1 for the cost of a long play, then short tracks for the boundaries.
BOUNDARY_TRACK_SECONDS = [2.5, 2.5, 2.5, 2.5, 2.5, 4.0]


def say(*args):
    print(*args, file=sys.stderr, flush=True)


# ---------------------------------------------------------------- the image

class Image:
    def __init__(self, folder, long_seconds):
        self.folder = folder
        sectors = [int(long_seconds * 75)] + [int(s * 75) for s in BOUNDARY_TRACK_SECONDS]
        self.track_sectors = sectors
        self.starts = []  # first sample frame of each track, 0-based in the BIN
        at = 0
        for s in sectors:
            self.starts.append(at)
            at += s
        self.total_frames = at * SECTOR_FRAMES
        self.bin = os.path.join(folder, "disc.bin")
        self.cue = os.path.join(folder, "disc.cue")
        with open(self.bin, "wb") as out:
            for begin in range(0, self.total_frames, 65536):
                end = min(self.total_frames, begin + 65536)
                out.write(b"".join(struct.pack("<HH", (i + 1) & 0xFFFF, (i + 1) >> 16) for i in range(begin, end)))
        with open(self.cue, "w") as cue:
            cue.write('FILE "disc.bin" BINARY\n')
            for n, s in enumerate(self.starts):
                cue.write("  TRACK %02d AUDIO\n    INDEX 01 %02d:%02d:%02d\n" % (n + 1, s // 4500, s // 75 % 60, s % 75))
        # The same samples as one WAV per track, for the players that take files.
        self.wavs = []
        with open(self.bin, "rb") as src:
            for n, s in enumerate(sectors):
                data = src.read(s * SECTOR)
                path = os.path.join(folder, "track%02d.wav" % (n + 1))
                with open(path, "wb") as out:
                    out.write(wav_header(len(data)) + data)
                self.wavs.append(path)

    def first_frame(self, track):  # 1-based track; sample frame number as stored (1-based)
        return self.starts[track - 1] * SECTOR_FRAMES + 1

    def end_frame(self, track):
        return self.first_frame(track) + self.track_sectors[track - 1] * SECTOR_FRAMES


def wav_header(size):
    return (b"RIFF" + struct.pack("<I", size + 36) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, RATE, RATE * FRAME, FRAME, 16) + b"data" + struct.pack("<I", size))


# ---------------------------------------------------------------- the capture

class Capture:
    """parec on the null sink's monitor; each read's time lets a sample be put in time."""

    def __init__(self, env):
        self.data = bytearray()
        self.reads = []  # (monotonic time, bytes so far)
        self.proc = subprocess.Popen(
            ["parec", "--device=rdnull.monitor", "--format=s16le", "--rate=44100", "--channels=2",
             "--latency-msec=2", "--raw"], stdout=subprocess.PIPE, env=env)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()
        # parec takes a while before its first samples: nothing is measured before them.
        Session.wait_for(lambda: len(self.reads) > 10, 10)

    def _read(self):
        fd = self.proc.stdout.fileno()
        while True:
            chunk = os.read(fd, 4096)
            if not chunk:
                return
            self.data += chunk
            self.reads.append((time.monotonic(), len(self.data)))

    def now_offset(self):
        return len(self.data)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.thread.join(2)

    def time_of(self, frame_index):
        """When the capture's frame `frame_index` sounded: the monitor hands samples over as
        they are rendered, so the earliest read that could hold a frame bounds its time."""
        best = None
        for t, n in self.reads:
            offset = t - (n // FRAME) / RATE
            if best is None or offset < best:
                best = offset
        return best + frame_index / RATE

    def positions(self, start=0):
        start = max(0, start)
        """Each captured frame's position in the image (0: silence, -1: not an image sample)."""
        end = len(self.data)
        raw = bytes(self.data[start - start % FRAME:end - end % FRAME])
        out = []
        for lo, hi in struct.iter_unpack("<HH", raw):
            out.append(lo | hi << 16)
        return out


def first_sound(positions, since=0):
    for i in range(since, len(positions)):
        if positions[i]:
            return i
    return None


def last_sound(positions, since=0):
    for i in range(len(positions) - 1, since - 1, -1):
        if positions[i]:
            return i
    return None


def gaps(heard, first, end):
    """The runs of the frames first..end-1 not heard: (ms from `first`, frames), in order."""
    out = []
    p = first
    while p < end:
        if p in heard:
            p += 1
            continue
        q = p
        while q < end and q not in heard:
            q += 1
        out.append(((p - first) * 1000 / RATE, q - p))
        p = q
    return out


def boundaries(positions, image, first_track, last_track):
    """Silence (ms) and lost samples at each boundary between consecutive tracks."""
    where = {}
    for i, p in enumerate(positions):
        if p and p not in where:
            where[p] = i
    result = []
    for track in range(first_track, last_track):
        b = image.first_frame(track + 1)
        window = range(b - RATE // 2, b + RATE // 2)
        missing = [p for p in window if p not in where]
        lost = len(missing)
        before, after = where.get(b - 1), where.get(b)
        if before is not None and after is not None:
            silence = sum(1 for i in range(before + 1, after) if positions[i] == 0)
            exact = after == before + 1
        else:
            silence = None
            exact = False
        result.append({"track": track + 1, "lost_samples": lost, "silence_ms": None if silence is None else silence * 1000 / RATE,
                       "exact": exact and lost == 0,
                       # where the first lost sample was, in ms from the boundary (negative: before it)
                       "lost_at_ms": (missing[0] - b) * 1000 / RATE if missing else None})
    return result


# ---------------------------------------------------------------- the session

class ServerDidNotStart(Exception):
    pass


class Session:
    """Xvfb with openbox, a session bus, and a sound server with the null sink rdnull:
    PulseAudio, or PipeWire with WirePlumber and its pulse server (server="pipewire")."""

    def __init__(self, folder, server="pulseaudio", quantum=None):
        self.folder = folder
        self.procs = []
        self.xev = None
        self.quantum = quantum
        try:
            self._set_up(folder, server)
        except BaseException:
            self.close()
            raise

    def _set_up(self, folder, server):
        runtime = os.path.join(folder, "run")
        os.makedirs(runtime, mode=0o755)
        os.chmod(folder, 0o755)
        # Beside the runtime folder, which pulseaudio keeps to itself: VLC runs as nobody.
        sockets = os.path.join(folder, "sockets")
        os.makedirs(sockets, mode=0o777)
        os.chmod(sockets, 0o777)
        self.sockets = sockets
        self.socket = os.path.join(sockets, "native")
        config = os.path.join(folder, "pulse.pa")
        with open(config, "w") as f:
            f.write("load-module module-null-sink sink_name=rdnull rate=44100 format=s16le channels=2\n"
                    "load-module module-native-protocol-unix auth-anonymous=1 socket=%s\n"
                    "set-default-sink rdnull\n" % self.socket)
        self.env = dict(os.environ, XDG_RUNTIME_DIR=runtime, PULSE_RUNTIME_PATH=runtime,
                        PULSE_SERVER="unix:" + self.socket, HOME=os.path.join(folder, "home"))
        self.env.pop("QT_QPA_PLATFORM", None)
        os.makedirs(self.env["HOME"], mode=0o777)
        os.chmod(self.env["HOME"], 0o777)
        self.display = self.start_x()
        self.env["DISPLAY"] = self.display
        self.wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0)
        # A session bus: audtool reaches Audacious through it.
        bus = os.path.join(self.sockets, "bus")
        self.start(["dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus])
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        self.wait_for(lambda: os.path.exists(bus))
        self.start(["openbox"])
        if server == "pipewire":
            self.start_pipewire(runtime)
        else:
            self.start(["pulseaudio", "--system=false", "--exit-idle-time=-1", "-n", "-F", config, "--daemonize=no",
                        "--disallow-exit", "--log-target=stderr", "--log-level=error"], stderr=subprocess.DEVNULL)
            self.wait_for(lambda: subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0)
        subprocess.run(["pactl", "set-sink-volume", "rdnull", "100%"], env=self.env, check=True)
        # A stream of zeros keeps the null sink running, so that its monitor delivers from
        # the moment a capture starts and every sample can be put in time; mixed with a
        # player's samples at 100% volume, zeros leave them as they are.
        self.start(["pacat", "--playback", "--raw", "--format=s16le", "--rate=44100", "--channels=2",
                    "--latency-msec=20", "/dev/zero"])
        time.sleep(1.0)
        self.xev = subprocess.Popen(["xev", "-root", "-event", "substructure"], stdout=subprocess.PIPE, env=self.env,
                                    text=True, bufsize=1)
        self.maps = []
        threading.Thread(target=self._watch_maps, daemon=True).start()
        self.input = XInput(self.display)

    def start_x(self):
        """Xvfb on a display it finds free and names: a display chosen here could be another
        session's (another check, another test of the machine), whose end would end ours."""
        read, write = os.pipe()
        try:
            self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-ac"],
                       pass_fds=(write,))
            os.close(write)
            write = None
            with os.fdopen(read) as f:
                read = None
                number = f.readline().strip()
        finally:
            for fd in (read, write):
                if fd is not None:
                    os.close(fd)
        if not number.isdigit():
            raise ServerDidNotStart("Xvfb did not start")
        return ":" + number

    def start_pipewire(self, runtime):
        os.chmod(runtime, 0o700)
        self.env.pop("PULSE_RUNTIME_PATH", None)  # its pulse server's socket goes to pulse/native
        self.env["PULSE_SERVER"] = "unix:" + os.path.join(runtime, "pulse", "native")
        quiet = {"stderr": subprocess.DEVNULL}
        self.start(["pipewire"], **quiet)
        if not self.wait_for(lambda: os.path.exists(os.path.join(runtime, "pipewire-0"))):
            raise ServerDidNotStart("pipewire did not start")
        self.start(["wireplumber"], **quiet)
        self.start(["pipewire-pulse"], **quiet)
        if not self.wait_for(lambda: subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0):
            raise ServerDidNotStart("pipewire-pulse did not answer")
        # The graph at the CD's rate, so that nothing is resampled on the way to the capture.
        subprocess.run(["pw-metadata", "-n", "settings", "0", "clock.force-rate", str(RATE)], env=self.env,
                       capture_output=True)
        # The graph's cycle follows the stream that asks for the shortest: the capture at 2 ms
        # (and the stream of zeros) get the pulse server's least, 236 frames, and the graph
        # runs at 128: 2.9 ms that an unprivileged server on a busy machine now and then
        # misses, and a stream loses that cycle, paplay's and the captures' own alike. A
        # fixed quantum (1024, a desktop's default) takes that out of a check of the player.
        if self.quantum:
            subprocess.run(["pw-metadata", "-n", "settings", "0", "clock.force-quantum", str(self.quantum)],
                           env=self.env, capture_output=True, check=True)
        subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=rdnull", "rate=44100", "format=s16le",
                        "channels=2"], env=self.env, check=True, capture_output=True)
        subprocess.run(["pactl", "set-default-sink", "rdnull"], env=self.env, check=True)

    def start(self, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, stdout=kw.pop("stdout", subprocess.DEVNULL), **kw)
        self.procs.append(p)
        return p

    def _watch_maps(self):
        for line in self.xev.stdout:
            if line.startswith("MapNotify"):
                self.maps.append(time.monotonic())

    @staticmethod
    def wait_for(holds, limit=10.0):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            if holds():
                return True
            time.sleep(0.01)
        return False

    def close(self):
        if self.xev:
            self.xev.terminate()
        for p in reversed(self.procs):
            p.terminate()
        for p in self.procs:
            try:
                p.wait(3)
            except subprocess.TimeoutExpired:
                p.kill()


def proc_cost(pid):
    """CPU seconds (user + system, with children) and peak RSS in MB of a process tree's root."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        cpu = (int(fields[11]) + int(fields[12])) / CLK_TCK
        peak = 0.0
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1]) / 1024
        return cpu, peak
    except (OSError, IndexError, ValueError):
        return None, None


# ---------------------------------------------------------------- the players

def remote(argv, env=None):
    try:
        return subprocess.run(argv, env=env, capture_output=True, timeout=5).returncode
    except subprocess.TimeoutExpired:
        return -1


def timed_run(argv, env):
    t0 = time.monotonic()
    if remote(argv, env) != 0:
        return None
    return (t0 + time.monotonic()) / 2


_fresh = [0]


def fresh_folder(session, name):
    _fresh[0] += 1
    path = os.path.join(session.folder, "%s-%d" % (name, _fresh[0]))
    os.makedirs(path, mode=0o777)
    os.chmod(path, 0o777)
    return path


class XInput:
    """Clicks through the XTEST extension, without a process in between."""

    def __init__(self, display):
        import ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())

    def click(self):
        """A click where the pointer is; the time of the button's release, when a button acts."""
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.02)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        t = time.monotonic()
        self.x11.XFlush(self.dpy)
        return t


class Player:
    name = ""
    package = ""
    gui = False

    def __init__(self, session, image, args):
        self.session, self.image, self.args = session, image, args

    def available(self):
        return shutil.which(self.binary) is not None

    def version(self):
        r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", self.package], capture_output=True, text=True)
        return r.stdout.strip() or "?"

    # start(track, last) starts playing `track` and goes on up to `last`; returns the process.
    def stop(self):
        raise NotImplementedError

    def play(self):
        raise NotImplementedError

    def quit(self, proc):
        try:
            proc.send_signal(signal.SIGTERM)
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Rondisk(Player):
    name, package, gui = "Rondisk", "", True

    def __init__(self, session, image, args, audio="alsa:pulse", label=None):
        super().__init__(session, image, args)
        self.binary = os.path.join(args.build, "rondisk")
        self.audio = audio
        self.log = None
        if label:
            self.name = label

    def version(self):
        r = subprocess.run(["git", "-C", os.path.dirname(os.path.abspath(__file__)), "rev-parse", "--short", "HEAD"],
                           capture_output=True, text=True)
        return r.stdout.strip() or "?"

    def start(self, track, last):
        home = self.session.env["HOME"]
        env = dict(self.session.env, RONDISK_DRIVE=self.image.cue, RONDISK_AUDIO=self.audio,
                   RONDISK_WINDIR=os.path.join(home, "windows"), RONDISK_REGISTRY=os.path.join(home, "registry.reg"))
        # What it says goes to `log` when one is given (the check shows it when it fails).
        err = open(self.log, "a") if self.log else subprocess.DEVNULL
        self.proc = subprocess.Popen([self.binary, "D:\\Track%02d.cda" % track], env=env, stdout=subprocess.DEVNULL,
                                     stderr=err)
        if self.log:
            err.close()
        return self.proc

    def _click(self, x, y):
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                                 env=self.session.env, capture_output=True, text=True).stdout.split()
        if not windows:
            return None

        def geometry(window):
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.session.env,
                                   capture_output=True, text=True).stdout
            g = dict(line.split("=", 1) for line in shell.split())
            return int(g.get("WIDTH", 0)), int(g.get("HEIGHT", 0))

        # The player's window, not a tray icon's or a tip's; the button where it stands in
        # the window as laid out (a fraction of its width and height).
        player = max(windows, key=lambda w: geometry(w)[0] * geometry(w)[1])
        width, height = geometry(player)
        # The pointer goes to the button first, as a hand moves before it clicks; only the
        # click is timed.
        subprocess.run(["xdotool", "mousemove", "--window", player, str(int(x * width)), str(int(y * height))],
                       env=self.session.env)
        time.sleep(0.2)
        return self.session.input.click()

    # The transport buttons, as fractions of the client area (425 by 47 pixels).
    def stop(self):
        return self._click(253 / 425, 15 / 47)

    def play(self):
        return self._click(215 / 425, 15 / 47)


class Mpv(Player):
    name, package, binary = "mpv", "mpv", "mpv"

    def start(self, track, last):
        self.ipc = os.path.join(self.session.folder, "mpv.sock")
        files = self.image.wavs[track - 1:last]
        self.proc = subprocess.Popen(["mpv", "--no-config", "--no-video", "--ao=alsa", "--audio-device=alsa/pulse",
                                      "--gapless-audio=yes", "--idle=yes", "--input-ipc-server=" + self.ipc,
                                      "--really-quiet"] + files, env=self.session.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.files = files
        return self.proc

    def _send(self, command):
        import socket
        s = socket.socket(socket.AF_UNIX)
        try:
            s.connect(self.ipc)
            t = time.monotonic()
            s.sendall((json.dumps({"command": command}) + "\n").encode())
        finally:
            s.close()
        return t

    def stop(self):
        return self._send(["stop"])

    def play(self):
        return self._send(["loadfile", self.files[0]])


class Vlc(Player):
    name, package, binary, gui = "VLC", "vlc", "vlc", True

    def _argv(self, argv):
        if os.geteuid() == 0:
            return ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + argv
        return argv

    def start(self, track, last):
        self.rc = os.path.join(self.session.sockets, "vlc.sock")
        if os.path.exists(self.rc):
            os.unlink(self.rc)
        files = self.image.wavs[track - 1:last]
        self.proc = subprocess.Popen(self._argv(["vlc", "--no-qt-privacy-ask", "--no-qt-error-dialogs", "--aout=alsa",
                                                 "--alsa-audio-device=pulse", "--extraintf=oldrc", "--rc-unix=" + self.rc,
                                                 "--rc-fake-tty"] + files),
                                     env=self.session.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.proc

    def _send(self, text):
        import socket
        s = socket.socket(socket.AF_UNIX)
        try:
            s.connect(self.rc)
            t = time.monotonic()
            s.sendall((text + "\n").encode())
        except OSError:
            return None
        finally:
            s.close()
        return t

    def stop(self):
        return self._send("stop")

    def play(self):
        return self._send("play")

    def cost_pid(self):
        return self.proc.pid


class Audacious(Player):
    name, package, binary, gui = "Audacious", "audacious", "audacious", True

    def start(self, track, last):
        files = self.image.wavs[track - 1:last]
        # Its default output: PulseAudio directly. Each start has a copy of the configuration
        # its first run left, so that it resumes nothing of the run before and sets nothing up.
        if not hasattr(self, "template"):
            self.template = fresh_folder(self.session, "audacious")
            first = subprocess.Popen(["audacious"], env=dict(self.session.env, XDG_CONFIG_HOME=self.template),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(3)
            remote(["audtool", "shutdown"], self.session.env)
            first.wait(10)
        config = fresh_folder(self.session, "audacious")
        shutil.copytree(self.template, config, dirs_exist_ok=True)
        env = dict(self.session.env, XDG_CONFIG_HOME=config)
        self.proc = subprocess.Popen(["audacious", "-p"] + files, env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.proc

    # The time of a command run as a process: half way through it (its start is counted
    # against the player otherwise).
    def stop(self):
        return timed_run(["audtool", "playback-stop"], self.session.env)

    def play(self):
        return timed_run(["audtool", "playback-play"], self.session.env)

    def quit(self, proc):
        remote(["audtool", "shutdown"], self.session.env)
        super().quit(proc)


class Cmus(Player):
    name, package, binary = "cmus", "cmus", "cmus"

    def start(self, track, last):
        sock = os.path.join(self.session.folder, "cmus.sock")
        self.remote = ["cmus-remote", "--server", sock]
        files = self.image.wavs[track - 1:last]
        config = fresh_folder(self.session, "cmus")
        os.makedirs(os.path.join(config, "cmus"))
        with open(os.path.join(config, "cmus", "rc"), "w") as f:
            f.write("set output_plugin=alsa\nset dsp.alsa.device=pulse\nset continue=true\nset repeat=false\n")
        env = dict(self.session.env, TERM="xterm", XDG_CONFIG_HOME=config)
        # cmus wants a terminal: `script` gives it one.
        self.proc = subprocess.Popen(["script", "-qfc", "cmus --listen " + sock, "/dev/null"], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        Session.wait_for(lambda: remote(self.remote + ["-Q"]) == 0)
        remote(self.remote + ["-c", "-q"] + files)
        remote(self.remote + ["-n", "-p"])  # the next track comes from the queue
        self.files = files
        return self.proc

    def stop(self):
        return timed_run(self.remote + ["-s"], self.session.env)

    def play(self):
        return timed_run(self.remote + ["-f", self.files[0]], self.session.env)

    def cost_pid(self):
        r = subprocess.run(["pgrep", "-P", str(self.proc.pid), "-x", "cmus"], capture_output=True, text=True)
        return int(r.stdout.split()[0]) if r.stdout.split() else self.proc.pid

    def quit(self, proc):
        remote(self.remote + ["-C", "quit"])
        super().quit(proc)


# ---------------------------------------------------------------- the measurements

def measure_start(player, runs):
    mapped, sounded = [], []
    image = player.image
    for _ in range(runs):
        cap = Capture(player.session.env)
        maps_before = len(player.session.maps)
        t0 = time.monotonic()
        proc = player.start(2, 2)
        ok = Session.wait_for(lambda: first_sound(cap.positions(cap.now_offset() - 8 * FRAME)) is not None, 10)
        time.sleep(0.3)
        if ok:
            pos = cap.positions()
            i = first_sound(pos)
            sounded.append((cap.time_of(i) - t0) * 1000)
        if player.gui:
            later = [t for t in player.session.maps[maps_before:] if t >= t0]
            if later:
                mapped.append((later[0] - t0) * 1000)
        player.quit(proc)
        cap.stop()
        time.sleep(0.2)
    del image
    return (statistics.median(mapped) if mapped else None, statistics.median(sounded) if sounded else None)


def measure_cost(player, seconds):
    cap = Capture(player.session.env)
    proc = player.start(1, 1)
    Session.wait_for(lambda: first_sound(cap.positions(max(0, cap.now_offset() - 8 * FRAME))) is not None, 10)
    pid = player.cost_pid() if hasattr(player, "cost_pid") else proc.pid
    cpu0, _ = proc_cost(pid)
    time.sleep(seconds)
    cpu1, peak = proc_cost(pid)
    player.quit(proc)
    cap.stop()
    if cpu0 is None or cpu1 is None:
        return None, None
    return (cpu1 - cpu0) * 60.0 / seconds, peak


def measure_boundaries(player):
    image = player.image
    cap = Capture(player.session.env)
    proc = player.start(2, len(image.starts))
    total = sum(BOUNDARY_TRACK_SECONDS) + 3
    time.sleep(total)
    pos = cap.positions()
    start = first_sound(pos)
    result = {"start_lost_samples": None, "boundaries": [], "end_lost_samples": None, "gaps": []}
    if start is not None:
        result["start_lost_samples"] = pos[start] - image.first_frame(2)
        result["boundaries"] = boundaries(pos, image, 2, len(image.starts) - 1)
        # The last half second the player plays of the last track, which it ends one second
        # and one sector before its length: the stream's last samples, drained.
        end = image.end_frame(len(image.starts)) - 76 * SECTOR_FRAMES
        heard = set(pos)
        result["end_lost_samples"] = sum(1 for p in range(end - RATE // 2, end) if p not in heard)
        # A cycle lost in the middle of a track is heard as much as one at a boundary. From
        # the first sample heard: PulseAudio does not sound the first few dozen of a stream.
        result["gaps"] = gaps(heard, pos[start], end)
    result["ended_by_itself"] = proc.poll()
    player.quit(proc)
    cap.stop()
    return result


def measure_latency(player):
    """Stop then play during track 2: from the command to the last, then the first, sample."""
    cap = Capture(player.session.env)
    proc = player.start(2, 2)
    if not Session.wait_for(lambda: first_sound(cap.positions(max(0, cap.now_offset() - 8 * FRAME))) is not None, 10):
        player.quit(proc)
        cap.stop()
        return None, None
    time.sleep(1.0)
    t_stop = player.stop()
    time.sleep(0.8)
    mark = cap.now_offset() // FRAME
    t_play = player.play()
    time.sleep(1.0)
    if t_stop is None or t_play is None:
        player.quit(proc)
        cap.stop()
        return None, None
    pos = cap.positions()
    player.quit(proc)
    cap.stop()
    # The last sample before the stop's silence, and the first after the play.
    last = None
    for i in range(mark - 1, -1, -1):
        if pos[i] and cap.time_of(i) < t_play:
            last = i
            break
    first = first_sound(pos, mark)
    stop_ms = None if last is None else (cap.time_of(last + 1) - t_stop) * 1000
    play_ms = None if first is None else (cap.time_of(first) - t_play) * 1000
    return stop_ms, play_ms


def write_fsync_ms(folder, size):
    data = os.urandom(min(size, 1 << 20)) * (size // (1 << 20) + 1)
    data = data[:size]
    times = []
    for _ in range(5):
        path = os.path.join(folder, "fsync.tmp")
        t0 = time.perf_counter()
        with open(path, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        times.append((time.perf_counter() - t0) * 1000)
        os.unlink(path)
    return statistics.median(times)


def catalogue(build, folder):
    """LoadDiscInfo and CD Info's OK from rondisk-bench-profile, each in a process of its own
    so that its memory is its own, beside writing and fsyncing a file of the same size."""
    binary = os.path.join(build, "rondisk-bench-profile")
    if not os.path.exists(binary):
        return None
    rows = []
    for discs in (0, 5000, 50000):
        row = {"discs": discs}
        for name in ("LoadDiscInfo", "CdInfoOk"):
            out = os.path.join(folder, "profile.json")
            subprocess.run([binary, "--benchmark_out=" + out, "--benchmark_out_format=json",
                            "--benchmark_filter=^BM_%s/%d$" % (name, discs)], capture_output=True,
                           env=dict(os.environ, TMPDIR=folder))
            with open(out) as f:
                b = json.load(f)["benchmarks"][0]
            unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            row[name + "_ms"] = b["real_time"] * unit
            row[name + "_peak_above_mb"] = b.get("peak_above_mb")
            row["file_mb"] = b.get("file_mb", 0)
            if name == "LoadDiscInfo":
                row["first_read_ms"] = b.get("first_read_ms")
        row["write_fsync_ms"] = write_fsync_ms(folder, max(int(row["file_mb"] * 1e6), 1))
        rows.append(row)
    return rows


GENRES = ["Rock", "Jazz", "Classical", "Pop", "Blues", "Folk"]


def write_catalogue(path, discs):
    """A catalogue as bench/profile_bench.cpp writes it: a header and 15 lines per disc. It
    goes out in writes of 1 MB, as Rondisk's own replace of the file writes it: a file written
    in small pieces sits in the page cache in small folios, which read two to three times
    slower."""
    os.makedirs(os.path.dirname(path), mode=0o777, exist_ok=True)
    with open(path, "w", newline="", buffering=1 << 20) as out:
        for d in range(discs):
            lines = ["[%X]" % (0x1C0F5A3 + d * 7919), "EntryType=1", "artist=The Artist of Disc %d" % d,
                     "title=Album Number %d" % d, "numtracks=11", "Genre=" + GENRES[d % 6]]
            lines += ["%d=Song %d of disc %d" % (t, t + 1, d) for t in range(10)]
            out.write("\r\n".join(lines) + "\r\n")
    return os.path.getsize(path)


def ok_against_replace(build, folder, discs):
    binary = os.path.join(build, "rondisk-bench-profile")
    if not os.path.exists(binary):
        return {}
    out = os.path.join(folder, "ok.json")
    subprocess.run([binary, "--benchmark_out=" + out, "--benchmark_out_format=json",
                    "--benchmark_filter=^BM_OkAgainstSafeReplace/%d/" % discs], capture_output=True,
                   env=dict(os.environ, TMPDIR=folder))
    with open(out) as f:
        b = json.load(f)["benchmarks"][0]
    return {k: b.get(k) for k in ("ok_ms", "replace_ms", "ok_per_replace")}


def catalogue_rows(args):
    """Rondisk's start and CD Info's OK against the size of its catalogue."""
    folder = tempfile.mkdtemp(prefix="rondisk-catalogue-")
    session = Session(folder)
    rows = []
    try:
        image = Image(folder, 6)
        player = Rondisk(session, image, args)
        ini = os.path.join(session.env["HOME"], "windows", "cdplayer.ini")
        for discs in (0, 50000, 200000):
            say("catalogue of %d discs" % discs)
            row = {"discs": discs, "file_mb": write_catalogue(ini, discs) / 1e6}
            row["mapped_ms"], row["first_sample_ms"] = measure_start(player, args.runs)
            peaks = []
            for _ in range(3):
                peaks.append(measure_cost(player, 2)[1])
            row["peak_rss_mb"] = statistics.median(p for p in peaks if p is not None) if any(peaks) else None
            row.update(ok_against_replace(args.build, folder, discs))
            rows.append(row)
    finally:
        session.close()
        shutil.rmtree(folder, ignore_errors=True)
    base = rows[0]

    def above(row, key):
        if row.get(key) is None or base.get(key) is None:
            return None
        return row[key] - base[key]

    print("%-8s %8s %9s %9s %9s %9s %9s %9s %8s %8s %8s" % (
        "discs", "file MB", "mapped", "+mapped", "1st smpl", "+1st", "peak RSS", "+RSS", "OK", "replace", "OK/repl"))
    print("%-8s %8s %9s %9s %9s %9s %9s %9s %8s %8s %8s" % ("", "", "ms", "ms", "ms", "ms", "MB", "MB", "ms", "ms", ""))
    for r in rows:
        print("%-8d %8.1f %9s %9s %9s %9s %9s %9s %8s %8s %8s" % (
            r["discs"], r["file_mb"], fmt(r["mapped_ms"]), fmt(above(r, "mapped_ms")), fmt(r["first_sample_ms"]),
            fmt(above(r, "first_sample_ms")), fmt(r["peak_rss_mb"]), fmt(above(r, "peak_rss_mb")),
            fmt(r.get("ok_ms")), fmt(r.get("replace_ms")), fmt(r.get("ok_per_replace"), 2)))
    last = rows[-1]
    checks = [("window mapped at most 15 ms later", above(last, "mapped_ms"), 15),
              ("first sample at most 15 ms later", above(last, "first_sample_ms"), 15),
              ("peak RSS at most 2 MB more", above(last, "peak_rss_mb"), 2),
              ("OK at most 1.2x one safe replace", last.get("ok_per_replace"), 1.2)]
    print()
    for what, value, limit in checks:
        print("at %d discs, %-36s %8s  %s" % (last["discs"], what + ":", fmt(value, 2),
                                               "-" if value is None else ("met" if value <= limit else "NOT met")))
    with open(args.json, "w") as f:
        json.dump({"catalogue_rows": rows}, f, indent=2)
    say("written: %s" % args.json)
    return 0


# ---------------------------------------------------------------- main

def fmt(v, digits=1):
    if v is None:
        return "-"
    if isinstance(v, bool):
        return "yes" if v else "no"
    return ("%." + str(digits) + "f") % v


def check_boundaries(args):
    """Rondisk's boundaries heard through the sound server: each exact, no sample of the play
    lost, the last track's last samples heard and the player still running, or exit 1."""
    folder = tempfile.mkdtemp(prefix="rondisk-check-")
    try:
        session = Session(folder, args.server, quantum=args.quantum if args.server == "pipewire" else None)
    except ServerDidNotStart as e:
        shutil.rmtree(folder, ignore_errors=True)
        say("bench/compare.py: %s; the check is skipped" % e)
        return 77
    try:
        image = Image(folder, 3)
        player = Rondisk(session, image, args, audio=args.audio)
        player.log = os.path.join(folder, "rondisk.log")
        b = measure_boundaries(player)
        with open(player.log, errors="replace") as f:
            said = f.read().strip()
    finally:
        session.close()
        shutil.rmtree(folder, ignore_errors=True)
    if b["ended_by_itself"] is not None:
        print("the player ended by itself, with status %d" % b["ended_by_itself"])
    bad = [x for x in b["boundaries"] if not x["exact"]]
    for x in b["boundaries"]:
        print("track %d: %s samples lost%s, %s ms of silence%s" % (
            x["track"], x["lost_samples"], "" if x["lost_at_ms"] is None else " from %.1f ms" % x["lost_at_ms"],
            fmt(x["silence_ms"], 2), "" if x["exact"] else "  <- not exact"))
    gone = b["gaps"]
    if not b["boundaries"]:
        print("no sound of the image was heard")
    else:
        print("the start: %s samples not heard" % fmt(b["start_lost_samples"], 0))
        print("the end: %s samples of the last half second lost" % fmt(b["end_lost_samples"], 0))
        print("the whole play: %d samples lost%s" % (sum(n for _, n in gone), "".join(
            "; %d from %.1f ms" % (n, at) for at, n in gone[:10])))
    failed = not b["boundaries"] or bad or b["end_lost_samples"] or gone or b["ended_by_itself"] is not None
    if failed and said:
        print("the player said:\n" + said[-2000:])
    return 1 if failed else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build"))
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--seconds", type=int, default=60)
    ap.add_argument("--json", default="bench-compare.json")
    ap.add_argument("--only", default="")
    ap.add_argument("--check", action="store_true", help="only Rondisk's track boundaries, as a test")
    ap.add_argument("--audio", default="alsa:pulse", help="Rondisk's RONDISK_AUDIO for --check")
    ap.add_argument("--server", default="pulseaudio", choices=["pulseaudio", "pipewire"],
                    help="the sound server for --check")
    ap.add_argument("--quantum", type=int, default=CHECK_QUANTUM,
                    help="PipeWire's cycle in frames for --check (0: the shortest a stream asks for)")
    ap.add_argument("--catalogue", action="store_true", help="only Rondisk's start and OK against its catalogue's size")
    args = ap.parse_args()

    needed = ["Xvfb", "openbox", "xev", "xdpyinfo", "xdotool", "dbus-daemon", "pulseaudio", "pactl", "parec", "pacat"]
    missing = [n for n in needed if not shutil.which(n)]
    if args.server == "pipewire":
        needed = [n for n in needed if n != "pulseaudio"] + ["pipewire", "wireplumber", "pipewire-pulse", "pw-metadata"]
        missing = [n for n in needed if not shutil.which(n)]
        if missing:
            say("bench/compare.py: missing %s; install with:" % " ".join(missing))
            say("  apt-get install pipewire wireplumber pipewire-pulse")
            return 77 if args.check else 1
    if missing or not os.path.exists("/usr/share/alsa/alsa.conf.d/pulse.conf"):
        say("bench/compare.py: missing %s; install with:" % " ".join(missing or ["ALSA's pulse plugin"]))
        say("  apt-get install xvfb openbox x11-utils xdotool dbus-daemon pulseaudio pulseaudio-utils libasound2-plugins")
        return 77 if args.check else 1
    if args.check:
        return check_boundaries(args)
    if args.catalogue:
        return catalogue_rows(args)

    folder = tempfile.mkdtemp(prefix="rondisk-compare-")
    session = Session(folder)
    try:
        say("writing the image")
        image = Image(folder, args.seconds + 5)
        players = [Rondisk(session, image, args), Mpv(session, image, args), Vlc(session, image, args),
                   Audacious(session, image, args), Cmus(session, image, args)]
        if args.only:
            players = [p for p in players if p.name.lower() in args.only.lower().split(",")]
        rows = []
        for p in players:
            if not p.available():
                say("%s: not installed (apt-get install %s)" % (p.name, p.package or "rondisk"))
                rows.append({"player": p.name, "installed": False})
                continue
            say("measuring %s" % p.name)
            row = {"player": p.name, "installed": True, "version": p.version(),
                   "output": "ALSA pulse" if p.name != "Audacious" else "PulseAudio"}
            say("  start")
            row["mapped_ms"], row["first_sample_ms"] = measure_start(p, args.runs)
            say("  %d s of playback" % args.seconds)
            row["cpu_s_per_min"], row["peak_rss_mb"] = measure_cost(p, args.seconds)
            if isinstance(p, Rondisk):
                null = Rondisk(session, image, args, audio="null")
                row["cpu_s_per_min_null"], row["peak_rss_mb_null"] = measure_cost(null, args.seconds)
            say("  track boundaries")
            b = measure_boundaries(p)
            row["start_lost_samples"] = b["start_lost_samples"]
            row["boundaries"] = b["boundaries"]
            say("  stop and play")
            row["stop_ms"], row["play_ms"] = measure_latency(p)
            rows.append(row)
        cat = catalogue(args.build, folder)
    finally:
        session.close()
        shutil.rmtree(folder, ignore_errors=True)

    print("%-10s %-14s %9s %9s %9s %9s %9s %9s %9s %8s %8s" % (
        "player", "version", "mapped", "1st smpl", "CPU/min", "peak RSS", "bnd sil", "bnd lost", "exact", "stop", "play"))
    print("%-10s %-14s %9s %9s %9s %9s %9s %9s %9s %8s %8s" % ("", "", "ms", "ms", "s", "MB", "max ms", "samples", "", "ms", "ms"))
    for r in rows:
        if not r["installed"]:
            print("%-10s not installed" % r["player"])
            continue
        bs = r["boundaries"]
        sil = max((b["silence_ms"] for b in bs if b["silence_ms"] is not None), default=None)
        lost = sum(b["lost_samples"] for b in bs) if bs else None
        exact = all(b["exact"] for b in bs) if bs else None
        print("%-10s %-14s %9s %9s %9s %9s %9s %9s %9s %8s %8s" % (
            r["player"], r["version"][:14], fmt(r["mapped_ms"]), fmt(r["first_sample_ms"]), fmt(r["cpu_s_per_min"], 3),
            fmt(r["peak_rss_mb"]), fmt(sil, 2), fmt(lost, 0), fmt(exact), fmt(r["stop_ms"]), fmt(r["play_ms"])))
        if "cpu_s_per_min_null" in r:
            print("%-10s %-14s %9s %9s %9s %9s" % ("", "(null sink)", "", "", fmt(r["cpu_s_per_min_null"], 3),
                                                    fmt(r["peak_rss_mb_null"])))
        print("%-10s start: %s samples lost" % ("", fmt(r["start_lost_samples"], 0)))
    if cat:
        print()
        print("%-8s %8s %12s %14s %12s %12s %10s %10s" % ("discs", "file MB", "1st read ms", "LoadDiscInfo ms",
                                                           "CD Info OK ms", "write+fsync", "read +MB", "OK +MB"))
        for c in cat:
            print("%-8d %8.2f %12s %14s %12s %12s %10s %10s" % (
                c["discs"], c.get("file_mb", 0), fmt(c.get("first_read_ms"), 2), fmt(c.get("LoadDiscInfo_ms"), 4),
                fmt(c.get("CdInfoOk_ms"), 1), fmt(c.get("write_fsync_ms"), 1),
                fmt(c.get("LoadDiscInfo_peak_above_mb"), 1), fmt(c.get("CdInfoOk_peak_above_mb"), 1)))
    with open(args.json, "w") as f:
        json.dump({"players": rows, "catalogue": cat}, f, indent=2)
    say("written: %s" % args.json)
    return 0


if __name__ == "__main__":
    sys.exit(main())
