"""The calls the comparison makes on a clip (its plan, from the clip's seed
and ffmpeg's count of its pictures) and the verdict on what the library
drew, call by call, against ffmpeg's pictures. No verdict depends on how
soon a picture came: a call that may draw before its picture has come
(a seek that draws, a ShowFrame that answers 0) must then draw the picture
drawn last."""
import random

import truth


def plan(clip, count):
    """The calls on a clip ffmpeg decodes `count` pictures from: far seeks
    right after the open, each with the steps after it; a seek that draws;
    the length; every picture stepped through from the first and past the
    end; a walk of ShowFrame calls at rest (steps both ways, jumps, some
    calls that do not wait for their picture); far seeks again."""
    rng = random.Random(clip["plan_seed"])
    acts = []

    def seek_and_steps(k, steps):
        acts.append({"do": "seek", "k": k})
        acts.append({"do": "step", "frames": list(range(k, k + steps))})

    for _ in range(rng.choice([1, 2])):
        seek_and_steps(rng.randint(max(1, count // 2), count), 3)
    k = rng.randint(1, count)
    acts.append({"do": "seekdraw", "k": k})
    acts.append({"do": "step", "frames": [k + 1, k + 2]})
    acts.append({"do": "length"})
    seek_and_steps(1, count + 2)
    at = rng.randint(1, count)
    for _ in range(30):
        move = rng.random()
        if move < 0.5:
            at += 1
        elif move < 0.65:
            at -= 1
        elif move < 0.75:
            at += rng.randint(2, 5)
        elif move < 0.9:
            at = rng.randint(1, count)
        at = min(max(at, 1), count)
        acts.append({"do": "show", "k": at, "wait": rng.random() < 0.7})
    for _ in range(3):
        seek_and_steps(rng.randint(1, count), 2)
    return acts


def plan_lines(acts):
    lines = []
    for act in acts:
        if act["do"] in ("seek", "seekdraw"):
            lines.append("%s %d" % (act["do"], act["k"]))
        elif act["do"] == "step":
            lines.append("step %d" % len(act["frames"]))
        elif act["do"] == "length":
            lines.append("length")
        elif act["do"] == "show":
            lines.append("show %d %d" % (act["k"], 1 if act["wait"] else 0))
    return lines


# The kinds of difference that are only a picture drawn otherwise.
PICTURE_KINDS = ("step", "first far seek", "far seek", "seek that draws", "ShowFrame", "ShowFrame at rest")


class Verdict:
    """What differs from ffmpeg on one clip, grouped by kind of call; the
    first few of each kind are told."""
    TOLD = 4

    def __init__(self):
        self.kinds = {}
        # Pictures of the right number whose damaged parts the decoder
        # concealed from other pictures than ffmpeg's decode from the start
        # (after a seek, from the key before): not a difference.
        self.concealed = []
        # Damaged pictures of the right number as ffmpeg decodes them with
        # the library's inverse transform: not a difference.
        self.transformed = []
        # Damaged pictures of the right number as the library's own 32-bit
        # FFmpeg decodes them from the start: not a difference.
        self.own_build = []
        # (picture, rule) of the pictures FFmpeg's own decodes leave
        # undecided (truth.undecided) drawn as no other settled picture:
        # not a difference.
        self.undecided = []
        # The pictures (1-based) that a call drew otherwise.
        self.missed = set()

    def add(self, kind, text):
        self.kinds.setdefault(kind, []).append(text)

    def empty(self):
        return not self.kinds

    def lines(self):
        out = []
        for kind, texts in self.kinds.items():
            more = " (and %d more)" % (len(texts) - self.TOLD) if len(texts) > self.TOLD else ""
            out.append("%s: %s%s" % (kind, "; ".join(texts[:self.TOLD]), more))
        return out


def named(picture, pictures):
    """A drawn picture in words: the picture of ffmpeg's it is (1-based),
    else the nearest and how far."""
    if picture is None:
        return "nothing"
    at, best, _ = truth.nearest(picture, pictures)
    n = truth.number(picture)
    tag = " (stripes %d)" % n if n is not None else ""
    if truth.is_picture(picture, pictures, at):
        return "picture %d%s" % (at + 1, tag)
    return "no picture of ffmpeg's%s (nearest %d, %d levels off)" % (tag, at + 1, best)


def judge(clip, acts, results, pictures, transformed=None, unsettled=None, decodes=(), own=None):
    """Holds the probe's lines of one clip (after its open line) to ffmpeg's
    pictures. results: the parsed lines [verb, k, answer, counter, picture]
    (picture bytes or None); transformed: lists of a damaged clip's
    pictures as ffmpeg decodes them with the library's inverse transforms
    (truth.OTHER_TRANSFORMS), each as many as ffmpeg's, or None; unsettled: the
    pictures (0-based) ffmpeg's own decodes of the damaged clip do not agree
    on, each with the rule that showed it (truth.undecided); decodes:
    ffmpeg's other decodes that showed them. An unsettled picture is
    either its number's picture in one of ffmpeg's decodes, or no other
    number's picture in any of them (drawn where ffmpeg leaves the buffer's
    remains: a picture of its own). own: a damaged clip's pictures as the
    library's own 32-bit FFmpeg decodes them from the start, as many as
    ffmpeg's, or None: a picture is its number's picture there or a
    difference, as with the transforms. Returns the Verdict."""
    v = Verdict()
    unsettled = unsettled or {}
    count = len(pictures)
    last = None  # the picture drawn last
    lines = iter(results)

    def same(picture, frame):
        if accepted(picture, frame):
            return True
        v.missed.add(frame)
        return False

    def accepted(picture, frame):
        if truth.is_picture(picture, pictures, frame - 1):
            return True
        if picture is None or not 1 <= frame <= count or not clip.get("damage", True):
            return False
        if transformed and any(truth.is_picture(picture, t, frame - 1) for t in transformed):
            v.transformed.append(frame)
            return True
        if own and truth.is_picture(picture, own, frame - 1):
            v.own_build.append(frame)
            return True
        number = truth.number(picture)
        if number is not None and number == truth.number(pictures[frame - 1]):
            v.concealed.append(frame)
            return True
        if frame - 1 in unsettled and undecided_as(picture, frame - 1):
            v.undecided.append((frame, unsettled[frame - 1]))
            return True
        return False

    def undecided_as(picture, k):
        if any(truth.is_picture(picture, pictures, j) for j in range(count) if j != k):
            return False
        if any(truth.is_picture(picture, d, k) for d in decodes):
            return True
        return not any(truth.is_picture(picture, d, j) for d in decodes for j in range(count) if j != k)

    def expect_drawn(kind, picture, frame, what):
        if not same(picture, frame):
            v.add(kind, "%s shows %s for %s" % (what, named(picture, pictures),
                                                "picture %d" % frame if frame <= count else "nothing"))

    first_seek = True
    kind = "step"
    for act in acts:
        try:
            if act["do"] == "seek":
                _, k, answer, counter, _ = next(lines)
                if counter != min(k, count) - 1:
                    v.add("seek counter", "after a seek to %d the counter is %d" % (k, counter))
                kind = "step" if k == 1 else "first far seek" if first_seek else "far seek"
                first_seek = first_seek and k == 1
            elif act["do"] == "seekdraw":
                _, k, answer, counter, picture = next(lines)
                if picture is not None and not same(picture, k) and picture != last:
                    v.add("seek that draws", "a seek to %d drew %s, neither its picture nor the one before" % (
                        k, named(picture, pictures)))
                if picture is not None:
                    last = picture
                kind = "step"
            elif act["do"] == "step":
                for frame in act["frames"]:
                    _, _, answer, counter, picture = next(lines)
                    if frame <= count:
                        expect_drawn(kind, picture, frame, "step to %d" % frame)
                    elif picture is not None:
                        v.add(kind, "step to %d past the end (%d) shows %s" % (
                            frame, count, named(picture, pictures)))
                    if picture is not None:
                        last = picture
                kind = "step"
            elif act["do"] == "length":
                _, _, answer, _, _ = next(lines)
                if answer != count:
                    v.add("length", "%d frames for ffmpeg's %d" % (answer, count))
            elif act["do"] == "show":
                while True:
                    verb, k, answer, counter, picture = next(lines)
                    if verb == "show-timeout":
                        v.add("ShowFrame", "ShowFrame(%d)'s picture never came (%d calls)" % (k, answer))
                        break
                    if verb == "show-end":
                        break
                    if answer == 1:
                        if not same(picture, k):
                            v.add("ShowFrame", "ShowFrame(%d) answered its own and drew %s" % (
                                k, named(picture, pictures)))
                        elif counter != k:
                            v.add("ShowFrame", "after ShowFrame(%d) the counter is %d" % (k, counter))
                    elif picture != last and not same(picture, k):
                        v.add("ShowFrame at rest", "ShowFrame(%d) answered 0 and drew %s, not %s drawn last" % (
                            k, named(picture, pictures), named(last, pictures)))
                    if picture is not None:
                        last = picture
        except StopIteration:
            v.add("probe", "its lines end before the %s call" % act["do"])
            break
    return v


def self_check():
    """The judge on made-up lines: what it must pass passes, and each kind of
    difference it must find is found. Returns what went wrong (empty when
    nothing)."""
    count = 12
    # Pictures far apart (the stripes of each number) and their lines.
    pictures = [bytes([(k * 37 + i * 11) % 256 for i in range(3 * 20)]) for k in range(count)]
    clip = {"plan_seed": 7, "damage": None}
    acts = plan(clip, count)

    garbled = bytes([128] * len(pictures[0]))

    def lines(picture_of_step=lambda k: k, length=count, show_zero=None):
        out = []
        last = None
        for act in acts:
            if act["do"] == "seek":
                out.append(["seek", act["k"], 1, act["k"] - 1, None])
            elif act["do"] == "seekdraw":
                last = pictures[act["k"] - 1]
                out.append(["seekdraw", act["k"], 1, act["k"] - 1, last])
            elif act["do"] == "step":
                for frame in act["frames"]:
                    k = picture_of_step(frame)
                    picture = garbled if k == 0 else pictures[k - 1] if 1 <= k <= count else None
                    last = picture or last
                    out.append(["step", 0, 1, min(frame, count), picture])
            elif act["do"] == "length":
                out.append(["length", 0, length, 0, None])
            elif act["do"] == "show":
                if act["wait"]:
                    out.append(["show", act["k"], 0, 0, show_zero if show_zero else last])
                last = pictures[act["k"] - 1]
                out.append(["show", act["k"], 1, act["k"], last])
                out.append(["show-end", act["k"], 2, 0, None])
        return out

    problems = []
    if not judge(clip, acts, lines(), pictures).empty():
        problems.append("the judge finds a difference in lines that hold ffmpeg's pictures: %s" % judge(
            clip, acts, lines(), pictures).lines())
    cases = [("length", lines(length=count + 1)),
             ("step", lines(picture_of_step=lambda k: k + 1 if k == 3 else k)),
             ("ShowFrame at rest", lines(show_zero=pictures[5]))]
    for kind, wrong in cases:
        if kind not in judge(clip, acts, wrong, pictures).kinds:
            problems.append("the judge does not find a difference of kind '%s'" % kind)
    # A damaged picture as the other transform decodes it is its number's
    # picture; on a clean clip, or taken for another number, it is not.
    transformed = list(pictures)
    transformed[2] = bytes((b + 40) % 256 for b in pictures[2])
    drawn = [line[:4] + [transformed[2] if line[4] == pictures[2] else line[4]] for line in lines()]
    damaged = dict(clip, damage={"kind": "flip-header"})
    shifted = transformed[1:] + transformed[:1]
    if not judge(damaged, acts, drawn, pictures, [shifted, transformed]).empty():
        problems.append("the judge takes a damaged picture decoded with the other transform for a difference")
    if "step" not in judge(clip, acts, drawn, pictures, [transformed]).kinds:
        problems.append("the judge takes the other transform's picture on a clean clip")
    if "step" not in judge(damaged, acts, drawn, pictures, [shifted]).kinds:
        problems.append("the judge takes the other transform's picture of another number")
    # The same for the library's own build's decode: a damaged picture as
    # it decodes it is its number's picture; at another number, or on a
    # clean clip, it is a difference.
    own = [bytes((b + 90) % 256 for b in p) for p in pictures]
    as_own = lines(picture_of_step=lambda k: 0 if k == 3 else k)
    as_own = [line[:4] + [own[2] if line[4] == garbled else line[4]] for line in as_own]
    verdict = judge(damaged, acts, as_own, pictures, own=own)
    if not verdict.empty() or 3 not in verdict.own_build:
        problems.append("the judge takes a damaged picture as the library's own build decodes it for a difference")
    if "step" not in judge(clip, acts, as_own, pictures, own=own).kinds:
        problems.append("the judge takes the library's own build's picture on a clean clip")
    early = [line[:4] + [own[3] if line[4] is not None and line[4] == own[2] else line[4]] for line in as_own]
    if "step" not in judge(damaged, acts, early, pictures, own=own).kinds:
        problems.append("the judge takes the library's own build's picture of another number")
    # A picture ffmpeg's own decodes leave undecided (2, 0-based) may be
    # any but another settled picture, at its own number; a settled one is
    # held to ffmpeg's, and the undecided picture drawn at another number
    # is a difference there.
    unsettled = {2: "on 3 threads"}
    quiet = lines(picture_of_step=lambda k: 0 if k == 3 else k)
    settled = judge(damaged, acts, quiet, pictures, unsettled=unsettled)
    if not settled.empty():
        problems.append("the judge finds a difference in an unsettled picture that is no other's")
    if (3, "on 3 threads") not in settled.undecided:
        problems.append("the judge does not say which rule settled an unsettled picture")
    for what, wrong in [("another settled picture", lambda k: k + 1 if k == 3 else k),
                        ("a settled picture no picture of ffmpeg's", lambda k: 0 if k == 4 else k),
                        ("the unsettled picture in the place of the one after it", lambda k: 3 if k == 4 else k),
                        ("the unsettled picture in the place of the one before it", lambda k: 3 if k == 2 else k),
                        ("the unsettled picture one early (its number shifted)", lambda k: k + 1 if k >= 2 else k)]:
        if "step" not in judge(damaged, acts, lines(picture_of_step=wrong), pictures, unsettled=unsettled).kinds:
            problems.append("the judge does not find %s drawn for a picture" % what)
    # Beside another unsettled picture, each is still held to its number:
    # drawn as the other's it is a difference; drawn as one of ffmpeg's
    # other decodes gives it (a fresh buffer's), it is not.
    pair = {2: "on 3 threads", 3: "on 3 threads"}
    fresh = list(pictures)
    fresh[2] = garbled
    swapped = lines(picture_of_step=lambda k: {3: 4, 4: 3}.get(k, k))
    if "step" not in judge(damaged, acts, swapped, pictures, unsettled=pair, decodes=[fresh]).kinds:
        problems.append("the judge does not find two unsettled pictures drawn in each other's place")
    if not judge(damaged, acts, quiet, pictures, unsettled=pair, decodes=[fresh]).empty():
        problems.append("the judge finds a difference in an unsettled picture drawn as another decode of ffmpeg's")
    moved = lines(picture_of_step=lambda k: 0 if k == 4 else k)
    if "step" not in judge(damaged, acts, moved, pictures, unsettled=pair, decodes=[fresh]).kinds:
        problems.append("the judge does not find another decode's picture drawn at another number")
    # The length and the end stay exact: an unsettled last picture does not
    # let a clip end early or go on.
    last = {count - 1: "from its key"}
    past_end = lines(picture_of_step=lambda k: 0 if k > count else k)
    for kind, wrong in [("length", lines(length=count - 1)), ("step", past_end)]:
        if kind not in judge(damaged, acts, wrong, pictures, unsettled=last).kinds:
            problems.append("the judge does not find a difference of kind '%s' beside an unsettled last picture" % kind)
    return problems
