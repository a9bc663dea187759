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


def pictures(path, width, height, areas, options=(), start=None, perturbed=False):
    """Every picture ffmpeg decodes from the clip, taken by the patches, in
    its order. Decoded on one thread, as the library decodes: past damage,
    FFmpeg's decoders on several threads take references from another
    thread's picture. Pictures of another size (damage to a size in a
    header) are scaled to the first's, as ffmpeg scales them. options: the
    decoder's (one of OTHER_TRANSFORMS). From `start` (seconds), its decoder starts
    at the last key at or before it. perturbed: ffmpeg's allocator fills
    the memory it hands out, as memory used before holds other bytes."""
    size = width * height * 3
    seek = ["-noaccurate_seek", "-ss", "%.6f" % start] if start is not None else []
    command = ["ffmpeg", "-nostdin", "-v", "error", "-threads", "1", *options] + seek
    command += ["-i", path, "-map", "0:v:0", "-vsync", "passthrough"]
    command += ["-sws_flags", "bilinear", "-s", "%dx%d" % (width, height), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"]
    env = dict(os.environ, MALLOC_PERTURB_="165") if perturbed else None
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out = []
    while len(out) < MOST_PICTURES:
        frame = proc.stdout.read(size)
        if len(frame) < size:
            break
        out.append(take(frame, width, areas))
    proc.kill()
    proc.stdout.close()
    proc.wait()
    return out


# Past a key of a stream of these codecs a sound stream's pictures owe
# nothing to what came before it: a decode from the key that differs from
# the decode from the start differs by what the decoder's buffers held.
KEYS_RESET_ALL = ("vp8",)
# Seconds past the time a key's packet is stamped with that ffmpeg is asked
# to start at, so that the rounding of the time does not take the key
# before it.
KEY_TIME_SLACK = 0.0005
# Codecs whose decoder leaves a picture to memory it used before with no key
# to show it: FFmpeg's raw video decoder lays a paletted picture cut short
# out past its packet's end, from its own buffer as an earlier picture left
# it (ffmpeg's own picture changes from run to run).
PERTURBED = ("rawvideo",)


def unsettled(path, width, height, areas, decoded):
    """The pictures (0-based) that the stream leaves to what the decoder's
    buffers held before: past some damage (a picture's header, a picture
    dropped or cut short) FFmpeg's VP8 decoder leaves parts of a picture
    undrawn, and they show what the buffer held: an older picture in a
    decode from the start, nothing (a fresh buffer) in a seek's decode from
    a key; they differ too between a program that keeps its pictures longer
    and one that does not, and between runs. Found, where keys reset
    everything, as the pictures ffmpeg decodes otherwise from a key than
    from the start, and where the decoder takes memory as it finds it, as
    the pictures a perturbed allocator changes. The judge holds them only
    to be no other picture's."""
    out = set()
    if codec(path) in PERTURBED:
        again = pictures(path, width, height, areas, perturbed=True)
        out |= {j for j in range(min(len(again), len(decoded))) if distance(again[j], decoded[j]) > SAME}
    for start in key_times(path) if codec(path) in KEYS_RESET_ALL else []:
        again = pictures(path, width, height, areas, start=start + KEY_TIME_SLACK)
        first = len(decoded) - len(again)
        if first > 0:
            out |= {first + j for j in range(len(again)) if distance(again[j], decoded[first + j]) > SAME}
    return out


def codec(path):
    """The codec's name of the clip's first video stream, as ffprobe says."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=codec_name",
                          "-of", "csv=p=0", path], capture_output=True, text=True)
    return out.stdout.strip()


def key_times(path):
    """The times (seconds) of the key packets of the clip's first video
    stream but the first."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time,flags",
                          "-of", "csv=p=0", path], capture_output=True, text=True)
    times = []
    for line in out.stdout.splitlines():
        words = line.split(",")
        if len(words) >= 2 and "K" in words[1]:
            try:
                times.append(float(words[0]))
            except ValueError:
                pass
    return times[1:]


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
    return problems
