#!/usr/bin/env python3
"""Session fuzzer for albums.

Generates small catalogues, indexes them with scripts/reindex, and drives
the sanitizer build of albums through long random sessions whose answers
are chosen from the prompt on the screen.  After every session it checks
what a user would see: no sanitizer report, no hang, a documented exit
status, no NUL byte in any output, side totals equal to the sum of their
listed cuts, cut numbers within their albums, every F proposal the best
fit with the earliest cuts and every B split the most even (before each
it has albums show the tape's settings, kept albums and sides),
save -> load -> save byte-identical, and every label accepted by jcard.
A finding is minimised over its answers and kept, with its catalogue, in
a folder under build-asan/monkey/.

    monkey.py [-j JOBS] [--seed N] [--sessions N | --seconds N]
    monkey.py --replay build-asan/monkey/FOLDER

Without --sessions it runs for --seconds (default $MONKEY_SECONDS, else
60); -j defaults to every core.  The same seed and count give the same
sessions.  --replay runs a kept finding's answers again and checks them.
Exits 1 on a finding, 0 otherwise.
"""

import argparse
import hashlib
import multiprocessing
import os
import random
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True     # no __pycache__ in the source tree
from checks import (check_labels_result, check_output, check_plans,
                    check_roundtrip, check_save_sides)

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))

ANSWER_TIMEOUT = 120.0    # hang guard: seconds albums may take over one answer
REPLAY_TIMEOUT = 600.0    # hang guard: seconds for a whole replayed session
MASTER = "music.mst"
SAVE_NAMES = ["one", "two", "day"]
END_NAME = "end"
MANGLED_NAMES = ["hand", "big", "zero", "short", "long", "junk", "cut4"]
OUT_NAMES = ["tsave", "mv", "caf\xe9", "café", "t", "longname9"]


def env_for_run():
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ("halt_on_error=1:abort_on_error=0:detect_leaks=1:"
                           "malloc_context_size=5")
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
    env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
        SOURCE, "tests", "jcard", "lsan.supp")
    env["LC_ALL"] = "C"
    env["TZ"] = "UTC"
    return env


# ---------------------------------------------------------------- catalogue

WORDS = ["Salt", "Road", "Glass", "Weather", "Kite", "Ferry", "Lamp",
         "Harbour", "Static", "Radio", "Paper", "Moon", "Tide", "Signal",
         "Aeiou", "O", "Été", "Ça", "Niño", "Straße", "D'Arcy", "A-Ha",
         "caf\xe9", "na\xefve", "~", "...", "1999", "Intro", "Outro"]
ARTISTS = ["Juniper Static", "Kestrel Avenue", "Nora Vantreese",
           "Blank Artist", "Müller Quartet", "Bj\xf6rk Tribute",
           "Red Band~Blue Band", "The The", "A", "Various"]


def rand_text(rng, lo=1, hi=4):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(lo, hi)))


def rand_time(rng):
    r = rng.random()
    if r < 0.7:
        return "%d:%02d" % (rng.randint(0, 9), rng.randint(0, 59))
    return rng.choice(["", "0:00", "99:59", "4.35", "1:60", "546:07",
                       "-1:00", "abc", "12", ":30", "3:5", "0:01"])


def pad_to(line, n):
    """line padded with words to exactly n characters (n <= 511)."""
    while len(line) < n:
        line += "x" * min(7, n - len(line))
    return line[:n]


def gen_catalogue(rng, folder):
    """Writes a small catalogue into folder; returns its artists, titles
    and cut names, which the session offers as answers."""
    nfiles = rng.randint(1, 3)
    kinds = ["cd", "cassette", "records"]
    names = {"artists": [], "titles": [], "cuts": []}
    shared = [rand_text(rng, 1, 3) for _ in range(3)]
    with open(os.path.join(folder, MASTER), "w", encoding="latin-1") as mst:
        for f in range(nfiles):
            mst.write("d%d.dat|%s\n" % (f, kinds[f % 3]))
    for f in range(nfiles):
        lines = []
        for a in range(rng.randint(1, 6)):
            artist = rng.choice(ARTISTS)
            title = rng.choice(shared) if rng.random() < 0.3 else \
                rand_text(rng)
            r = rng.random()
            if r < 0.05:
                title = " " + title            # leading blank
            album = "%s|%s|Label|%d|CAT-%d" % (artist, title,
                                               rng.randint(1950, 2030), a)
            if r > 0.95:
                album = "%s|%s" % (artist, title)   # too few fields
            elif 0.85 < r <= 0.90:
                album = pad_to(album + "|", 511)
            lines.append(album)
            names["artists"].append(artist.split("~")[0])
            names["titles"].append(title.strip())
            r = rng.random()
            ncuts = 60 if r < 0.1 else (0 if r < 0.2 else rng.randint(1, 14))
            for c in range(ncuts):
                cut = rng.choice(shared) if rng.random() < 0.2 else \
                    rand_text(rng)
                names["cuts"].append(cut)
                line = " %s|%s" % (cut, rand_time(rng))
                if rng.random() < 0.1:
                    line += "|" + rng.choice(ARTISTS)
                if rng.random() < 0.03:
                    line = pad_to(" " + cut, 511)
                lines.append(line)
        eol = "\r\n" if rng.random() < 0.2 else "\n"
        data = eol.join(lines) + eol
        enc = "latin-1" if rng.random() < 0.5 else "utf-8"
        with open(os.path.join(folder, "d%d.dat" % f), "wb") as out:
            out.write(data.encode(enc, "replace"))
    return names


def write_saves(rng, folder, tot_dat, tot_albums):
    """Hand-made save files: one in the program's layout and mangled ones."""
    def save(kept, sides, counts=None):
        out = ["*", "* This file is a load file for the CD program.", "*",
               "* You should probably not play around with it.", "*", "*",
               "* tot_dat, tot_album,MAXSIDES,mast_name",
               "%d|%d|4|%s" % (tot_dat, tot_albums, MASTER),
               "* tkeep, tcuts, tapelen,tapeside"]
        ncuts = sum(len(c) for _, c in kept)
        out.append(counts or "%d|%d|2700|0" % (len(kept), ncuts))
        j = 0
        for i, (title, cuts) in enumerate(kept):
            out += ["* Kept Album %d:" % i, "* ka_name, ka_art, ka_beg, ka_end",
                    "%s|Juniper Static|%d|%d" % (title, j, j + len(cuts)),
                    "* Cuts: #, name, min, sec"]
            for name, secs in cuts:
                out.append("\t%d|%s|%d:%02d|" % (j, name, secs // 60,
                                                  secs % 60))
                j += 1
        out += ["*", "* Tape Configuration", "*"]
        for s in range(4):
            entries, total = sides.get(s, ([], None))
            if total is None:
                total = sum(e[2] for e in entries)
            out += ["* Tape Side %d:" % s,
                    "* name, artist, number cuts, tot time",
                    "Side %d|Juniper Static|%d|%d" % (s, len(entries), total)]
            for e in entries:
                out.append("\t%d|%d|%d|%s|" % e)
            out += ["*", "* End Tape Side %d" % s, "*"]
        return "\n".join(out) + "\n"

    cuts = [("Barometer Falling", 252), ("Glasshouse", 303), ("Tin Roof", 221)]
    kept = [("Glasshouse Weather", cuts)]
    side = [(0, 0, 252, "Barometer Falling"), (0, 1, 303, "Glasshouse")]
    files = {
        "hand": save(kept, {0: (side, None)}),
        "big": save(kept, {0: (side[:1], 2147483647)}),
        "zero": save(kept, {0: (side[:1], 0), 1: (side, -5)}),
        "short": save(kept, {0: (side, None)}).replace(
            "\t0|1|303|Glasshouse|", "\t0|1|303"),
        "long": save(kept, {0: (side, None)}).replace(
            "Glasshouse|", pad_to("Glasshouse", 505) + "|"),
        "cut4": save(kept, {0: (side + [(0, 2, 221, "Tin Roof")], None)},
                     counts="1|3|32767|3"),
    }
    junk = bytes(rng.randrange(256) for _ in range(rng.randint(1, 300)))
    for name, text in files.items():
        with open(os.path.join(folder, name + ".dmp"), "wb") as out:
            out.write(text.encode("latin-1", "replace"))
    with open(os.path.join(folder, "junk.dmp"), "wb") as out:
        out.write(files["hand"].encode()[:rng.randint(0, 400)] + junk)


def make_catalogue(rng, folder, mkindex):
    names = gen_catalogue(rng, folder)
    env = env_for_run()
    env["MKINDEX"] = mkindex
    proc = subprocess.run(["sh", os.path.join(SOURCE, "scripts", "reindex"),
                           MASTER], cwd=folder, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise RuntimeError("reindex failed: %s" % proc.stderr.decode(
            "latin-1"))
    tot_dat = sum(1 for l in open(os.path.join(folder, MASTER), "rb")
                  if l.strip())
    with open(os.path.join(folder, "music.sar"), "rb") as sar:
        trailer = sar.readline().split(b"|")
    tot_albums = int(trailer[2]) if len(trailer) > 2 else 0
    write_saves(rng, folder, tot_dat, tot_albums)
    return names


# ------------------------------------------------------------------ answers

WILD = [b"", b" ", b"|", b"*", b"  *x", b"~", b"-", b"0", b"-1", b"99999",
        b"2147483648", b"1-", b"-3", b"3-1", b"1,,2", b"?", b"\t"]


def wild(rng):
    r = rng.random()
    if r < 0.3:
        return rng.choice(WILD)
    if r < 0.5:
        return b"A" * 511
    if r < 0.6:
        return rng.choice([b"x", b"1-"]) * rng.randint(300, 700)
    if r < 0.8:
        return bytes(rng.choice([b for b in range(256) if b != 10])
                     for _ in range(rng.randint(1, 40)))
    return (rng.choice(WORDS) + " ").encode("latin-1", "replace") * \
        rng.randint(1, 60)


def number(rng, hi):
    """A number or list of numbers for a prompt whose range is 1 to hi."""
    hi = max(hi, 1)
    r = rng.random()
    if r < 0.55:
        return str(rng.randint(1, hi)).encode()
    if r < 0.75:
        a = rng.randint(1, hi)
        return ("%d-%d" % (a, rng.randint(a, hi))).encode()
    if r < 0.8:
        return ("%d,%d" % (rng.randint(1, hi), rng.randint(1, hi))).encode()
    return rng.choice([b"0", b"-1", str(hi + 1).encode(), b"1-30000",
                       b"0-2", b"32768", b"", b"x", b"2x"])


def text_answer(rng, pool):
    r = rng.random()
    if r < 0.6 and pool:
        t = rng.choice(pool)
        if rng.random() < 0.3:
            t = t[:rng.randint(1, max(1, len(t)))]
        return t.encode("latin-1" if rng.random() < 0.5 else "utf-8",
                        "replace")
    if r < 0.8:
        return b""
    return wild(rng)


def yes_no(rng, yes=0.5):
    r = rng.random()
    if r < yes:
        return rng.choice([b"y", b"Y", b"yes"])
    if r < 0.95:
        return rng.choice([b"n", b"N", b""])
    return wild(rng)


MENU_WEIGHTS = {
    "main": {"K": 6, "T": 6, "S": 3, "L": 3, "C": 2, "B": 1, "F": 2, "M": 1,
             "X": 1, "?": 0.3, "Q": 0.5},
    "keep": {"A": 8, "C": 1, "L": 1, "D": 1.5, "M": 2, "Z": 1, "T": 4,
             "W": 1, "Q": 2, "X": 0.3, "?": 0.3},
    "tape": {"A": 8, "L": 2, "D": 2, "M": 2, "E": 1, "F": 1, "B": 1, "N": 2,
             "T": 1, "K": 2, "Z": 0.7, "W": 3, "Q": 2, "X": 0.3, "?": 0.3},
}


def menu_choice(rng, kind, letters):
    weights = MENU_WEIGHTS[kind]
    # A letter new to the menu is chosen as often as a common one.
    offered = letters or list(weights)
    if rng.random() < 0.04:
        return wild(rng)
    pick = rng.choices(offered, [weights.get(l, 1) for l in offered])[0]
    if rng.random() < 0.3:
        pick = pick.lower()
    if rng.random() < 0.05:
        pick += "xtra"
    return pick.encode()


def max_in(prompt):
    m = re.search(r"\((?:between )?1 (?:to|and) (\d+)\)", prompt)
    return int(m.group(1)) if m else 0


def wind_down(prompt, p, state):
    """At the end of a session: back to the main menu and a last save, so
    that every session's working set is checked as a save file."""
    if "enter option: " == p and "Enter option" in prompt:
        state["saving"] = True
        return b"S"
    if p.startswith("enter option"):
        return b"Q"
    if "of save file" in p and state.get("saving"):
        state["saved"] = True
        return END_NAME.encode()
    if "append, overwrite" in p:
        return b"o"
    return None


# Before F and B the fuzzer has albums show what the checks of their
# proposals need: G with ENTER twice shows the tape's gap and leader and
# keeps them; before F, W to the screen then shows the kept albums with
# their cuts (a) and every side (c).  Each step: a text of the prompt
# expected, and the answer.
SETTINGS = [("enter option", b"G"), ("seconds between cuts", b""),
            ("seconds of leader", b"")]
SURVEY = SETTINGS + [("enter option", b"W"), ("base name (1 to 8", b"*"),
                     ("output format", b"a"), ("output format", b"c"),
                     ("output format", b"q")]


def queued(p, state):
    """The next answer of a survey under way, or None."""
    queue = state.get("queue")
    if not queue:
        return None
    expect, answer = queue[0]
    if expect in p:
        queue.pop(0)
        return answer
    if "press enter to continue" in p:
        return b""
    state["queue"] = None       # the survey lost its way: give it up
    return None


def choose(rng, screen, names, state):
    """An answer fitting the prompt at the end of screen."""
    prompt = screen[screen.rfind("\n") + 1:]
    p = prompt.lower()
    answer = queued(p, state)
    if answer is not None:
        return answer
    if state.get("ending"):
        answer = wind_down(prompt, p, state)
        if answer is not None:
            return answer
    if p.startswith("enter option") or p.startswith("\nenter option"):
        menu = screen[screen.rfind("Options:"):]
        letters = re.findall(r"^(\S)\t", menu, re.M)
        if "Enter option" in prompt:
            kind = "main"
        elif "Change to New Side" in menu:
            kind = "tape"
        else:
            kind = "keep"
        if kind == "tape" and "No albums kept yet" in state.get("err", "") \
                and rng.random() < 0.8:
            return b"K"
        answer = menu_choice(rng, kind, letters)
        if kind == "tape" and answer[:1] in (b"F", b"f", b"B", b"b") and \
                "G" in letters:
            state["queue"] = list(SURVEY if answer[:1] in (b"F", b"f")
                                  else SETTINGS) + [("enter option", answer)]
            return queued(p, state)
        return answer
    if "output format" in p:
        state["formats"] = state.get("formats", 0) + 1
        if state["formats"] > 4 and rng.random() < 0.5:
            return b"q"
        return rng.choice([b"c", b"l", b"a", b"q", b"?", b"", b"x"])
    if "exit?" in p:
        return yes_no(rng, 0.1)
    if "(y or n)" in p:
        return yes_no(rng, 0.6)
    if "press enter" in p:
        return b"" if rng.random() < 0.95 else wild(rng)
    if "enter artist (enter to skip" in p:
        return text_answer(rng, names["artists"])
    if "enter title (or enter" in p:
        return text_answer(rng, names["titles"])
    if "enter cut (enter to return)" in p:
        return text_answer(rng, names["cuts"])
    if "album(s) to keep" in p:
        return number(rng, 6)
    if "position number of album" in p:
        return number(rng, 4) if rng.random() < 0.85 else b""
    if "cut number(s)" in p:
        return number(rng, max_in(prompt) or 3)
    if "name of cut" in p:
        return text_answer(rng, names["cuts"])
    if "artist for cut" in p:
        return text_answer(rng, names["artists"])
    if "time for cut" in p or "mm:ss" in p:
        return rand_time(rng).encode()
    if "from which kept albums" in p:
        m = re.search(r"1 to (\d+)", prompt)
        r = rng.random()
        if r < 0.4:
            return b""
        if r < 0.9:
            return number(rng, int(m.group(1)) if m else 1)
        return rng.choice([b"3-1", b"abc", b"1,", b"0", b"1 2"])
    if "seconds between cuts" in p or "seconds of leader" in p:
        return rng.choice([b"", b"", b"0", b"2", b"5", b"60", b"61", b"-1",
                           b"x"])
    if "enter new side" in p:
        return rng.choice([b"1", b"2", b"3", b"4", b"0", b"5", b"-1", b"2x",
                           b""])
    if "length in minutes" in p:
        return rng.choice([b"90", b"60", b"120", b"0", b"546", b"547",
                           b"30000", b"1", b"", b"abc", b"46"])
    if "to delete" in p or "to move" in p or "where to move" in p:
        return number(rng, max_in(prompt) or 3)
    if "of save file" in p:
        r = rng.random()
        return b"*" if r < 0.1 else (b"" if r < 0.15 else
                                     rng.choice(SAVE_NAMES).encode())
    if "of load file" in p:
        r = rng.random()
        if r < 0.5:
            return rng.choice(SAVE_NAMES).encode()
        if r < 0.9:
            return rng.choice(MANGLED_NAMES).encode()
        return rng.choice([b"", b"nosuch", wild(rng)])
    if "base name" in p:
        state["formats"] = 0
        return rng.choice(OUT_NAMES).encode("latin-1" if rng.random() < 0.5
                                            else "utf-8") \
            if rng.random() < 0.9 else wild(rng)
    if "append, overwrite" in p:
        return rng.choice([b"a", b"o", b"o", b"n", b"c", b"?", b""])
    if "name of file" in p:
        return rng.choice([b"kept.txt", b"kept2", b""])
    if "enter command" in p:          # the browser
        state["browse"] = state.get("browse", 0) + 1
        if state["browse"] > 6:
            return b"q"
        return rng.choice([b"n", b"p", b"t", b"b", b"q", b"1", b"3", b"?",
                           b"25", b""])
    if "(default" in p or "enter source" in p or "generation" in p or \
            "large label" in p:
        return text_answer(rng, names["titles"] + names["artists"]) \
            if rng.random() < 0.4 else b""
    # A prompt this fuzzer does not know: anything may be typed.
    if rng.random() < 0.5:
        return b""
    return rng.choice([b"1", b"q", b"y", b"n", wild(rng)])


# ------------------------------------------------------------------ running

def waiting_for_input(pid):
    """True when pid is blocked reading its standard input."""
    try:
        with open("/proc/%d/syscall" % pid) as f:
            fields = f.read().split()
    except OSError:
        return False
    # read(2) is system call 0 on x86-64, 63 on arm64.
    return len(fields) > 1 and fields[0] in ("0", "63") and fields[1] == "0x0"


def read_ready(fds, timeout):
    """Reads what the program's pipes hold within timeout seconds into
    their buffers, dropping a pipe at its end; whether any was ready."""
    ready, _, _ = select.select(list(fds), [], [], timeout)
    for fd in ready:
        chunk = os.read(fd, 65536)
        if chunk:
            fds[fd] += chunk
        else:
            del fds[fd]
    return bool(ready)


def drive(rng, folder, albums, names, nanswers, script=None):
    """Runs one interactive session in folder, choosing answers from the
    prompts, or giving those of script one at a time, each when albums
    waits for it.  Returns (answers, stdout, stderr, status, hang,
    marks), marks holding for each answer the length of standard output
    when it was given."""
    proc = subprocess.Popen([albums, MASTER], cwd=folder, env=env_for_run(),
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    out, err, answers, state = bytearray(), bytearray(), [], {}
    marks = []
    if script is not None:
        nanswers = len(script)
    fds = {proc.stdout.fileno(): out, proc.stderr.fileno(): err}
    hang = False
    deadline = time.monotonic() + ANSWER_TIMEOUT
    screen_from = err_from = 0
    while True:
        if read_ready(fds, 0.002):
            continue
        if proc.poll() is not None:
            if not fds:
                break
            continue
        if waiting_for_input(proc.pid):
            # Everything printed before the read is in the pipe by now.
            ready, _, _ = select.select(list(fds), [], [], 0)
            if ready:
                continue
            if script is None and len(answers) >= nanswers and \
                    not state.get("ending") and rng.random() < 0.7:
                state["ending"] = True
            if len(answers) >= nanswers and (
                    script is not None or
                    not state.get("ending") or state.get("saved") or
                    len(answers) >= nanswers + 60):
                proc.stdin.close()
                deadline = time.monotonic() + ANSWER_TIMEOUT
                while proc.poll() is None and time.monotonic() < deadline:
                    read_ready(fds, 0.01)
                break
            screen = out[max(screen_from, len(out) - 3000):].decode(
                "latin-1")
            state["err"] = err[err_from:].decode("latin-1")
            answer = script[len(answers)] if script is not None else \
                choose(rng, screen, names, state)
            answers.append(answer)
            marks.append((len(out), answer))
            screen_from, err_from = len(out), len(err)
            try:
                proc.stdin.write(answer + b"\n")
                proc.stdin.flush()
            except BrokenPipeError:
                pass
            deadline = time.monotonic() + ANSWER_TIMEOUT
            continue
        if time.monotonic() > deadline:
            hang = True
            break
    if proc.poll() is None:
        hang = True
        proc.kill()
    status = proc.wait()
    for fd in list(fds):
        while True:
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            fds[fd] += chunk
    return answers, bytes(out), bytes(err), status, hang, marks


def replay(folder, albums, answers):
    """Runs albums in folder with all answers at once, then end of input."""
    data = b"".join(a + b"\n" for a in answers)
    try:
        proc = subprocess.run([albums, MASTER], cwd=folder, input=data,
                              env=env_for_run(), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=REPLAY_TIMEOUT)
        return proc.stdout, proc.stderr, proc.returncode, False
    except subprocess.TimeoutExpired as e:
        return e.stdout or b"", e.stderr or b"", -9, True


def session_files(folder, before):
    """Files the session made or changed: name -> bytes."""
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if before.get(name) != data:
            files[name] = data
    return files


def snapshot(folder):
    return session_files(folder, {})


def roundtrip(folder, albums, name):
    """Loads name.dmp in a fresh run and saves it twice over: returns the
    bytes of the first and second saves and the runs' output."""
    work = tempfile.mkdtemp(dir=folder, prefix="rt")
    for f in os.listdir(folder):
        if os.path.isfile(os.path.join(folder, f)) and \
                not f.endswith((".cas", ".cut", ".alb", ".pdf")):
            # copy2 keeps the times: keys older than data are refused.
            shutil.copy2(os.path.join(folder, f), work)
    saves, outs = [], []
    src = name
    for dst in ("rtsave1", "rtsave2"):
        answers = [b"l", src, b"s", dst.encode(), b"x", b"y"]
        out, err, status, hang = replay(work, albums, answers)
        outs.append((out, err, status, hang))
        path = os.path.join(work, dst + ".dmp")
        saves.append(open(path, "rb").read() if os.path.exists(path)
                     else b"")
        src = dst.encode()
    shutil.rmtree(work, ignore_errors=True)
    return saves, outs


def run_labels(folder, jcard, files):
    results = []
    for name in files:
        if not name.endswith(".cas"):
            continue
        # "./" keeps a name that begins with "-" from being an option.
        proc = subprocess.run([jcard, "-o", "monkey-card.pdf", "./" + name],
                              cwd=folder, env=env_for_run(),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=REPLAY_TIMEOUT)
        results.append((name, proc.returncode, proc.stdout, proc.stderr))
    try:
        os.remove(os.path.join(folder, "monkey-card.pdf"))
    except OSError:
        pass
    return results


def check_all(folder, tools, before, out, err, status, hang, sig=None,
              marks=None):
    """Every finding of one finished session in folder; with sig, only
    the checks that can give that finding, to replay faster.  F and B are
    checked when marks (from drive) tell where each answer was given."""
    saves = sig is None or "save" in sig or sig.startswith("reload")
    labels = sig is None or sig.startswith("jcard")
    files = session_files(folder, before)
    findings = check_output(out, err, status, hang, files)
    # A cleared keep list (Z, the catalogue opened again, a load that
    # failed half-way) leaves the sides naming albums no longer kept.
    cleared = b"albums being kept? (y or n)" in out or \
        out.count(b"Albums in database") > 1 or b"of Load file" in out
    if marks is not None:
        findings += check_plans(out, marks, "plan", cleared)
    # The tape menu's E changes a side's copy of a cut, not the album's.
    edited = b"Name (ENTER keeps" in out
    for name, data in sorted(files.items()):
        if saves and name.endswith(".dmp") and \
                name[:-4] in SAVE_NAMES + [END_NAME]:
            # A save warned of (a text with "|" or a leading "*" or blank)
            # does not read back line for line, here as in albums.
            if b"will not load back" not in err:
                findings += check_save_sides(name, data, cleared, edited)
            saves, outs = roundtrip(folder, tools["albums"],
                                    name[:-4].encode())
            for o, e, s, h in outs:
                findings += check_output(o, e, s, h, {}, "reload")
            # The session was told when a text will not load back.
            whole = None if b"will not load back" in err else data
            findings += check_roundtrip(name, whole, saves, outs[0][0])
    for name, st, o, e in run_labels(folder, tools["jcard"],
                                     files if labels else {}):
        findings += check_labels_result(name, st, o, e)
    return findings


# ----------------------------------------------------------- one session

def session_rng(seed, index):
    return random.Random("%d/%d" % (seed, index))


def run_session(args):
    seed, index, tools, keep_dir = args
    rng = session_rng(seed, index)
    base = tempfile.mkdtemp(prefix="monkey")
    try:
        pristine = os.path.join(base, "catalogue")
        os.mkdir(pristine)
        names = make_catalogue(rng, pristine, tools["mkindex"])
        work = os.path.join(base, "work")
        shutil.copytree(pristine, work)
        before = snapshot(work)
        nanswers = rng.randint(30, 400)
        started = time.monotonic()
        answers, out, err, status, hang, marks = drive(
            rng, work, tools["albums"], names, nanswers)
        findings = check_all(work, tools, before, out, err, status, hang,
                             marks=marks)
        result = {"seed": seed, "index": index, "answers": len(answers),
                  "seconds": time.monotonic() - started, "findings": []}
        seen = set()
        for sig, detail in findings:
            if sig in seen:
                continue
            seen.add(sig)
            keep = os.path.join(keep_dir, "s%d-%d-%s" % (seed, index,
                                                         slug(sig)))
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(pristine, os.path.join(keep, "catalogue"))
            write_answers(os.path.join(keep, "answers"), answers)
            result["findings"].append((sig, detail, keep))
        return result
    finally:
        shutil.rmtree(base, ignore_errors=True)


def slug(sig):
    return hashlib.sha1(sig.encode()).hexdigest()[:10]


def write_answers(path, answers):
    with open(path, "wb") as f:
        for a in answers:
            f.write(a + b"\n")


def read_answers(path):
    with open(path, "rb") as f:
        return f.read().split(b"\n")[:-1]


def reproduces(keep, tools, answers, sig):
    base = tempfile.mkdtemp(prefix="monkeymin")
    try:
        work = os.path.join(base, "work")
        shutil.copytree(os.path.join(keep, "catalogue"), work)
        before = snapshot(work)
        marks = None
        if sig.startswith("plan"):
            # Answered one at a time, to know what each answered.
            _, out, err, status, hang, marks = drive(
                None, work, tools["albums"], None, 0, answers)
        else:
            out, err, status, hang = replay(work, tools["albums"], answers)
        return any(s == sig for s, _ in
                   check_all(work, tools, before, out, err, status, hang,
                             sig, marks))
    finally:
        shutil.rmtree(base, ignore_errors=True)


def minimise(args):
    """Delta debugging over the answers of a finding: the smallest list
    found that still gives the same finding on the same catalogue."""
    keep, sig, tools, budget = args
    answers = read_answers(os.path.join(keep, "answers"))
    stop = time.monotonic() + budget
    if not reproduces(keep, tools, answers, sig):
        return keep, sig, answers, False
    # Most findings need only the answers up to some point: find the
    # shortest such beginning first, by halves.
    lo, hi = 1, len(answers)
    while lo < hi and time.monotonic() < stop:
        mid = (lo + hi) // 2
        if reproduces(keep, tools, answers[:mid], sig):
            hi = mid
        else:
            lo = mid + 1
    if hi < len(answers) and reproduces(keep, tools, answers[:hi], sig):
        answers = answers[:hi]
    n = 2
    while len(answers) >= 2 and time.monotonic() < stop:
        chunk = max(1, len(answers) // n)
        removed = False
        for start in range(0, len(answers), chunk):
            if time.monotonic() >= stop:
                break
            trial = answers[:start] + answers[start + chunk:]
            if trial and reproduces(keep, tools, trial, sig):
                answers = trial
                n = max(n - 1, 2)
                removed = True
                break
        if not removed:
            if chunk == 1:
                break
            n = min(len(answers), n * 2)
    # Blank out answers that need not be typed at all.
    for i in range(len(answers)):
        if time.monotonic() >= stop:
            break
        if answers[i] and len(answers[i]) > 1:
            for simpler in (answers[i][:1], b""):
                trial = answers[:i] + [simpler] + answers[i + 1:]
                if reproduces(keep, tools, trial, sig):
                    answers = trial
                    break
    write_answers(os.path.join(keep, "answers-min"), answers)
    return keep, sig, answers, True


def show_answer(a):
    """An answer as the findings show it: bare when it is one printable
    word, in double quotes when it has blanks, else as Python bytes."""
    if a == b"":
        return '""'
    text = a.decode("latin-1")
    if len(a) > 60 and len(set(a)) == 1:
        return "%r x %d" % (chr(a[0]), len(a))
    if re.fullmatch(r"[!-~]+", text) and '"' not in text:
        return text
    if re.fullmatch(r"[ -~]+", text) and '"' not in text:
        return '"%s"' % text
    return repr(a)


def replay_folder(folder, tools):
    """Replays a kept finding's shortest answers on its catalogue and
    prints what the checks find now: the way to see a mend hold."""
    name = "answers-min" if os.path.exists(os.path.join(
        folder, "answers-min")) else "answers"
    answers = read_answers(os.path.join(folder, name))
    base = tempfile.mkdtemp(prefix="monkeyreplay")
    try:
        work = os.path.join(base, "work")
        shutil.copytree(os.path.join(folder, "catalogue"), work)
        before = snapshot(work)
        _, out, err, status, hang, marks = drive(None, work, tools["albums"],
                                                 None, 0, answers)
        findings = check_all(work, tools, before, out, err, status, hang,
                             marks=marks)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("monkey: %s: %d answers" % (folder, len(answers)))
    for sig, detail in findings:
        print("FINDING %s\n  %s" % (sig, detail))
    if not findings:
        print("monkey: no finding")
    return 1 if findings else 0


# --------------------------------------------------------------------- main

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-j", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--sessions", type=int, default=None)
    parser.add_argument("--seconds", type=float,
                        default=float(os.environ.get("MONKEY_SECONDS", 60)))
    parser.add_argument("--build", default=os.path.join(SOURCE,
                                                        "build-asan"))
    parser.add_argument("--minimise-seconds", type=float, default=120)
    parser.add_argument("--replay", metavar="FOLDER",
                        help="replay a kept finding and check it again")
    opts = parser.parse_args()
    seed = opts.seed if opts.seed is not None else \
        int.from_bytes(os.urandom(4), "little")
    tools = {p: os.path.join(opts.build, p)
             for p in ("albums", "mkindex", "jcard")}
    for path in tools.values():
        if not os.access(path, os.X_OK):
            sys.exit("monkey: %s not built (make test builds it)" % path)
    if opts.replay:
        return replay_folder(opts.replay, tools)
    keep_dir = os.path.join(opts.build, "monkey")
    os.makedirs(keep_dir, exist_ok=True)

    if opts.sessions is not None:
        what = "%d sessions" % opts.sessions
    else:
        what = "%g seconds" % opts.seconds
    print("monkey: seed %d, %s on %d processes" % (seed, what, opts.j),
          flush=True)
    started = time.monotonic()
    first = {}          # signature -> first finding
    counts = {}
    done = answers = 0
    with multiprocessing.Pool(opts.j) as pool:
        # At most two sessions a process are waiting, so that a run for a
        # time stops starting sessions when its time is up.
        pending, results, index = [], [], 0
        while True:
            more = index < opts.sessions if opts.sessions is not None \
                else time.monotonic() - started < opts.seconds
            while more and len(pending) < 2 * opts.j:
                pending.append(pool.apply_async(
                    run_session, ((seed, index, tools, keep_dir),)))
                index += 1
                more = index < opts.sessions if opts.sessions is not None \
                    else time.monotonic() - started < opts.seconds
            if not pending:
                break
            result = pending.pop(0).get()
            results.append(result)
            done += 1
            answers += result["answers"]
            for sig, detail, keep in result["findings"]:
                if sig not in counts:
                    print("monkey: session %d: %s" % (result["index"], sig),
                          flush=True)
                counts[sig] = counts.get(sig, 0) + 1
        elapsed = time.monotonic() - started
        print("monkey: %d sessions, %d answers in %.0f s: %.2f sessions/s "
              "per process" % (done, answers, elapsed,
                               done / max(elapsed, 1e-9) / opts.j),
              flush=True)
        # The lowest session of each finding stands for it, whatever the
        # order the processes ended in.
        for result in sorted(results, key=lambda r: r["index"]):
            for sig, detail, keep in result["findings"]:
                if sig not in first:
                    first[sig] = (result["index"], detail, keep)
                else:
                    shutil.rmtree(keep, ignore_errors=True)
        work = [(first[s][2], s, tools, opts.minimise_seconds)
                for s in sorted(first)]
        for keep, sig, mins, ok in pool.imap(minimise, work):
            index, detail, _ = first[sig]
            print("\nFINDING %s (%d sessions)\n  seed %d session %d\n  %s"
                  % (sig, counts[sig], seed, index, detail))
            print("  folder %s" % keep)
            if not ok:
                print("  (not reproduced by a replay of its answers)")
            print("  answers (%d): %s" % (len(mins), " ".join(
                show_answer(a) for a in mins)))
    if first:
        print("\nmonkey: %d distinct findings; check one again with\n"
              "  %s --replay FOLDER" % (len(first), sys.argv[0]))
        return 1
    print("monkey: no finding")
    return 0


if __name__ == "__main__":
    sys.exit(main())
