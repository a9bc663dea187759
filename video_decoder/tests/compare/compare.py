#!/usr/bin/env python3
"""The video library's comparison with FFmpeg's decode over generated clips.

Each seed makes one clip with Debian's ffmpeg (gen.py: every encoder whose
decoder the library has, every container the library opens, settings that
change picture order and syntax, damage), ffmpeg decodes it for the truth
(truth.py), the library's probe program makes the seed's calls on it under
Wine (judge.py: length, first far seeks, steps, ShowFrame at rest), and
every call is held to ffmpeg's picture of that number.

  compare.py test --probe EXE --run WINE_RUN
      the fixed seeds (seeds.txt and the first of every kind); fails on any
      difference but the known ones of the seeds seeds.txt marks open (a
      crash or hang fails even there), and loudly when ffmpeg is missing
  compare.py run --probe EXE --run WINE_RUN --seeds A-B [--jobs N] [--out DIR]
      a long run: reports each clip that differs as it is found and keeps
      it in DIR
  compare.py clips --probe EXE --run WINE_RUN FILE... [--out DIR]
      the same calls on clips made elsewhere (the truth is ffmpeg's decode
      of each as it is)
  compare.py make SEED [DIR]
      makes one seed's clip and says what it is and ffmpeg's count

tools/video-compare.sh runs `run` in the test sandbox on the release build.
"""
import argparse
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import damage  # noqa: E402
import gen  # noqa: E402
import judge  # noqa: E402
import kinds  # noqa: E402
import truth  # noqa: E402

FACTOR = max(1, int(os.environ.get("LEDSUITE_TIME_FACTOR", "1") or 1))
# A probe that writes nothing for this long is taken for hung: far beyond
# any call's work (a whole 1080p clip's count, a step's 60 s wait).
QUIET_LIMIT_S = 300 * FACTOR
# How long a waiting ShowFrame may poll for its picture.
SHOW_LIMIT_MS = 60000 * FACTOR
# Clips to a probe run.
BATCH = 6
# How far the fixed set looks for a seed of each container and damage.
FIXED_SEARCH = 5000


def picture_limits():
    """(largest side, most pixels, the open's answer past them), as the
    library's sources give them: a stream that claims larger pictures (a
    damaged header can) is refused at the open, as its header says."""
    source = os.path.join(HERE, "..", "..")
    limits = open(os.path.join(source, "src", "PictureLimits.h")).read()
    api = open(os.path.join(source, "include", "Reelcore.h")).read()
    side = re.search(r"kMaxPictureSide = (\d+);", limits)
    pixels = re.search(r"kMaxPicturePixels = int64_t \{ (\d+) \} \* (\d+);", limits)
    answer = re.search(r"#define REELCORE_PICTURE_TOO_LARGE \((-\d+)\)", api)
    if not (side and pixels and answer):
        raise SystemExit("compare: the library's picture limits are not where the comparison reads them")
    return int(side.group(1)), int(pixels.group(1)) * int(pixels.group(2)), int(answer.group(1))


def refused_as_too_large(size, answer):
    side, pixels, too_large = picture_limits()
    return answer == too_large and (max(size) > side or size[0] * size[1] > pixels)


def fixed_seeds():
    """The test's seeds: two rounds of the encoders' cycle, then the first
    seeds that make a container or a damage the seeds before did not, and
    the seeds of earlier findings (seeds.txt). Also what no seed up to
    FIXED_SEARCH makes (a container or damage the generator never
    chooses)."""
    seeds = list(range(2 * len(gen.CYCLE)))
    wanted = {("container", ext) for _, containers, *_ in kinds.KINDS.values() for ext, _ in containers}
    wanted |= {("damage", kind) for _, containers, *_ in kinds.KINDS.values() for ext, _ in containers
               for _, kind in damage.kinds_for(ext)}

    wanted.add(("variant", "chunks padded"))

    def made(seed):
        clip = gen.clip_of(seed)
        return ({("container", clip["ext"])} | ({("damage", clip["damage"]["kind"])} if clip["damage"] else set())
                | ({("variant", "chunks padded")} if clip["padding"] else set()))

    for seed in seeds:
        wanted -= made(seed)
    seed = len(seeds)
    while wanted and seed < FIXED_SEARCH:
        if made(seed) & wanted:
            wanted -= made(seed)
            seeds.append(seed)
        seed += 1
    listed, _ = listed_seeds()
    return sorted(set(seeds + listed)), sorted("%s %s" % w for w in wanted)


def listed_seeds():
    """The seeds of seeds.txt, and those of them marked open: a finding not
    mended yet, whose differences the test reports without failing (named in
    the README's list of what the library does not do)."""
    seeds, still_open = [], set()
    with open(os.path.join(HERE, "seeds.txt")) as f:
        for line in f:
            words = line.split("#")[0].split()
            if not words:
                continue
            if len(words) > 2 or (len(words) == 2 and words[1] != "open"):
                raise ValueError("seeds.txt: %r is neither SEED nor SEED open" % line.strip())
            seeds.append(int(words[0]))
            if len(words) == 2:
                still_open.add(int(words[0]))
    return seeds, still_open


def prepare(args):
    """Makes the seed's clip and ffmpeg's truth of it (in a worker). A fault
    of the comparison's own code is the harness's error, told as such."""
    try:
        return prepare_seed(args)
    except Exception as error:  # pylint: disable=broad-except
        seed = args[0]
        return {"clip": {"seed": seed}, "title": "seed %d" % seed,
                "error": "HARNESS ERROR: %s: %s" % (type(error).__name__, error)}


def prepare_seed(args):
    seed, folder = args
    clip = gen.clip_of(seed)
    try:
        path = gen.make(clip, folder)
    except RuntimeError as error:
        return {"clip": clip, "title": gen.describe(clip),
                "skip": "ffmpeg cannot make it: %s" % str(error).splitlines()[-1][:200]}
    return with_truth({"clip": clip, "path": path, "title": gen.describe(clip)}, gen.stripe_band(clip))


def prepare_file(args):
    """ffmpeg's truth of a clip that is not the generator's (in a worker):
    it is copied into the folder, numbered by its place in the list."""
    index, source, folder = args
    clip = {"seed": index, "plan_seed": zlib.crc32(os.path.basename(source).encode())}
    path = os.path.join(folder, "%d-%s" % (index, os.path.basename(source)))
    shutil.copyfile(source, path)
    return with_truth({"clip": clip, "path": path, "title": "clip %d: %s" % (index, source)}, (0, 0))


def with_truth(item, band):
    path = item["path"]
    size = truth.stream_size(path)
    if size is None:
        return dict(item, skip="ffmpeg finds no video stream in it")
    areas = truth.patches(size[0], size[1], band)
    pictures = truth.pictures(path, size[0], size[1], areas)
    if not pictures:
        return dict(item, skip="ffmpeg decodes no picture from it")
    return dict(item, size=size, areas=areas, pictures=pictures, probed=truth.counted(path))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def parse(line):
    words = line.split()
    if len(words) >= 3 and words[1] in ("open", "plain-end"):
        return words[0], [words[1], int(words[2]), 0, 0, None]
    if len(words) >= 4 and words[1] in ("show-end", "show-timeout"):
        return words[0], [words[1], int(words[2]), int(words[3]), 0, None]
    if len(words) >= 6:
        picture = None if words[5] == "-" else bytes.fromhex(words[5])
        return words[0], [words[1], int(words[2]), int(words[3]), int(words[4]), picture]
    return None, None


def probe(items, exe, run, folder):
    """Runs the probe over the prepared clips (each with its plan); returns
    each clip's result lines by its seed, and what ended a clip early (a
    crash or a hang) by its seed."""
    results = {str(item["clip"]["seed"]): [] for item in items}
    ended = {}
    todo = list(items)
    while todo:
        plan_path = tempfile.mktemp(suffix=".plan", dir=folder)
        out_path = tempfile.mktemp(suffix=".out", dir=folder)
        with open(plan_path, "w", encoding="utf-8", newline="\n") as f:
            f.write("limit %d\n" % SHOW_LIMIT_MS)
            for item in todo:
                w, h = item["size"]
                f.write("clip %d %d %d %s\n" % (item["clip"]["seed"], w, h, windows_path(item["path"])))
                f.write("patches " + " ".join("%d,%d,%d,%d" % a for a in item["areas"]) + "\n")
                f.write("\n".join(judge.plan_lines(item["acts"])) + "\nclose\n")
        open(out_path, "w").close()
        # Its messages go to a file: Wine's desktop process, started by the
        # first program of a session, inherits the program's descriptors and
        # outlives it, so a pipe would never end.
        err_path = out_path + ".err"
        with open(err_path, "wb") as err:
            proc = subprocess.Popen(["bash", run, exe, windows_path(plan_path), windows_path(out_path)],
                                    stdout=subprocess.DEVNULL, stderr=err)
        size, quiet_since, hung = 0, time.time(), False
        while proc.poll() is None:
            time.sleep(0.5)
            now = os.path.getsize(out_path)
            if now != size:
                size, quiet_since = now, time.time()
            elif time.time() - quiet_since > QUIET_LIMIT_S:
                hung = True
                proc.kill()
                proc.wait()
        with open(err_path, "rb") as err:
            messages = err.read()
        os.remove(err_path)
        done, current = False, None
        with open(out_path, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.strip() == "done":
                    done = True
                    continue
                seed, parsed = parse(line)
                if seed in results:
                    current = seed
                    results[seed].append(parsed)
        os.remove(plan_path)
        os.remove(out_path)
        if done:
            break
        # The clip the probe was at ended it: a crash (the crash guard's
        # report on stderr) or a hang; the clips after it run again.
        at = current if current is not None else str(todo[0]["clip"]["seed"])
        stderr = messages.decode(errors="replace").strip().splitlines()
        ended[at] = ("hang: nothing written for %d s" % QUIET_LIMIT_S) if hung else (
            "crash: " + " | ".join(stderr[-6:]))
        index = next(i for i, item in enumerate(todo) if str(item["clip"]["seed"]) == at)
        todo = todo[index + 1:]
    return results, ended


def own_build_decode(item, exe, run, folder):
    """Every picture of the clip as the library's own 32-bit FFmpeg decodes
    it the plain way the ffmpeg command does (the probe's plain decode, no
    library in it), taken by the clip's patches; None when the probe ended
    before its last picture."""
    w, h = item["size"]
    plan_path = tempfile.mktemp(suffix=".plain", dir=folder)
    out_path = tempfile.mktemp(suffix=".out", dir=folder)
    with open(plan_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("patches " + " ".join("%d,%d,%d,%d" % a for a in item["areas"]) + "\n")
        f.write("plain %d %d %d %s\n" % (item["clip"]["seed"], w, h, windows_path(item["path"])))
    open(out_path, "w").close()
    try:
        subprocess.run(["bash", run, exe, windows_path(plan_path), windows_path(out_path)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=QUIET_LIMIT_S)
        with open(out_path, encoding="utf-8", errors="replace") as f:
            lines = [parsed for _, parsed in map(parse, f) if parsed]
    except subprocess.TimeoutExpired:
        lines = []
    finally:
        os.remove(plan_path)
        os.remove(out_path)
    pictures = [line[4] for line in lines if line[0] == "plain"]
    ends = [line[1] for line in lines if line[0] == "plain-end"]
    return pictures if ends == [len(pictures)] else None


def verdict_of(item, lines, ended, own_build=None):
    """The clip's verdict from its probe lines. own_build: what gives the
    clip's pictures as the library's own FFmpeg decodes them (asked only
    for a damaged clip that still differs)."""
    clip, pictures = item["clip"], item["pictures"]
    v = judge.Verdict()
    if not lines or lines[0][0] != "open":
        v.add("probe", "no open line")
    elif lines[0][1] <= 0 and refused_as_too_large(item["size"], lines[0][1]):
        pass  # refused as the library says it refuses pictures this large
    elif lines[0][1] <= 0:
        v.add("open", "FFmpegFileOpen answered %d; ffmpeg decodes %d pictures" % (lines[0][1], len(pictures)))
    else:
        v = judge.judge(clip, item["acts"], lines[1:], pictures)
        if not v.empty() and clip.get("damage", True):
            v = judged_again(item, lines[1:], own_build)
    seed = str(clip["seed"])
    if seed in ended:
        v.kinds = {"ended": [ended[seed]], **v.kinds}
    return v


def judged_again(item, lines, own_build=None):
    """The verdict on a damaged clip that differs from ffmpeg's decode, judged
    again beside what ffmpeg's decode does not settle, each decoded only
    while the verdict still finds a difference: the damaged pictures as the
    library's own inverse transforms and its conversion to what it draws
    give them, one after the other, then the pictures ffmpeg's own decodes
    do not agree on, then the pictures as the library's own 32-bit FFmpeg
    decodes them from the start (own_build(): past damage to sizes and
    motion values the two builds' decoders compute other pictures)."""
    clip, pictures, (width, height), areas = item["clip"], item["pictures"], item["size"], item["areas"]
    transformed, v = [], None
    for options, converted in truth.transforms():
        decoded = truth.pictures(item["path"], width, height, areas, options, converted=converted)
        if len(decoded) == len(pictures):
            transformed.append(decoded)
            v = judge.judge(clip, item["acts"], lines, pictures, transformed)
            if v.empty():
                return v
    v = v or judge.judge(clip, item["acts"], lines, pictures)
    wanted = {k - 1 for k in v.missed if 1 <= k <= len(pictures)}
    if not wanted or set(v.kinds) - set(judge.PICTURE_KINDS):
        return v  # it differs all the same (in its length, a counter)
    unsettled, decodes = truth.undecided(item["path"], width, height, areas, pictures, wanted)
    if unsettled:
        v = judge.judge(clip, item["acts"], lines, pictures, transformed, unsettled, decodes)
    if v.empty() or own_build is None:
        return v
    own = own_build()
    if own is None or len(own) != len(pictures):
        return v
    return judge.judge(clip, item["acts"], lines, pictures, transformed, unsettled, decodes, own)


def report(item, v, out):
    clip = item["clip"]
    text = item["title"] + "\n  ffmpeg: %d pictures (ffprobe -count_frames: %d)" % (
        len(item["pictures"]), item["probed"])
    for line in v.lines():
        text += "\n  " + line
    if out:
        kept = os.path.join(out, os.path.basename(item["path"]))
        shutil.copyfile(item["path"], kept)
        text += "\n  clip kept: " + kept
    return text


def compare(work, exe, run, jobs, out, folder, say, verbose):
    """Runs the seeds; returns (clips compared, the seeds of the clips that
    differ with whether the probe ended on them, skipped, encoders compared,
    errors)."""
    compared, differing, skipped = 0, {}, []
    encoders = set()
    by_kind = {}
    concealed = []
    transformed = []
    own_build = []
    undecided = {}  # the clips judged with pictures ffmpeg's decodes leave undecided, by the rule that showed it
    errors = []
    lock = threading.Lock()
    pool = multiprocessing.Pool(jobs)
    pending = []
    probes = []
    slots = threading.Semaphore(max(1, jobs // 2))
    # Clips made and not yet compared: the clips wait on the disk for the
    # probes, so that many at most.
    window = threading.Semaphore(max(2 * BATCH, 4 * jobs))

    def tasks():
        for task in work[1]:
            window.acquire()
            yield task

    def run_batch(batch):
        nonlocal compared, differing
        try:
            results, ended = probe(batch, exe, run, folder)
        except Exception as error:  # pylint: disable=broad-except
            with lock:
                for item in batch:
                    errors.append("%s: HARNESS ERROR in the probe's run: %s: %s" % (
                        item["title"], type(error).__name__, error))
            results, ended = None, {}
        finally:
            # The verdicts' own decodes need no probe's slot.
            slots.release()
        try:
            for item in batch if results is not None else []:
                v = verdict_of(item, results[str(item["clip"]["seed"])], ended,
                               lambda item=item: own_build_decode(item, exe, run, folder))
                with lock:
                    compared += 1
                    encoders.add(item["clip"].get("encoder"))
                    for kind in v.kinds:
                        by_kind.setdefault(kind, []).append(item["clip"]["seed"])
                    if v.concealed:
                        concealed.append(item["clip"]["seed"])
                    if v.transformed:
                        transformed.append(item["clip"]["seed"])
                    if v.own_build:
                        own_build.append(item["clip"]["seed"])
                    for rule in sorted({rule for _, rule in v.undecided}):
                        undecided.setdefault(rule, []).append(item["clip"]["seed"])
                    if not v.empty():
                        differing[item["clip"]["seed"]] = "ended" in v.kinds
                        say(report(item, v, out))
                    elif verbose:
                        say("same as ffmpeg: %s (%d pictures, %d calls)" % (
                            item["title"], len(item["pictures"]),
                            len(results[str(item["clip"]["seed"])])))
        finally:
            for item in batch:
                if item.get("path") and os.path.exists(item["path"]):
                    os.remove(item["path"])
                window.release()

    def flush(batch):
        for item in batch:
            item["acts"] = judge.plan(item["clip"], len(item["pictures"]))
        slots.acquire()
        t = threading.Thread(target=run_batch, args=(batch,))
        t.start()
        probes.append(t)

    started = time.time()
    for n, item in enumerate(pool.imap_unordered(work[0], tasks()), 1):
        if "error" in item or "skip" in item:
            if "error" in item:
                errors.append("%s: %s" % (item["title"], item["error"]))
                say("compare: %s: %s" % (item["title"], item["error"]))
            else:
                skipped.append("%s: %s" % (item["title"], item["skip"]))
            if item.get("path") and os.path.exists(item["path"]):
                os.remove(item["path"])
            window.release()
            continue
        pending.append(item)
        if len(pending) >= BATCH:
            flush(pending)
            pending = []
        if n % 50 == 0:
            with lock:
                say("compare: %d of %d clips made, %d compared, %d differ, %.0f s" % (
                    n, len(work[1]), compared, len(differing), time.time() - started))
    if pending:
        flush(pending)
    pool.close()
    pool.join()
    for t in probes:
        t.join()
    for kind, seeds in sorted(by_kind.items()):
        say("compare: %s differs in %d clips: %s" % (kind, len(seeds), " ".join(map(str, sorted(seeds)))))
    if concealed:
        say("compare: damaged pictures of the right number concealed otherwise than ffmpeg's (not a difference) "
            "in %d clips: %s" % (len(concealed), " ".join(map(str, sorted(concealed)))))
    for rule in truth.RULES:
        if rule in undecided:
            say("compare: damaged pictures ffmpeg decodes otherwise %s (held only to be no other settled picture; "
                "not a difference) in %d clips: %s" % (rule, len(undecided[rule]),
                                                        " ".join(map(str, sorted(undecided[rule])))))
    if transformed:
        options = " or ".join(" ".join(o) or "-pix_fmt " + f for o, f in truth.transforms())
        say("compare: damaged pictures of the right number as ffmpeg decodes them with the library's inverse "
            "transform or converts them as the library does (%s; not a difference) in %d clips: %s" % (
                options, len(transformed), " ".join(map(str, sorted(transformed)))))
    if own_build:
        say("compare: damaged pictures of the right number as the library's own 32-bit FFmpeg decodes them from "
            "the start, as the ffmpeg command does (the probe's plain decode; its build computes them otherwise "
            "than Debian's; not a difference) in %d clips: %s" % (len(own_build), " ".join(map(str, sorted(own_build)))))
    return compared, differing, skipped, encoders, errors


def check_environment(exe, run):
    """A broken environment is the harness's error, never a verdict."""
    for program in ("ffmpeg", "ffprobe"):
        if shutil.which(program) is None:
            sys.exit("compare: HARNESS ERROR: Debian's %s is missing (tools/setup-packages.sh installs the ffmpeg "
                     "package)" % program)
    for path in (exe, run):
        if not os.path.exists(path):
            sys.exit("compare: HARNESS ERROR: %s is missing" % path)


def parse_seeds(text):
    seeds = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            seeds += range(int(a), int(b) + 1)
        else:
            seeds.append(int(part))
    return seeds


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    for name in ("test", "run", "clips"):
        p = sub.add_parser(name)
        p.add_argument("--probe", required=True)
        p.add_argument("--run", required=True, help="the script that runs a Windows program (tools/wine-run.sh)")
        p.add_argument("--jobs", type=int, default=2)
        p.add_argument("--verbose", action="store_true", help="name every clip compared")
        if name == "run":
            p.add_argument("--seeds", required=True)
        if name != "test":
            p.add_argument("--out", default="")
        if name == "clips":
            p.add_argument("files", nargs="+")
    p = sub.add_parser("make")
    p.add_argument("seed", type=int)
    p.add_argument("folder", nargs="?", default=".")
    args = parser.parse_args()

    if args.command == "make":
        clip = gen.clip_of(args.seed)
        path = gen.make(clip, args.folder)
        print(gen.describe(clip))
        print("%s: ffmpeg decodes %d pictures" % (path, truth.counted(path)))
        return 0

    check_environment(args.probe, args.run)
    say = lambda text: print(text, flush=True)  # noqa: E731
    problems = []
    folder = tempfile.mkdtemp(prefix="reelcore-compare-")
    out = os.path.abspath(args.out) if getattr(args, "out", "") else ""
    if out:
        os.makedirs(out, exist_ok=True)
    if args.command == "test":
        problems += ["HARNESS ERROR: " + m for m in truth.self_check() + judge.self_check()]
        problems += ["the kinds' table: " + m for m in kinds.missing_kinds()]
        problems += ["no kind writes a container the library's demuxer %s reads" % m
                     for m in kinds.missing_containers()]
        seeds, lacking = fixed_seeds()
        problems += ["no seed of the fixed set makes " + m for m in lacking]
        work = (prepare, [(s, folder) for s in seeds])
    elif args.command == "run":
        work = (prepare, [(s, folder) for s in parse_seeds(args.seeds)])
    else:
        work = (prepare_file, [(i, os.path.abspath(f), folder) for i, f in enumerate(args.files, 1)])
    try:
        compared, differing, skipped, encoders, errors = compare(work, os.path.abspath(args.probe),
                                                         os.path.abspath(args.run), args.jobs, out, folder, say,
                                                         args.verbose)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    for text in skipped:
        say("skipped: " + text)
    if args.command == "test":
        for encoder in sorted(set(kinds.KINDS) - encoders):
            problems.append("no clip of %s was compared" % encoder)
    say("compare: %d clips compared, %d differ from ffmpeg, %d skipped" % (compared, len(differing), len(skipped)))
    failing = set(differing)
    if args.command == "test":
        _, still_open = listed_seeds()
        known = sorted(s for s in failing & still_open if not differing[s])
        failing -= set(known)
        if known:
            say("compare: known open findings, differing as seeds.txt says (not a failure): %s" % " ".join(
                map(str, known)))
        mended = sorted(still_open - set(differing))
        if mended:
            say("compare: open findings now the same as ffmpeg (their open mark in seeds.txt can go): %s" % " ".join(
                map(str, mended)))
    problems += errors
    for p in problems:
        say("compare: " + p)
    if failing:
        say("compare: differing and not a known open finding: %s" % " ".join(map(str, sorted(failing))))
    return 1 if failing or problems else 0


if __name__ == "__main__":
    sys.exit(main())
