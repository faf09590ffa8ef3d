"""The checks the session fuzzer makes after every session of albums.

Each check takes what a session left (its output, exit status and files)
and returns a list of findings: (signature, detail) pairs.  The signature
names the fault without the particulars of one session (numbers and file
names are left out), so that two sessions meeting the same fault give the
same signature and a minimised session can be told to still meet it.
"""

import re

MAXKEEP, MAXTAPECUTS, MAXSIXTEEN, MAXGAP = 30, 50, 32767, 60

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
            # The keep list has 30 places; "A" takes cut numbers up to
            # 32767 for an album without cuts.
            if not 1 <= int(lm.group(2)) <= MAXKEEP or \
                    not 1 <= int(lm.group(3)) <= MAXSIXTEEN:
                findings.append(("%s: side lists an album or cut number "
                                 "no session makes" % where,
                                 lines[j].strip()))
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
            if rec is None or cut is None or not 0 <= rec < MAXKEEP or \
                    not 0 <= cut < MAXSIXTEEN:
                findings.append(("save file: a side's cut has an album or "
                                 "cut number no session makes",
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


# ------------------------------------------------------- the planner's F and B

def side_length(secs, gap, leader):
    """The seconds a side of cuts lasting secs is recorded in: nothing for
    a side without cuts, else the leader, the cuts and a gap between each
    two.  The one model of a side the checks of F and B count with."""
    if not secs:
        return 0
    return leader + sum(secs) + gap * (len(secs) - 1)


def length_of(count, total, gap, leader):
    """side_length of count cuts lasting total seconds together."""
    return side_length([total] + [0] * (count - 1) if count else [], gap,
                       leader)


def best_fill(secs, side, gap, leader, limit, maxcuts):
    """The places (rising) of the cuts of secs that, added to a side of
    cuts lasting side, make it last longest within limit, at most maxcuts
    of them; of the choices as long, the one taking the earliest cuts.
    None when no choice is small enough to compute; [] when none fits."""
    n = len(secs)
    if n == 0 or maxcuts < 1:
        return []
    # An added cut costs what it adds to the side; the side with cuts
    # added lasts fixed + their costs.
    step = length_of(2, 0, gap, leader) - length_of(1, 0, gap, leader)
    fixed = side_length(side + [0], gap, leader) - step
    costs = [s + step for s in secs]
    room = limit - fixed
    if room < 1:
        return []
    counted = maxcuts < n
    if counted and n * (maxcuts + 1) > 20000:
        return None
    mask = (1 << (room + 1)) - 1
    # reach[i][k]: the sums of cuts from i on, at most k of them (k is 0
    # and unbounded when the count does not matter).
    kmax = maxcuts if counted else 0
    reach = [None] * n + [[1] * (kmax + 1)]
    for i in range(n - 1, -1, -1):
        nxt, c = reach[i + 1], costs[i]
        if counted:
            reach[i] = [1] + [nxt[k] | ((nxt[k - 1] << c) & mask)
                              for k in range(1, kmax + 1)]
        else:
            reach[i] = [nxt[0] | ((nxt[0] << c) & mask)]
    best = reach[0][kmax].bit_length() - 1
    chosen, left, k = [], best, kmax
    for i in range(n):
        if left == 0:
            break
        c, rest = costs[i], (k - 1 if counted else 0)
        if c <= left and rest >= 0 and (reach[i + 1][rest] >> (left - c)) & 1:
            chosen.append(i)
            left -= c
            k = rest
    return chosen


def best_balance(secs, keep_order, gap, leader, maxcuts=MAXTAPECUTS):
    """The shortest the longer of two sides can be when the cuts of secs
    (the first side's, then the second's) are split between them, each
    holding at most maxcuts; with keep_order the first side takes a
    leading run of them.  None when no split keeps within maxcuts."""
    n, total = len(secs), sum(secs)
    best = None
    if keep_order:
        for k in range(n + 1):
            if k <= maxcuts and n - k <= maxcuts:
                longer = max(side_length(secs[:k], gap, leader),
                             side_length(secs[k:], gap, leader))
                best = longer if best is None else min(best, longer)
        return best
    # reach[c]: the sums of exactly c cuts on the first side.
    top = min(n, maxcuts)
    reach = [1] + [0] * top
    for s in secs:
        for c in range(top, 0, -1):
            reach[c] |= reach[c - 1] << s
    for c in range(top + 1):
        if n - c > maxcuts or not reach[c]:
            continue
        first0 = length_of(c, 0, gap, leader)
        second0 = length_of(n - c, total, gap, leader)
        # The first side grows and the second shrinks a second a second:
        # the best sums lie next to where they meet.
        meet = (second0 - first0) // 2
        tries = set()
        for x in (meet, meet + 1):
            x = min(max(x, 0), total)
            below = reach[c] & ((1 << (x + 1)) - 1)
            if below:
                tries.add(below.bit_length() - 1)
            above = reach[c] >> x
            if above:
                tries.add(x + (above & -above).bit_length() - 1)
        for s in tries:
            longer = max(length_of(c, s, gap, leader),
                         length_of(n - c, total - s, gap, leader))
            best = longer if best is None else min(best, longer)
    return best


FILL_PROMPT = re.compile(r"Fill side (\d) from which kept albums \(1 to "
                         r"(\d+), ENTER for all\): $")
GAP_PROMPT = re.compile(r"Seconds between cuts \(ENTER for (\d+)\): $")
LEADER_SET = re.compile(r"Sides are recorded with (\d+) seconds between "
                        r"cuts and a leader of (\d+) seconds")
ORDER_PROMPT = "Keep the order of the cuts (y or n): "
FORMAT_PROMPT = "Enter Output Format, or press ENTER for list"
PROPOSAL = re.compile(r"Proposed for side (\d): (\d+) cuts for (\S+), "
                      r"leaving (\S+) with leader and gaps\n")
NO_FIT = re.compile(r"No kept cut fits the (\S+) left on side (\d)\.")
ALBUM_CUT = re.compile(r"^\t *(\d+)\. +(-?\d+):(\d+) (.*)$")
ALBUM_HEAD = re.compile(r"^\t *(\d+)\. ")
TAPE_CUT = re.compile(r"^ *(\d+)\. +(-?\d+) +(-?\d+) (\d+:\d+) (.*)$")
LEFT = re.compile(r"so far\.(?: \((\S+) remaining\)| - Perfect fit!"
                  r"| \*\*\* over by (\S+))")


def dialogue(out, marks):
    """The session as (screen, answer) steps: what the program printed
    before it read each answer, and the answer; then what it printed
    after the last."""
    text = out.decode("latin-1")
    steps, at = [], 0
    for offset, answer in marks:
        steps.append((text[at:offset], answer.decode("latin-1")))
        at = offset
    return steps, text[at:]


def parse_ranges(answer, top):
    """The album places (from 1) an answer names as F reads it; all for
    ENTER; None for an answer read otherwise than these checks read it."""
    answer = answer.strip(" \t")
    if not answer:
        return set(range(1, top + 1))
    places = set()
    for part in answer.split(","):
        m = re.fullmatch(r"\s*(\d+)\s*(?:[-:]\s*(\d+)\s*)?", part)
        if not m:
            return None
        lo, hi = int(m.group(1)), int(m.group(2) or m.group(1))
        places.update(range(lo, hi + 1))
    return places


def cut_names(text):
    """The names a cut line of the album list may stand for: with an
    artist of its own it ends in " (artist)"."""
    m = re.fullmatch(r"(.*) \([^()]*\)", text)
    return {text, m.group(1)} if m else {text}


def settings_shown(screen):
    """The gap and leader G printed on screen, or None."""
    m = LEADER_SET.search(screen)
    return (int(m.group(1)), int(m.group(2))) if m else None


def survey(steps, i):
    """The leader, kept albums and sides the fuzzer had albums show just
    before the F answered at step i - 1 (G with ENTER twice, then W to the
    screen with the album list and the cut list); None when the answer did
    not follow such a survey.  Kept albums: {place: [(number, names,
    seconds)]}; sides: {side: [(album, cut, seconds, name)]}."""
    j = i - 2
    if j < 0 or steps[j][1].strip().lower() != "q" or \
            FORMAT_PROMPT not in steps[j][0]:
        return None
    while j >= 0 and "Enter base name (1 to 8 characters): " not in \
            steps[j][0]:
        j -= 1
    if j < 1 or steps[j][1] != "*" or not settings_shown(steps[j - 1][0]):
        return None
    albums, sides, part, parts = {}, {}, None, set()
    for screen, answer in steps[j + 1:i - 1]:
        if part == "albums":
            album = None
            for line in screen.split("\n"):
                m = ALBUM_CUT.match(line)
                if m and album is not None:
                    sec = int(m.group(2)) * 60 + int(m.group(3))
                    albums[album].append((int(m.group(1)),
                                          cut_names(m.group(4)), sec))
                elif ALBUM_HEAD.match(line) and line.endswith(")"):
                    album = int(ALBUM_HEAD.match(line).group(1))
                    albums.setdefault(album, [])
        elif part == "cuts":
            side = None
            for line in screen.split("\n"):
                m = SUMMARY.search(line)
                if m:
                    side = int(m.group(1))
                    sides[side] = []
                    continue
                m = TAPE_CUT.match(line)
                if m and side is not None:
                    sides[side].append((int(m.group(2)), int(m.group(3)),
                                        parse_time(m.group(4)), m.group(5)))
        if FORMAT_PROMPT in screen:
            part = {"a": "albums", "c": "cuts"}.get(
                answer.strip().lower()[:1])
            parts.add(part)
    if not {"albums", "cuts"} <= parts:
        return None     # a replay cut down to fewer answers
    return {"leader": settings_shown(steps[j - 1][0])[1], "albums": albums,
            "sides": sides}


def side_limit(screen, side):
    """The tape's side length from the last summary of side on screen."""
    limit = None
    for line in screen.split("\n"):
        m = SUMMARY.search(line)
        if m and int(m.group(1)) == side:
            time = parse_time(m.group(3))
            left = LEFT.search(line)
            if time is None or not left:
                continue
            if left.group(1):
                limit = time + parse_time(left.group(1))
            elif left.group(2):
                limit = time - parse_time(left.group(2))
            else:
                limit = time
    return limit


def answered(steps, i, prompt):
    """From step i on, the answer to prompt that was taken (a prompt asked
    again after a refused answer is answered again): its step, or None."""
    while i < len(steps) and prompt.search(steps[i][0]):
        if i + 1 >= len(steps) or not prompt.search(steps[i + 1][0]):
            return i
        i += 1
    return None


def gap_of(steps, j):
    """The gap taken at step j: the answer, or the one offered for ENTER;
    None for an answer refused (the session may end right after it)."""
    m = GAP_PROMPT.search(steps[j][0])
    answer = steps[j][1].strip(" \t\r")
    if not answer:
        return int(m.group(1))
    if not re.fullmatch(r"\+?\d{1,3}", answer) or int(answer) > MAXGAP:
        return None
    return int(answer)


def after(steps, tail, j):
    return steps[j + 1][0] if j + 1 < len(steps) else tail


def check_numbers(seen, where):
    """Every side entry of a survey whose album is kept with cuts names
    one of its cuts (the keep list never cleared: the sides then keep
    entries numbered by albums no longer kept)."""
    findings = []
    for side, entries in sorted(seen["sides"].items()):
        for rec, cut, sec, name in entries:
            album = seen["albums"].get(rec)
            if album and not 1 <= cut <= len(album):
                findings.append(("%s: a side lists a cut number outside its "
                                 "album" % where, "side %d: album %d has %d "
                                 "cuts; %d. %s" % (side, rec, len(album), cut,
                                                   name)))
    return findings


def check_fill(steps, tail, i, where, cleared=False):
    """The F whose album question was answered at step i."""
    side, top = map(int, FILL_PROMPT.search(steps[i][0]).groups())
    seen = survey(steps, i)
    numbers = check_numbers(seen, where) if seen and not cleared else []
    j = answered(steps, i + 1, GAP_PROMPT)
    places = parse_ranges(steps[i][1], top)
    gap = gap_of(steps, j) if j is not None else None
    if seen is None or gap is None or places is None:
        return numbers
    leader = seen["leader"]
    limit = side_limit(steps[i - 1][0], side)
    if limit is None:
        return numbers
    on_side = seen["sides"].get(side, [])
    held = [(rec, cut, sec, name) for s in seen["sides"].values()
            for rec, cut, sec, name in s]
    cands = []
    for p in sorted(places):
        for number, names, sec in seen["albums"].get(p, []):
            if sec < 1 or sec > MAXSIXTEEN:
                continue
            if any(rec == p and cut == number and t == sec and name in names
                   for rec, cut, t, name in held):
                continue
            cands.append((p, number, sec, names))
    secs = [c[2] for c in cands]
    side_secs = [e[2] for e in on_side]
    best = best_fill(secs, side_secs, gap, leader, limit,
                     MAXTAPECUTS - len(on_side))
    if best is None:
        return numbers
    shown = after(steps, tail, j)
    m = PROPOSAL.search(shown)
    proposed = []
    if m:
        for line in shown[m.end():].split("\n"):
            lm = TAPE_CUT.match(line)
            if not lm:
                break
            proposed.append((int(lm.group(2)), int(lm.group(3)),
                             parse_time(lm.group(4)), lm.group(5)))
    elif not NO_FIT.search(shown):
        return numbers
    detail = "side %d, gap %d, leader %d, limit %d: proposed %s; best %s" % (
        side, gap, leader, limit, [(r, c, t) for r, c, t, _ in proposed],
        [cands[k][:3] for k in best])
    findings = numbers
    places_of = []
    for rec, cut, sec, name in proposed:
        k = next((k for k, c in enumerate(cands) if k not in places_of and
                  c[:3] == (rec, cut, sec) and name in c[3]), None)
        if k is None:
            findings.append(("%s: F proposes a cut that is on a side, not "
                             "kept or not chosen" % where, detail))
            return findings
        places_of.append(k)
    if not proposed and best:
        return findings + [("%s: F finds no cut that fits where some do" %
                            where, detail)]
    if not proposed:
        return findings
    length = side_length(side_secs + [p[2] for p in proposed], gap, leader)
    best_length = side_length(side_secs + [secs[k] for k in best], gap,
                              leader)
    if parse_time(m.group(4)) != abs(limit - length) or \
            parse_time(m.group(3)) != sum(p[2] for p in proposed):
        findings.append(("%s: F's time or what it leaves differs from the "
                         "cuts it proposes" % where, detail + "; says " +
                         m.group(0).strip()))
    if length > limit:
        findings.append(("%s: F proposes more than the side holds" % where,
                         detail))
    elif length < best_length:
        findings.append(("%s: F's proposal is not the best fit" % where,
                         detail))
    elif places_of != best:
        findings.append(("%s: F's proposal is not the best fit with the "
                         "earliest cuts" % where, detail))
    return findings


BALANCE_SIDES = re.compile(r"Sides (\d) and (\d) last (\S+) and (\S+) with "
                           r"leader and gaps\.")


def check_balance(steps, tail, i, where):
    """The B whose order question was answered at step i."""
    # The fuzzer asks G, ENTER, ENTER before B: the tape's leader.
    shown = settings_shown(steps[i - 1][0]) if i >= 1 else None
    j = answered(steps, i + 1, GAP_PROMPT)
    gap = gap_of(steps, j) if j is not None else None
    if shown is None or gap is None:
        return []
    leader = shown[1]
    keep_order = steps[i][1].lstrip(" \t")[:1] in ("y", "Y")
    shown = after(steps, tail, j)
    layout, side = {}, None
    for line in shown.split("\n"):
        m = SUMMARY.search(line)
        if m:
            side = int(m.group(1))
            layout[side] = []
            continue
        m = TAPE_CUT.match(line)
        if m and side is not None:
            layout[side].append(parse_time(m.group(4)))
    if len(layout) != 2 or None in sum(layout.values(), []):
        return []
    first, second = [layout[s] for s in sorted(layout)]
    best = best_balance(first + second, keep_order, gap, leader)
    longer = max(side_length(first, gap, leader),
                 side_length(second, gap, leader))
    if best is not None and longer > best:
        return [("%s: B's split is not the most even" % where,
                 "gap %d, leader %d, %s: sides %s and %s last at most %d; "
                 "the best split %d" % (gap, leader, "in order" if keep_order
                                        else "any order", first, second,
                                        longer, best))]
    return []


def check_plans(out, marks, where="session", cleared=False):
    """Every F proposal the best fit with the earliest cuts, counted by
    side_length, every B split the most even, and, unless the keep list
    was cleared, the cut numbers on the sides within their albums when F
    is asked.  marks: (offset in out, answer) for every answer of the
    session."""
    steps, tail = dialogue(out, marks)
    findings = []
    for i, (screen, answer) in enumerate(steps):
        if FILL_PROMPT.search(screen):
            findings += check_fill(steps, tail, i, where, cleared)
        elif screen.endswith(ORDER_PROMPT):
            findings += check_balance(steps, tail, i, where)
    return findings
