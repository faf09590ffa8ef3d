"""The checks the session fuzzer makes after every session of albums.

Each check takes what a session left (its output, exit status and files)
and returns a list of findings: (signature, detail) pairs.  The signature
names the fault without the particulars of one session (numbers and file
names are left out), so that two sessions meeting the same fault give the
same signature and a minimised session can be told to still meet it.
"""

import re

# Exit statuses albums documents for a catalogue, data or output file it
# cannot use.  4 and 5 are internal errors: a session never should end so.
DOCUMENTED_STATUS = {0, 1, 2, 3}

SANITIZER = re.compile(
    rb"(ERROR: (?:Address|Leak|Memory|Thread)Sanitizer[^\n]*"
    rb"|[^\n]*runtime error:[^\n]*"
    rb"|SUMMARY: \w+Sanitizer[^\n]*)")
FRAME = re.compile(rb"#\d+ 0x[0-9a-f]+ in (\S+) (\S*?([\w.]+\.(?:cc|h)):\d+)")

# A cut the browser shows with nothing after its number: a line end read as
# a line of its own.  The generated catalogues have no cut without a name.
EMPTY_BROWSED_CUT = re.compile(rb"(?m)(?:^|\r)[ \d]\d\. \r")
SUMMARY = re.compile(r"Side (\d+) of tape has (-?\d+) cuts for (\S+) so far\.")
# "%3d. %2d %2d %s %s": no tab in front, unlike the album listings, and a
# time of minutes and seconds.
LISTING = re.compile(r"^ *(\d+)\. +(-?\d+) +(-?\d+) (\d+:\d+) ")


def general(text):
    """text without the particulars of one session: numbers and quoted
    or parenthesised answers."""
    text = re.sub(r"\([^()]*\)", "(...)", text)
    text = re.sub(r'"[^"]*"', '"..."', text)
    text = re.sub(r"\S+\.(cas|dmp|cut|alb|pdf)\b", r"FILE.\1", text)
    text = re.sub(r"0x[0-9A-Fa-f]+", "#", text)
    return re.sub(r"-?\d+", "#", text).strip()


def sanitizer_finding(out, err, where):
    """The first sanitizer report of a run, named by its kind and the
    place in our sources it points at."""
    for stream in (err, out):
        m = SANITIZER.search(stream)
        if not m:
            continue
        line = m.group(1).decode("latin-1")
        line = re.sub(r"^.*?/(\w+\.(?:cc|h):\d+)", r"\1", line)
        frame = ""
        for f in FRAME.finditer(stream[m.end():]):
            if b"sanitizer" not in f.group(2) and b"libc" not in f.group(2):
                frame = " in %s" % f.group(3).decode("latin-1")
                break
        if "runtime error" in line:
            # file:line: runtime error: what, with its numbers left out
            head, _, what = line.partition("runtime error:")
            sig = "%s: %s runtime error: %s" % (
                where, head.strip(), re.sub(r"-?\d+", "#", what).strip())
        else:
            sig = "%s: %s%s" % (where, re.sub(r" on (address|unknown).*", "",
                                              line.strip()), frame)
        return [(sig, line)]
    return []


def parse_time(text):
    m = re.fullmatch(r"(\d+):(\d+)", text)
    return int(m.group(1)) * 60 + int(m.group(2)) if m else None


def check_side_listings(text, where):
    """Every side summary followed by its listing: the listed cuts must be
    as many as the summary says, and their times must add up to its total.
    A summary on the screen without a listing (the menu's) is not checked;
    in a cut-list file each side has its listing."""
    lines = text.split("\n")
    findings = []
    for i, line in enumerate(lines):
        m = SUMMARY.search(line)
        if not m:
            continue
        count, total = int(m.group(2)), parse_time(m.group(3))
        j = i + 1
        if j < len(lines) and "See bottom of page" in lines[j]:
            j += 1
        listed = []
        while j < len(lines):
            lm = LISTING.match(lines[j])
            if not lm or int(lm.group(1)) != len(listed) + 1:
                break
            listed.append(parse_time(lm.group(4)))
            if int(lm.group(2)) < 1 or int(lm.group(3)) < 1:
                findings.append(("%s: side lists an album or cut number "
                                 "below 1" % where, lines[j].strip()))
            j += 1
        if not listed and (where == "screen" or count == 0):
            continue
        if len(listed) != count:
            findings.append(("%s: side lists %s cuts, its summary says "
                             "another count" % (where, "no" if not listed
                                                else "other"),
                             "%s; %d listed" % (line.strip(), len(listed))))
        elif None in listed or total is None or sum(listed) != total:
            findings.append(("%s: side total differs from the sum of its "
                             "cuts" % where,
                             "%s; cuts add up to %s" % (
                                 line.strip(),
                                 sum(t for t in listed if t is not None))))
    return findings


def check_output(out, err, status, hang, files, where="session"):
    """The checks on one run's standard output and error, exit status and
    the files it wrote (name -> bytes)."""
    findings = sanitizer_finding(out, err, where)
    if hang:
        findings.append(("%s: hang (no answer asked for, no end)" % where,
                         "killed after the time limit"))
    elif not findings and status not in DOCUMENTED_STATUS:
        last = [l for l in err.decode("latin-1").split("\n") if l.strip()]
        why = last[-1] if last else ""
        findings.append(("%s: exit status %d: %s" % (where, status,
                                                     general(why)), why))
    for name, data in [("standard output", out), ("standard error", err)] + \
            sorted(files.items()):
        if name.endswith(".pdf"):
            continue
        if b"\0" in data:
            kind = name.rsplit(".", 1)[-1] if "." in name else name
            findings.append(("%s: NUL byte in %s" % (where, kind),
                             "%s, byte %d" % (name, data.index(b"\0"))))
    if EMPTY_BROWSED_CUT.search(out):
        findings.append(("screen: the browser lists a cut without a name",
                         EMPTY_BROWSED_CUT.search(out).group(0).decode()))
    findings += check_side_listings(out.decode("latin-1"), "screen")
    for name, data in sorted(files.items()):
        if name.endswith(".cut"):
            findings += check_side_listings(data.decode("latin-1"),
                                            "cut list")
    return findings


HEADER = b"*\n* This file is a load file"


def last_set(data):
    """The last working set of a save file that was written more than
    once (appended to)."""
    at = data.rfind(HEADER)
    return data[at:] if at > 0 else data


def parse_save(data):
    """The counts, kept albums and sides of a save file's last working set.
    Kept albums: [fields, [cut fields...]]; sides: the same."""
    save = {"counts": None, "albums": [], "sides": []}
    group = None
    for line in last_set(data).decode("latin-1").split("\n"):
        if line.lstrip().startswith("*"):
            if re.match(r"\* Kept Album \d+:", line):
                group = save["albums"]
            elif re.match(r"\* Tape Side \d+:", line):
                group = save["sides"]
            elif re.match(r"\* tkeep", line):
                group = "counts"
            continue
        if group == "counts":
            save["counts"] = line.split("|")
            group = None
        elif group is not None and line.startswith("\t") and group:
            group[-1][1].append(line[1:].split("|"))
        elif group is not None and line:
            group.append([line.split("|"), []])
    return save


def number(fields, i):
    try:
        return int(fields[i])
    except (IndexError, ValueError):
        return None


def check_save_sides(name, data, cleared=False, edited=False):
    """A save file the program wrote, on its own: each side's count and
    total are those of its entries; each entry names, by album and cut
    number, the cut it holds (unless the keep list was cleared in the
    session, which leaves the sides as they were, or a cut on a side was
    edited, which changes the side's copy alone); the cut pool holds only
    the kept albums' cuts.  A side whose title holds "|" was warned of at
    the save and cannot be read back: it is passed over."""
    findings = []
    save = parse_save(data)
    for side, entries in save["sides"]:
        if len(side) != 4:
            continue
        count, total = number(side, 2), number(side, 3)
        secs = [number(e, 2) for e in entries]
        if count != len(secs) or None in secs or sum(secs) != total:
            findings.append(("save file: side total or count differs from "
                             "its cuts", "%s: %r with cuts %s" % (
                                 name, "|".join(side), secs)))
        for e in entries:
            rec, cut = number(e, 0), number(e, 1)
            if rec is None or cut is None or rec < 0 or cut < 0:
                findings.append(("save file: a side's cut has a negative "
                                 "album or cut number",
                                 "%s: %r" % (name, "|".join(e))))
                continue
            if cleared or edited or rec >= len(save["albums"]):
                continue
            album, cuts = save["albums"][rec]
            if not cuts:
                continue        # typed in by hand: nothing to compare
            held = [c for c in cuts if number(c, 0) == number(album, 2) + cut]
            if not held or len(e) < 4 or held[0][1] != e[3]:
                findings.append(("save file: a side's cut names the wrong "
                                 "album or cut", "%s: %r is cut %d of %r" % (
                                     name, "|".join(e), cut + 1, album[0])))
    held = sum((number(a, 3) or 0) - (number(a, 2) or 0)
               for a, _ in save["albums"])
    tcuts = number(save["counts"] or [], 1)
    if tcuts is not None and tcuts != held:
        findings.append(("save file: the cut pool holds cuts no kept album "
                         "holds", "%s: %d cuts, kept albums hold %d" % (
                             name, tcuts, held)))
    return findings


LOAD_MESSAGE = re.compile(r"^.*(Wrong|out of range|Bad|Invalid|Unable|"
                          r"doesn't exist|[Cc]ancel).*$", re.M)


def first_difference(a, b):
    n = difference_at(a, b)
    line = a[:n].count(b"\n") + 1
    return "first difference at byte %d (line %d): %r / %r" % (
        n, line, a[n:n + 40], b[n:n + 40])


LINE_KINDS = [(b"* tot_dat", "catalogue line"), (b"* tkeep", "counts line"),
              (b"* ka_name", "kept-album line"), (b"* Cuts:", "cut line"),
              (b"* name, artist", "side line"), (b"* End Tape", "comment line")]


def line_kind(data, at):
    """What the save-file line holding byte at is, by the comment above."""
    kind = "comment line"
    for line in data[:at].split(b"\n")[:-1]:
        for mark, what in LINE_KINDS:
            if line.startswith(mark):
                kind = what
    if kind == "side line" and data[:at].rsplit(b"\n", 1)[-1].startswith(
            b"\t"):
        kind = "tape-cut line"
    return kind


def difference_at(a, b):
    return next((i for i in range(min(len(a), len(b))) if a[i] != b[i]),
                min(len(a), len(b)))


def check_roundtrip(name, whole, saves, load_out=b""):
    """whole: the save file as the session wrote it (None when it is not
    expected to load back as written); saves: what a load of it and a save
    gave, and what a load of that and a save gave; load_out: what the
    first load printed."""
    m = LOAD_MESSAGE.search(load_out.decode("latin-1"))
    said = ("the load says " + general(m.group(0))) if m else "silently"
    findings = []
    if whole is not None and last_set(whole) != saves[0]:
        at = difference_at(last_set(whole), saves[0])
        findings.append(("save -> load -> save differs in a %s, %s" % (
                             line_kind(last_set(whole), at), said),
                         "%s: %s%s" % (name, first_difference(
                             last_set(whole), saves[0]), "" if saves[0] else
                             "; the load printed %r" % load_out[-400:])))
    elif saves[0] != saves[1]:
        findings.append(("load -> save -> load -> save differs",
                         "%s: %s" % (name, first_difference(saves[0],
                                                            saves[1]))))
    return findings


def check_labels_result(name, status, out, err):
    """One run of jcard on a label file albums wrote."""
    findings = sanitizer_finding(out, err, "jcard")
    if not findings and status != 0:
        why = err.decode("latin-1").strip().split("\n")[-1]
        why = re.sub(r"^jcard: .*?\.(cas|pdf)(?=[:\s])", r"jcard: FILE.\1",
                     why)
        # Where a torn label ends depends on when the input ended.
        why = re.sub(r"ends early, before .*", "ends early", why)
        findings.append(("jcard refuses a label: %s" % general(why),
                         "%s: %s" % (name, why)))
    return findings
