"""The truth of a clip: the pictures Debian's ffmpeg decodes from it
(`ffmpeg -vsync passthrough`: picture k is the k-th it gives), each taken
as the mean colours of a set of patches, as the library's probe takes what
the library drew; and how close two such pictures are."""
import json
import os
import re
import subprocess

# The patches: a grid over the whole picture (a quarter of each cell, in its
# middle), then one in the middle of each of the 16 stripes that carry the
# picture's number.
GRID_X, GRID_Y = 16, 12
STRIPES = 16
# Two takes of the same picture (the library's FFmpeg and Debian's differ in
# build, and the library's picture passes through GDI) differ by two levels
# in a patch at most; a neighbouring picture differs in its stripes (a bit
# of the number: black against white) and where the test picture moves, by
# ten levels and more even where a damaged stream left it a blur.
SAME = 6
# A build's own inverse transform (FFmpeg picks one by the processor and
# the encoder's tag: Xvid's for an Xvid clip) moves a picture by a few more
# levels, growing along a group of pictures: a picture that far from
# ffmpeg's, nearer to it than half as near to any other, is that picture.
LOOSE = 64
# More pictures than any generated clip holds, even damaged: a decode that
# gives more is cut there (and then differs in its length).
MOST_PICTURES = 20000


def stream_size(path):
    """The size of the pictures of the clip's first video stream, as ffmpeg
    decodes them; None when it finds none."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "stream=width,height", "-of", "json", path], capture_output=True, text=True)
    try:
        stream = json.loads(out.stdout)["streams"][0]
        size = int(stream["width"]), int(stream["height"])
    except (ValueError, KeyError, IndexError):
        return None
    return size if size[0] > 0 and size[1] > 0 else None


def patches(width, height, band):
    """(x, y, w, h) of every patch; band: the stripes' rows (top, bottom)."""
    out = []
    for j in range(GRID_Y):
        y0, y1 = j * height // GRID_Y, (j + 1) * height // GRID_Y
        for i in range(GRID_X):
            x0, x1 = i * width // GRID_X, (i + 1) * width // GRID_X
            w, h = max(1, (x1 - x0) // 4), max(1, (y1 - y0) // 4)
            out.append((x0 + (x1 - x0 - w) // 2, y0 + (y1 - y0 - h) // 2, w, h))
    top, bottom = band
    top, bottom = min(top, height - 1), min(max(bottom, top + 1), height)
    for i in range(STRIPES):
        x0, x1 = i * width // STRIPES, (i + 1) * width // STRIPES
        w, h = max(1, (x1 - x0) // 3), max(1, (bottom - top) // 3)
        out.append((x0 + (x1 - x0 - w) // 2, top + (bottom - top - h) // 2, w, h))
    return out


def take(frame, width, areas):
    """The mean colour (r, g, b) of each patch of an RGB24 picture, as bytes."""
    out = bytearray()
    for x, y, w, h in areas:
        sums = [0, 0, 0]
        for row in range(y, y + h):
            at = (row * width + x) * 3
            line = frame[at:at + w * 3]
            sums[0] += sum(line[0::3])
            sums[1] += sum(line[1::3])
            sums[2] += sum(line[2::3])
        out += bytes(s // (w * h) for s in sums)
    return bytes(out)


# The inverse transforms of the library's 32-bit build, as Debian's ffmpeg
# names their nearest twins: on a damaged picture's coefficients (out of
# any clean picture's range) the builds' own choices differ by tens of
# levels, while these give the library's pictures (the integer one for the
# MPEG codecs, the floating-point one for MJPEG).
OTHER_TRANSFORMS = [["-idct", "int"], ["-idct", "faani"]]
# The pixel format of the truth's pictures, and the one the library converts
# FFmpeg's pictures to before it draws them. A damaged high-bit-depth
# picture can hold samples beyond its depth (FFmpeg's H.264 decoder fills
# what it could not decode of a 10-bit picture with 0x8080): FFmpeg's
# conversions of such samples to RGB24 and to BGRA differ by tens of levels,
# and the library draws what the conversion to BGRA gives.
TRUTH_FORMAT = "rgb24"
LIBRARY_FORMAT = "bgra"


def transforms():
    """(decoder options, pixel format) of ffmpeg's decodes that give a
    damaged clip's pictures as the library's own build does: its inverse
    transforms, then its conversion of the pictures."""
    return [(options, TRUTH_FORMAT) for options in OTHER_TRANSFORMS] + [((), LIBRARY_FORMAT)]


def rgb_of_bgra(frame):
    """A BGRA picture as RGB24."""
    out = bytearray(len(frame) // 4 * 3)
    out[0::3] = frame[2::4]
    out[1::3] = frame[1::4]
    out[2::3] = frame[0::4]
    return bytes(out)


def pictures(path, width, height, areas, options=(), start=None, threads=1, perturbed=False,
             converted=TRUTH_FORMAT):
    """Every picture ffmpeg decodes from the clip, taken by the patches, in
    its order. Decoded on one thread, as the library decodes (`threads`:
    another count): past damage, FFmpeg's decoders on several threads take
    references from another thread's picture. Pictures of another size
    (damage to a size in a header) are scaled to the first's, as ffmpeg
    scales them. options: the
    decoder's (one of OTHER_TRANSFORMS). From `start` (seconds), its decoder starts
    at the last key at or before it. perturbed: ffmpeg's allocator fills
    the memory it hands out, as memory used before holds other bytes.
    converted: the pixel format ffmpeg converts its pictures to (RGB24 or
    the library's BGRA)."""
    size = width * height * (4 if converted == LIBRARY_FORMAT else 3)
    seek = ["-noaccurate_seek", "-ss", "%.6f" % start] if start is not None else []
    command = ["ffmpeg", "-nostdin", "-v", "error", "-threads", str(threads), *options] + seek
    command += ["-i", path, "-map", "0:v:0", "-vsync", "passthrough"]
    command += ["-sws_flags", "bilinear", "-s", "%dx%d" % (width, height), "-f", "rawvideo", "-pix_fmt", converted, "-"]
    env = dict(os.environ, MALLOC_PERTURB_="165") if perturbed else None
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out = []
    while len(out) < MOST_PICTURES:
        frame = proc.stdout.read(size)
        if len(frame) < size:
            break
        out.append(take(frame if converted == TRUTH_FORMAT else rgb_of_bgra(frame), width, areas))
    proc.kill()
    proc.stdout.close()
    proc.wait()
    return out


# The other thread count ffmpeg decodes a damaged clip with to find the
# pictures it leaves undecided: FFmpeg's decoders on several threads hand
# out another picture buffer (so other remains) than on one.
OTHER_THREADS = 3
# Seconds past the time a key's packet is stamped with that ffmpeg is asked
# to start at, so that the rounding of the time does not take the key
# before it.
KEY_TIME_SLACK = 0.0005
# The ways ffmpeg decodes a picture again to see whether its own decodes
# agree, cheapest first, as the comparison's summary names them.
RULES = ("on %d threads" % OTHER_THREADS, "from its key", "with its allocator perturbed", "when run again")
# Decodes from keys at most for one clip: a clip whose pictures differ past
# many keys (every picture of an intra codec is one) would cost a decode of
# its tail for each; the pictures past the last ones tried stay settled.
KEY_DECODES = 6


def undecided(path, width, height, areas, decoded, wanted):
    """The pictures (0-based) FFmpeg's own decodes do not agree on, each with
    the rule that showed it (one of RULES), and those decodes (each as many
    pictures as the truth's; before a key, a decode from it takes the
    truth's). Past some damage (a slice that breaks off, a picture's header,
    a picture dropped or cut short) FFmpeg's decoders leave parts of a
    picture undrawn (its HEVC decoder conceals nothing), and they show what
    the picture buffer held: an older picture's remains in a decode from
    the start, nothing (a fresh buffer) in a decode from the key; they
    differ with the number of threads and between runs of the same command
    (FFmpeg's raw video decoder lays a paletted picture cut short out past
    its packet's end from its own buffer as an earlier picture left it: a
    perturbed allocator shows it).
    decoded: ffmpeg's decode from the start on one thread (the truth);
    wanted: the pictures (0-based) in question. The rules run in turn only
    while a wanted picture is not yet shown undecided: each is a decode."""
    out, decodes = {}, []

    def mark(rule, first, again):
        shown = [first + j for j, picture in enumerate(again) if distance(picture, decoded[first + j]) > SAME]
        for k in shown:
            out.setdefault(k, rule)
        if shown:
            decodes.append(decoded[:first] + again)

    def left():
        return sorted(k for k in wanted if k not in out)

    threads = pictures(path, width, height, areas, threads=OTHER_THREADS)
    if len(threads) == len(decoded):
        mark(RULES[0], 0, threads)
    if left():
        for first, again in key_decodes(path, width, height, areas, decoded, left()):
            mark(RULES[1], first, again)
    if left():
        again = pictures(path, width, height, areas, perturbed=True)
        if len(again) == len(decoded):
            mark(RULES[2], 0, again)
    if left():
        again = pictures(path, width, height, areas)
        if len(again) == len(decoded):
            mark(RULES[3], 0, again)
    return out, decodes


def key_decodes(path, width, height, areas, decoded, wanted):
    """(first picture, pictures) of ffmpeg's decodes from the last key
    before each wanted picture (0-based) but the first key: ffmpeg's
    pictures from a key are the last ones of its decode from the start,
    taken so where that is shown (their last picture is the truth's last,
    or as many pictures came before the key as packets). A picture's time
    is guessed from the packets' times in order, the key before it tried
    first, then the one before that."""
    packets, start = packet_times(path)
    keys = [(t, at) for at, (t, key) in enumerate(packets) if key and t is not None][1:]
    times = sorted(t for t, _ in packets if t is not None)
    done = {}
    for k in wanted:
        if not keys or not times or len(done) >= KEY_DECODES:
            break
        guess = times[min(k, len(times) - 1)]
        before = [key for key in keys if key[0] <= guess + KEY_TIME_SLACK]
        for key, at in reversed(before[-2:]):
            if key not in done:
                again = from_key(path, width, height, areas, key, start, at, len(decoded), keys, times)
                first = len(decoded) - len(again)
                sound = 0 < first and again and (distance(again[-1], decoded[-1]) <= SAME or first == at)
                done[key] = (first, again) if sound else None
            if done[key] and done[key][0] <= k:
                break
    return [d for d in done.values() if d]


def from_key(path, width, height, areas, key, start, at, count, keys, times):
    """ffmpeg's pictures from the key stamped `key` (seconds; the clip
    starts at `start`), with `at` packets stored before it. Asked to start
    just past a key's time, ffmpeg may start at the key before it (in
    Matroska with pictures reordered, until asked a few pictures' time past
    the key); when its decode holds more pictures than packets come from
    the key on, it is asked again at the time of the key's group's last
    packet, before the next key."""
    again = pictures(path, width, height, areas, start=key - start + KEY_TIME_SLACK)
    if count - len(again) >= at:
        return again
    after = min((t for t, _ in keys if t > key), default=None)
    group = [t for t in times if t > key and (after is None or t < after)]
    if not group:
        return again
    late = pictures(path, width, height, areas, start=max(group) - start + KEY_TIME_SLACK)
    return late if 0 < len(late) < len(again) else again


def packet_times(path):
    """(time or None, whether a key) of every packet of the clip's first
    video stream in the order stored, the times in seconds from the clip's
    start, and the start's time."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "packet=pts_time,flags:format=start_time", "-of", "csv=p=0", path],
                         capture_output=True, text=True)
    packets, start = [], 0.0
    for line in out.stdout.splitlines():
        words = line.split(",")
        if len(words) >= 2:
            packets.append((seconds(words[0]), "K" in words[1]))
        elif len(words) == 1 and seconds(words[0]) is not None:
            start = seconds(words[0])
    return packets, start


def seconds(text):
    try:
        return float(text)
    except ValueError:
        return None


def counted(path):
    """ffprobe's count of the clip's pictures (its own threads), or -1."""
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=nb_read_frames", "-of", "csv=p=0", path], capture_output=True, text=True)
    found = re.search(r"\d+", out.stdout)
    return int(found.group(0)) if found else -1


def distance(a, b):
    """The largest difference of a colour in a patch between two pictures."""
    return max(abs(x - y) for x, y in zip(a, b)) if len(a) == len(b) else 255


def nearest(picture, pictures):
    """(index, distance) of the truth's picture nearest to a drawn one, and
    the distance of the second nearest (256 when there is none)."""
    best, second, at = 256, 256, -1
    for j, p in enumerate(pictures):
        d = distance(picture, p)
        if d < best:
            best, second, at = d, best, j
        elif d < second:
            second = d
    return at, best, second


def is_picture(picture, pictures, k):
    """Whether a drawn picture is the truth's picture k (0-based)."""
    if picture is None or not 0 <= k < len(pictures):
        return False
    d = distance(picture, pictures[k])
    if d <= SAME:
        return True
    if d > LOOSE:
        return False
    at, best, second = nearest(picture, pictures)
    return at == k and second > 2 * best + SAME


def number(picture):
    """The picture's number read from its stripes, or None where one of them
    is neither black nor white."""
    value = 0
    stripes = picture[-3 * STRIPES:]
    for i in range(STRIPES):
        luma = sum(stripes[3 * i:3 * i + 3]) // 3
        if 64 < luma < 192:
            return None
        if luma >= 192:
            value |= 1 << i
    return value


def self_check():
    """The patches on a made-up picture whose stripes carry a number: the
    number read back, and a picture one number on far from it. Returns what
    went wrong (empty when nothing)."""
    width, height, band = 320, 240, (100, 140)
    areas = patches(width, height, band)

    def picture(value):
        frame = bytearray(width * height * 3)
        for y in range(band[0], band[1]):
            for x in range(width):
                if value >> (x * STRIPES // width) & 1:
                    frame[(y * width + x) * 3:(y * width + x) * 3 + 3] = b"\xff\xff\xff"
        return take(bytes(frame), width, areas)

    problems = []
    for value in (0, 1, 0xA5C3, 0xFFFF):
        if number(picture(value)) != value:
            problems.append("the stripes of %d read %s" % (value, number(picture(value))))
    if distance(picture(6), picture(7)) <= LOOSE:
        problems.append("the pictures of 6 and 7 are taken as one")
    if rgb_of_bgra(bytes([1, 2, 3, 255, 4, 5, 6, 255])) != bytes([3, 2, 1, 6, 5, 4]):
        problems.append("a BGRA picture's colours are read in another order")
    return problems
