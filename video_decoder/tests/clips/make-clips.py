#!/usr/bin/env python3
"""Makes the inter-coded test clips of this folder with Debian's ffmpeg
command-line encoder, then the damaged copies with the small Matroska and MP4
rewriters below. Run from anywhere: python3 make-clips.py

Every clip: 64 x 48, 25 pictures a second, 36 pictures, a key frame every 12,
two B-frames between references; the large ones (LARGE) are 1280 x 720 and
1920 x 1080 and longer, damaged a few seconds in. Picture i is a smooth background with a flat
32 x 24 block in the middle in the colour clipgen::FrameColour(i) gives, so
that a pixel in the middle tells which picture is shown. The encoders are run
with -bitexact and fixed settings; the damage uses no randomness but a fixed
seed, so the same encoder makes the same bytes.
"""
import json
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

WIDTH, HEIGHT, PICTURES, FPS = 64, 48, 36, 25
HERE = os.path.dirname(os.path.abspath(__file__))


def frame_colour(i):
    return ((i % 8) * 32 + 16, ((i // 8) % 8) * 32 + 16, ((i // 64) % 8) * 32 + 16)


def raw_pictures(width=WIDTH, height=HEIGHT, pictures=PICTURES):
    # The background scales with the picture: at 64 x 48 it is the one the
    # small clips have always had.
    background = bytearray()
    for y in range(height):
        for x in range(width):
            background += bytes((x * 128 // width + 40, y * 96 // height + 60, 128))
    left, top, right, bottom = width // 4, height // 4, width * 3 // 4, height * 3 // 4
    out = bytearray()
    for i in range(pictures):
        picture = bytearray(background)
        block = bytes(frame_colour(i)) * (right - left)
        for y in range(top, bottom):
            picture[(y * width + left) * 3:(y * width + right) * 3] = block
        out += picture
    return bytes(out)


GOP = ["-g", "12", "-bf", "2", "-sc_threshold", "1000000000", "-b_strategy", "0"]
X264 = ["-c:v", "libx264", "-qp", "16", "-bf", "2",
        "-x264-params", "b-adapt=0:scenecut=0:keyint=12:min-keyint=12"]
CLEAN = {
    "h264-bframes.mp4": X264,
    "h264-bframes.mkv": X264,
    "h264-bframes.ts": X264,
    "mpeg2-bframes.ts": ["-c:v", "mpeg2video", "-qscale:v", "3"] + GOP,
    "mpeg2.mpg": ["-c:v", "mpeg2video", "-qscale:v", "3"] + GOP + ["-f", "vob"],
    "mpeg4.avi": ["-c:v", "mpeg4", "-qscale:v", "3"] + GOP,
    "mpeg4.mkv": ["-c:v", "mpeg4", "-qscale:v", "3"] + GOP,
    "mpeg4.mp4": ["-c:v", "mpeg4", "-qscale:v", "3"] + GOP,
    "h264-bframes.avi": X264,
    "h264-annexb.h264": X264 + ["-f", "h264"],
    "hevc-annexb.hevc": ["-c:v", "libx265", "-x265-params",
                         "log-level=error:qp=16:bframes=2:b-adapt=0:scenecut=0:keyint=12:min-keyint=12:open-gop=0",
                         "-f", "hevc"],
    # Open groups of 16: the last group has 4 pictures.
    "h264-open-gop.mkv": ["-c:v", "libx264", "-qp", "16", "-bf", "2",
                          "-x264-params", "b-adapt=0:scenecut=0:keyint=16:min-keyint=16:open-gop=1"],
    "mpeg1.m1v": ["-c:v", "mpeg1video", "-qscale:v", "3"] + GOP + ["-f", "mpeg1video"],
    "mpeg1.mpg": ["-c:v", "mpeg1video", "-qscale:v", "3"] + GOP + ["-f", "mpeg"],
    "msmpeg4.avi": ["-c:v", "msmpeg4", "-qscale:v", "3", "-g", "12"],
    # Interlaced (field-coded) MPEG-4 part 2 with B pictures.
    "mpeg4-interlaced.avi": ["-c:v", "mpeg4", "-qscale:v", "3", "-flags", "+ildct+ilme"] + GOP,
    "mpeg4-interlaced.mkv": ["-c:v", "mpeg4", "-qscale:v", "3", "-flags", "+ildct+ilme"] + GOP,
    "mpeg4-interlaced.mp4": ["-c:v", "mpeg4", "-qscale:v", "3", "-flags", "+ildct+ilme"] + GOP,
    "mpeg4-interlaced.m4v": ["-c:v", "mpeg4", "-qscale:v", "3", "-flags", "+ildct+ilme"] + GOP + ["-f", "m4v"],
}


# One clean clip of each further kind the library's FFmpeg decodes that a
# packaged encoder makes (the kinds' test reads the decoders from FFmpeg).
KINDS = {
    "vp8.webm": ["-c:v", "libvpx", "-b:v", "1M", "-g", "12"],
    "vp9.mkv": ["-c:v", "libvpx-vp9", "-b:v", "1M", "-g", "12"],
    "wmv1.asf": ["-c:v", "wmv1", "-qscale:v", "3", "-g", "12"],
    "wmv2.wmv": ["-c:v", "wmv2", "-qscale:v", "3", "-g", "12"],
    "flv1.flv": ["-c:v", "flv1", "-qscale:v", "3", "-g", "12"],
    "msmpeg4v2.avi": ["-c:v", "msmpeg4v2", "-qscale:v", "3", "-g", "12"],
    "mjpeg.avi": ["-c:v", "mjpeg", "-qscale:v", "3"],
    "png.mkv": ["-c:v", "png"],
    "rawvideo.avi": ["-c:v", "rawvideo", "-pix_fmt", "bgr24"],
    "mpeg4.m4v": ["-c:v", "mpeg4", "-qscale:v", "3"] + GOP + ["-f", "m4v"],
    # Grey raw pictures in MOV: kept as paletted pictures whose palette comes
    # beside the first packet only.
    "rawvideo-gray.mov": ["-c:v", "rawvideo", "-pix_fmt", "gray"],
    # GIF (pictures after the first drawn over it in part); MJPEG in MOV.
    "gif.gif": ["-c:v", "gif", "-pix_fmt", "rgb8"],
    "mjpeg.mov": ["-c:v", "mjpeg", "-qscale:v", "3"],
    # XviD in AVI with two B-frames: packed, each P picture's packet holding
    # the B picture after it too (libxvid on one thread).
    "xvid-packed.avi": ["-c:v", "libxvid", "-qscale:v", "3", "-g", "12", "-bf", "2", "-threads", "1"],
}


# A clip refreshed bit by bit (x264's periodic intra refresh: one IDR picture,
# then a refresh started every 12 pictures whose recovery point says from
# which picture on a decode from its start is right): (width, height,
# arguments). Its pictures are larger than the others', so that those
# before a recovery point, decoded from the refresh's start, differ from the
# ones a decode from the clip's start gives.
SIZED = {
    "h264-intra-refresh.mkv": (320, 240, ["-c:v", "libx264", "-qp", "16", "-bf", "2", "-x264-params",
                                          "b-adapt=0:scenecut=0:keyint=12:min-keyint=12:intra-refresh=1"]),
    # H.263 has sizes of its own: the smallest.
    "h263.avi": (128, 96, ["-c:v", "h263", "-qscale:v", "3", "-g", "12"]),
    # Without B-frames, 120 pictures: x264's refreshes starting at pictures
    # 48 and 96, decoded from their start, differ from the decode from the
    # clip's start for a refresh's span past the recovery point they name.
    "h264-intra-refresh-b0.mkv": (320, 240, ["-c:v", "libx264", "-qp", "16", "-bf", "0", "-x264-params",
                                             "scenecut=0:keyint=12:min-keyint=12:intra-refresh=1"]),
}
SIZED_PICTURES = {"h264-intra-refresh-b0.mkv": 120}


# Large pictures, longer, damaged past the first seconds: (width, height,
# pictures). The clean encodes are only made to be damaged.
LARGE = {
    "h264-720p.mkv": (1280, 720, 64),
    "h264-1080p.mkv": (1920, 1080, 48),
}


# A long clip, whose length takes a noticeable time to count (the programs
# ask it off their user-interface thread): (width, height, pictures), a
# whole number of the 512 pictures after which the colours come round
# again (those are encoded over and over). Its pictures are not listed in
# expected-pictures.txt.
LONG = {
    "h264-long.mkv": (320, 240, 6144),
}
COLOUR_ROUND = 512

# A short clip of 4K pictures at 50 a second, as a camera records them
# (x264's defaults at quality 18): a picture that size fills much of a 32-bit
# process's memory. (width, height, pictures, rate); only its first 8 pictures
# are drawn, the rest repeat them.
HUGE = {
    "h264-2160p.mkv": (3840, 2160, 48, 50),
}
HUGE_DRAWN = 8


def encode(raw_path, name, args, width=WIDTH, height=HEIGHT, rounds=1, rate=FPS):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-stream_loop", str(rounds - 1), "-f", "rawvideo",
                    "-pix_fmt", "rgb24", "-s", f"{width}x{height}", "-r", str(rate), "-i", raw_path,
                    "-pix_fmt", "yuv420p"]
                   + args + ["-bitexact", "-map_metadata", "-1", os.path.join(HERE, name)], check=True)


# --- Matroska -----------------------------------------------------------

MASTERS = {0x1A45DFA3, 0x18538067, 0x114D9B74, 0x4DBB, 0x1549A966, 0x1654AE6B, 0xAE, 0xE0,
           0x1F43B675, 0xA0, 0x1C53BB6B, 0xBB, 0xB7, 0x1254C367, 0x7373, 0x63C0, 0x67C8}
SEGMENT, SEEKHEAD, SEEK, SEEKID, SEEKPOS = 0x18538067, 0x114D9B74, 0x4DBB, 0x53AB, 0x53AC
CLUSTER, CUES, CUEPOINT, CUETRACKPOS, CUECLUSTERPOS = 0x1F43B675, 0x1C53BB6B, 0xBB, 0xB7, 0xF1
CUERELPOS, VOID, SIMPLEBLOCK, CRC32 = 0xF0, 0xEC, 0xA3, 0xBF


def read_vint(data, pos, keep_marker):
    first = data[pos]
    length = 1
    while not first & (0x80 >> (length - 1)):
        length += 1
    value = first if keep_marker else first & (0xFF >> length)
    for b in data[pos + 1:pos + length]:
        value = value << 8 | b
    return value, pos + length


def parse(data, pos, end):
    elements = []
    while pos < end:
        start = pos
        ident, pos = read_vint(data, pos, True)
        size, pos = read_vint(data, pos, False)
        if ident != CRC32:
            body = parse(data, pos, pos + size) if ident in MASTERS else bytes(data[pos:pos + size])
            elements.append([ident, body, start])
        pos += size
    return elements


def ident_bytes(ident):
    length = (ident.bit_length() + 7) // 8
    return ident.to_bytes(length, "big")


def serialize(elements):
    out = bytearray()
    for ident, body, *_ in elements:
        payload = serialize(body) if isinstance(body, list) else body
        # Sizes in 8 bytes: a changed size never moves what follows.
        out += ident_bytes(ident) + bytes([0x01]) + len(payload).to_bytes(7, "big") + payload
    return bytes(out)


def uint8(value):
    return value.to_bytes(8, "big")


def child(element, ident):
    return next(c for c in element[1] if c[0] == ident)


def rewrite_mkv(name, out_name, change):
    """Parses a Matroska file, lets change() edit its clusters' blocks (a
    list of [cluster, block] pairs in file order) and writes it again with
    its seek head and cues pointing where the elements now are."""
    data = open(os.path.join(HERE, name), "rb").read()
    top = parse(data, 0, len(data))
    segment = next(e for e in top if e[0] == SEGMENT)
    children = [c for c in segment[1] if c[0] not in (SEEKHEAD, VOID)]
    clusters = [c for c in children if c[0] == CLUSTER]
    blocks = [[cl, b] for cl in clusters for b in cl[1] if b[0] == SIMPLEBLOCK]
    # The cues name a cluster by its old place: keep the cluster instead
    # (CRC-32 elements are left out: the blocks change).
    _, header = read_vint(data, segment[2], True)
    _, segment_data = read_vint(data, header, False)
    old_places = {c[2] - segment_data: c for c in segment[1]}
    cues = next(c for c in children if c[0] == CUES)
    cue_clusters = []
    for point in cues[1]:
        positions = child(point, CUETRACKPOS)
        positions[1] = [p for p in positions[1] if p[0] != CUERELPOS]
        old = int.from_bytes(child(positions, CUECLUSTERPOS)[1], "big")
        cue_clusters.append(old_places.get(old))
    change(blocks)

    def lay_out():
        seek_head = [SEEKHEAD, [[SEEK, [[SEEKID, ident_bytes(c[0])], [SEEKPOS, uint8(0)]]]
                                for c in children if c[0] != CLUSTER]]
        places = {}
        place = len(serialize([seek_head]))
        for c in children:
            places[id(c)] = place
            place += len(serialize([c]))
        for seek, c in zip(seek_head[1], [c for c in children if c[0] != CLUSTER]):
            seek[1][1][1] = uint8(places[id(c)])
        for point, cluster in zip(cues[1], cue_clusters):
            if cluster is not None:
                child(child(point, CUETRACKPOS), CUECLUSTERPOS)[1] = uint8(places[id(cluster)])
        return seek_head

    for position in (p for point in cues[1] for p in [child(child(point, CUETRACKPOS), CUECLUSTERPOS)]):
        position[1] = uint8(0)
    seek_head = lay_out()
    seek_head = lay_out()
    segment[1] = [seek_head] + children
    with open(os.path.join(HERE, out_name), "wb") as f:
        f.write(serialize(top))


def block_time(block):
    return struct.unpack(">h", block[1][1:3])[0]


def set_block_time(block, ms):
    block[1] = block[1][:1] + struct.pack(">h", ms) + block[1][3:]


def noise(length, rng):
    return bytes(rng.randrange(256) for _ in range(length))


# --- MP4 ----------------------------------------------------------------

BOX_CONTAINERS = {b"moov", b"trak", b"mdia", b"minf", b"stbl", b"edts", b"dinf"}


def parse_boxes(data):
    boxes = []
    pos = 0
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + size]
        boxes.append([kind, parse_boxes(body) if kind in BOX_CONTAINERS else body])
        pos += size
    return boxes


def write_boxes(boxes):
    out = bytearray()
    for kind, body in boxes:
        payload = write_boxes(body) if isinstance(body, list) else body
        out += struct.pack(">I4s", len(payload) + 8, kind) + payload
    return bytes(out)


def find_box(boxes, path):
    for box in boxes:
        if box[0] == path[0]:
            return box if len(path) == 1 else find_box(box[1], path[1:])
    return None


def full_box(version_flags, entries, fmt):
    return struct.pack(">I", version_flags) + struct.pack(">I", len(entries)) + b"".join(
        struct.pack(fmt, *e) for e in entries)


def rle(values):
    runs = []
    for v in values:
        if runs and runs[-1][1] == v:
            runs[-1][0] += 1
        else:
            runs.append([1, v])
    return runs


def rewrite_mp4(name, out_name, change):
    """Reads the video track's samples of an MP4 file (size, file offset,
    duration, composition offset, key frame), lets change() edit the list and
    writes the sample tables again (one sample a chunk); the media data stays
    where it is, as the movie box follows it."""
    data = open(os.path.join(HERE, name), "rb").read()
    top = parse_boxes(data)
    assert [b[0] for b in top].index(b"moov") > [b[0] for b in top].index(b"mdat")
    stbl = find_box(top, [b"moov", b"trak", b"mdia", b"minf", b"stbl"])
    tables = {kind: body for kind, body in stbl[1]}

    def entries(kind, fmt, skip=8):
        body = tables[kind]
        count = struct.unpack(">I", body[4:8])[0]
        step = struct.calcsize(fmt)
        return [struct.unpack(fmt, body[skip + i * step:skip + (i + 1) * step]) for i in range(count)]

    stsz = tables[b"stsz"]
    sample_size, count = struct.unpack(">II", stsz[4:12])
    sizes = [sample_size] * count if sample_size else [
        struct.unpack(">I", stsz[12 + 4 * i:16 + 4 * i])[0] for i in range(count)]
    durations = [d for n, d in entries(b"stts", ">II") for _ in range(n)]
    offsets_ct = [o for n, o in entries(b"ctts", ">Ii") for _ in range(n)] if b"ctts" in tables else [0] * count
    keys = {k - 1 for (k,) in entries(b"stss", ">I")} if b"stss" in tables else set(range(count))
    chunk_offsets = [o for (o,) in entries(b"stco", ">I")]
    stsc = entries(b"stsc", ">III")
    file_offsets = []
    for chunk, offset in enumerate(chunk_offsets, 1):
        per_chunk = [s for first, s, _ in stsc if first <= chunk][-1]
        for _ in range(per_chunk):
            file_offsets.append(offset)
            offset += sizes[len(file_offsets) - 1]
    samples = [{"size": sizes[i], "offset": file_offsets[i], "duration": durations[i],
                "ct": offsets_ct[i], "key": i in keys} for i in range(count)]
    change(samples)
    new = {
        b"stsz": struct.pack(">III", 0, 0, len(samples)) + b"".join(struct.pack(">I", s["size"]) for s in samples),
        b"stts": full_box(0, rle([s["duration"] for s in samples]), ">II"),
        b"ctts": full_box(0, rle([s["ct"] for s in samples]), ">Ii"),
        b"stss": full_box(0, [(i + 1,) for i, s in enumerate(samples) if s["key"]], ">I"),
        b"stsc": full_box(0, [(1, 1, 1)], ">III"),
        b"stco": full_box(0, [(s["offset"],) for s in samples], ">I"),
    }
    stbl[1] = [[kind, new.get(kind, body)] for kind, body in stbl[1] if kind != b"sdtp"]
    with open(os.path.join(HERE, out_name), "wb") as f:
        f.write(write_boxes(top))


# --- the damaged clips ----------------------------------------------------

FRAME_MS = 1000 // FPS


def stored_twice(blocks):
    # A B-frame's block of the second group of pictures, the same bytes and
    # time code again right after it.
    cluster, block = blocks[14]
    cluster[1].insert(next(i for i, e in enumerate(cluster[1]) if e is block) + 1, [block[0], block[1]])


def retimed_mkv(blocks):
    set_block_time(blocks[13][1], block_time(blocks[13][1]) + 2 * FRAME_MS)


def first_past_the_end(blocks):
    # 5 s past the cluster's time: the clip lasts 1.44 s.
    set_block_time(blocks[0][1], 5000)


def first_17_damaged(blocks):
    rng = random.Random(17)
    for _, block in blocks[:17]:
        block[1] = block[1][:4] + noise(len(block[1]) - 4, rng)


def retimed_mp4(samples):
    samples[13]["ct"] += 2 * samples[13]["duration"]


def dropped_mp4(samples):
    # The packet's time goes to the one before: the pictures after it keep
    # their times, and the gap is real.
    samples[14]["duration"] += samples[15]["duration"]
    del samples[15]


def far_ahead_mkv(blocks):
    # Block 15 (a B-frame) stamped 20 s ahead.
    set_block_time(blocks[15][1], block_time(blocks[15][1]) + 20000)


def refused_720p(blocks):
    # Two packets past 1.7 s overwritten with noise: each is refused by the
    # decoder and gives no picture.
    rng = random.Random(720)
    for index in (44, 53):
        block = blocks[index][1]
        block[1] = block[1][:4] + noise(len(block[1]) - 4, rng)


def restamped_and_refused_1080p(blocks):
    # The packet after the key of picture 36 (1.44 s in) stamped two pictures
    # before that key, and a packet past 1.6 s overwritten with noise.
    key = next(i for i, (_, b) in enumerate(blocks) if i >= 36 and b[1][3] & 0x80)
    set_block_time(blocks[key + 1][1], block_time(blocks[key][1]) - 2 * FRAME_MS)
    rng = random.Random(1080)
    block = blocks[41][1]
    block[1] = block[1][:4] + noise(len(block[1]) - 4, rng)


def swapped_stamps(blocks):
    # The two B-frames of the second group (blocks 14 and 15) given each
    # other's time: every time is still there once, but the decoder shows
    # the pictures in its own order, not in the times'.
    first, second = blocks[14][1], blocks[15][1]
    time = block_time(first)
    set_block_time(first, block_time(second))
    set_block_time(second, time)


def slice_headers_damaged(blocks):
    # Two P-frames of the second group (blocks 16 and 19) overwritten with
    # noise from their slice header's fourth byte on: their NAL units keep
    # their lengths and the header's first numbers, and the decoder refuses
    # both.
    rng = random.Random(20)
    for index in (16, 19):
        block = blocks[index][1]
        block[1] = block[1][:11] + noise(len(block[1]) - 11, rng)


# --- H.264 slice headers ----------------------------------------------------

def unescape(data):
    """The bytes of a NAL unit without its emulation prevention bytes."""
    out = bytearray()
    zeros = 0
    for b in data:
        if zeros >= 2 and b == 3:
            zeros = 0
            continue
        zeros = zeros + 1 if b == 0 else 0
        out.append(b)
    return bytes(out)


def escape(data):
    """Emulation prevention bytes put back into a NAL unit's bytes."""
    out = bytearray()
    zeros = 0
    for b in data:
        if zeros >= 2 and b <= 3:
            out.append(3)
            zeros = 0
        out.append(b)
        zeros = zeros + 1 if b == 0 else 0
    return bytes(out)


class BitReader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def bits(self, count):
        value = 0
        for _ in range(count):
            value = value << 1 | (self.data[self.at // 8] >> (7 - self.at % 8)) & 1
            self.at += 1
        return value

    def number(self):
        zeros = 0
        while not self.bits(1):
            zeros += 1
        return (1 << zeros) - 1 + self.bits(zeros)


class BitWriter:
    def __init__(self):
        self.values = []

    def bits(self, count, value):
        self.values += [(value >> i) & 1 for i in range(count - 1, -1, -1)]
        return self

    def number(self, value):
        code = value + 1
        return self.bits(code.bit_length() - 1, 0).bits(code.bit_length(), code)

    def signed(self, value):
        return self.number(2 * value - 1 if value > 0 else -2 * value)

    def bytes(self):
        values = self.values + [0] * (-len(self.values) % 8)
        return bytes(int("".join(map(str, values[i:i + 8])), 2) for i in range(0, len(values), 8))


def first_slice(block):
    """The place in a Matroska block (track, time code and flags before the
    frame) of its first slice NAL unit and the unit's length."""
    at = 4
    data = block[1]
    while at + 4 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        if data[at + 4] & 0x1F in (1, 5):
            return at + 4, length
        at += 4 + length
    raise ValueError("no slice")


def flip_header_bit(blocks, index, bit):
    """Flips bit `bit` of block `index`'s first slice header, counted from
    the first bit after the NAL unit's header byte."""
    block = blocks[index][1]
    at, _ = first_slice(block)
    data = bytearray(block[1])
    data[at + 1 + bit // 8] ^= 0x80 >> (bit % 8)
    block[1] = bytes(data)


def order_count_damaged(blocks):
    # The highest bit of block 7's order count (a P picture's) flipped: its
    # header reads whole, and the decoder drops the picture, whose count
    # comes out of order.
    flip_header_bit(blocks, 7, 11)


def list_changes_damaged(blocks):
    # One bit of block 19's reference list changes (a P picture's) flipped:
    # more changes than the list holds; the decoder refuses the slice.
    flip_header_bit(blocks, 19, 43)


def references_past_16(blocks):
    # Block 16 (a P picture) asks for 17 references, one more than a
    # frame's list holds; its header reads whole otherwise, and the decoder
    # refuses the slice. The stream's sets: 4-bit frame numbers, 6-bit
    # order counts, weighted P prediction, CABAC, deblocking control.
    block = blocks[16][1]
    at, length = first_slice(block)
    data = block[1]
    rbsp = unescape(data[at + 1:at + length])
    reader = BitReader(rbsp)
    fields = [reader.number() for _ in range(3)]  # first block, slice type, picture set
    assert fields[1] % 5 == 0, "not a P slice"
    frame_num, order_count = reader.bits(4), reader.bits(6)
    references = 17
    header = BitWriter().number(fields[0]).number(fields[1]).number(fields[2]).bits(4, frame_num)
    header.bits(6, order_count).bits(1, 1).number(references - 1).bits(1, 0)
    header.number(0).number(0)  # weight denominators, then no weights
    for _ in range(references):
        header.bits(2, 0)
    if data[at] & 0x60:
        header.bits(1, 0)  # no marking operations
    header.number(0).signed(0).number(0).signed(0).signed(0)
    while len(header.values) % 8:
        header.bits(1, 1)  # CABAC alignment
    unit = bytes([data[at]]) + escape(header.bytes() + rbsp[8:])
    frame = data[:at - 4] + len(unit).to_bytes(4, "big") + unit + data[at + length:]
    block[1] = frame


def without_avi_index(name, out_name):
    """The AVI as an interrupted recording leaves it: no index, and the
    header's flag that says there is one cleared."""
    data = bytearray(open(os.path.join(HERE, name), "rb").read())
    at = data.rfind(b"idx1")
    assert at > 0
    del data[at:]
    struct.pack_into("<I", data, 4, len(data) - 8)
    avih = data.find(b"avih")
    flags = struct.unpack_from("<I", data, avih + 8 + 12)[0]
    struct.pack_into("<I", data, avih + 8 + 12, flags & ~0x10)
    with open(os.path.join(HERE, out_name), "wb") as f:
        f.write(bytes(data))


def edit_list_mid_group(name, out_name):
    """A stream copy from a later start: the MP4's edit list starts at
    picture 5, in the middle of the first group."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-ss", str(5 / FPS), "-i", os.path.join(HERE, name),
                    "-c", "copy", "-bitexact", "-map_metadata", "-1", os.path.join(HERE, out_name)], check=True)


def middles(name):
    """The middle pixel of each picture Debian's ffmpeg decodes from the clip,
    in its order (-vsync passthrough): what stepping through the clip must
    show. Decoded on one thread, as the library decodes: past a frame it
    refuses, FFmpeg's VP9 decoder on several threads takes its references
    from another thread's frame."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-threads", "1", "-i", os.path.join(HERE, name),
                          "-vsync", "passthrough", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         check=True, capture_output=True).stdout
    width, height = next(((w, h) for clean, (w, h, _) in LARGE.items()
                          if name.startswith(clean[:-len(".mkv")] + "-")), (WIDTH, HEIGHT))
    sized = next((size[:2] for clean, size in SIZED.items() if name == clean or name.startswith(clean[:-4] + "-")),
                 None)
    if sized:
        width, height = sized
    if name in (VP9_TWICE[1], VP9_LOST):
        width, height = 320, 240
    size = width * height * 3
    middle = ((height // 2) * width + width // 2) * 3
    return [tuple(raw[i + middle:i + middle + 3]) for i in range(0, len(raw) - size + 1, size)]


# Longer clips of 300 pictures with a key every 50, each damaged once well
# past its start: closed groups with one slice header the decoder refuses
# (also copied into MPEG-TS and MP4 as they are), and open groups with one
# packet dropped. (keyint parameters, damage, copies); the clean encodes are
# only made to be damaged. Open groups and a clip refreshed bit by bit with
# one slice header refused, copied into MPEG-TS too: there the parameter
# sets come only before the first picture (the one IDR picture), and a
# decoder started at a later key must be given them.
GOP50_PICTURES = 300
GOP50 = {
    "h264-gop50.mkv": ("keyint=50:min-keyint=50", "h264-gop50-slice-header-damaged", (".mkv", ".ts", ".mp4")),
    "h264-gop50-open.mkv": ("keyint=50:min-keyint=50:open-gop=1", "h264-gop50-open-dropped", (".mkv",)),
    "h264-gop50-open-refused.mkv": ("keyint=50:min-keyint=50:open-gop=1", "h264-gop50-open-slice-header-damaged",
                                    (".ts",)),
    "h264-gop50-refresh.mkv": ("keyint=50:min-keyint=50:intra-refresh=1", "h264-gop50-refresh-slice-header-damaged",
                               (".ts",)),
}


def gop50_args(keyint):
    return ["-c:v", "libx264", "-qp", "16", "-bf", "2", "-x264-params", "b-adapt=0:scenecut=0:" + keyint]


def gop50_slice_header_damaged(blocks):
    # The first P-frame from block 160 on overwritten with noise from its
    # slice header's fourth byte on, as in slice_headers_damaged.
    rng = random.Random(50)
    index = next(i for i in range(160, len(blocks)) if blocks[i][1][1][8] == 0x41)
    block = blocks[index][1]
    block[1] = block[1][:11] + noise(len(block[1]) - 11, rng)


def gop50_open_dropped(blocks):
    # The first P-frame from block 110 on left out of its cluster.
    index = next(i for i in range(110, len(blocks)) if blocks[i][1][1][8] == 0x41)
    cluster, block = blocks[index]
    cluster[1].remove(block)


# 300 pictures in closed groups of 50 with three B-frames between references
# in MP4, packets left out here and there (B and P pictures, some next to
# each other), their time given to the packet before: the decoder gives a
# picture fewer for each, and more are lost where a reference is missing.
# The clean encode is only made to be damaged.
GOP50_B3 = ("h264-gop50-b3.mp4", "h264-gop50-b3-dropped.mp4", (62, 63, 130, 171, 240))


def gop50_b3_dropped(samples):
    for index in sorted(GOP50_B3[2], reverse=True):
        samples[index - 1]["duration"] += samples[index]["duration"]
        del samples[index]


def make_gop50(raw):
    with open(raw, "wb") as f:
        f.write(raw_pictures(WIDTH, HEIGHT, GOP50_PICTURES))
    for name, (keyint, damaged, copies) in GOP50.items():
        encode(raw, name, gop50_args(keyint))
        rewrite_mkv(name, damaged + ".mkv",
                    gop50_slice_header_damaged if "slice" in damaged else gop50_open_dropped)
        for copy in copies:
            if copy != ".mkv":
                subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", os.path.join(HERE, damaged + ".mkv"), "-c",
                                "copy", "-bitexact", "-map_metadata", "-1", os.path.join(HERE, damaged + copy)],
                               check=True)
        if ".mkv" not in copies:
            os.remove(os.path.join(HERE, damaged + ".mkv"))
        os.remove(os.path.join(HERE, name))
    clean, damaged, _ = GOP50_B3
    encode(raw, clean, ["-c:v", "libx264", "-qp", "16", "-bf", "3", "-x264-params",
                        "b-adapt=0:scenecut=0:keyint=50:min-keyint=50"])
    rewrite_mp4(clean, damaged, gop50_b3_dropped)
    os.remove(os.path.join(HERE, clean))


# VP9 of 96 pictures, a key every 24, with hidden alternate reference frames
# (carried in superframes with the shown frame after them; libvpx makes them
# in its second pass); copies with one
# inter frame's uncompressed header overwritten with noise (the decoder
# refuses it) and with a packet holding a hidden frame left out. The clean
# clip is kept.
VP9_PICTURES = 96
VP9_CLEAN = "vp9-altref.webm"
VP9_ARGS = ["-c:v", "libvpx-vp9", "-b:v", "1M", "-g", "24", "-keyint_min", "24", "-auto-alt-ref", "1",
            "-lag-in-frames", "16"]


def superframe(data):
    marker = data[-1]
    return (marker & 0xE0) == 0xC0 and data[-(2 + (1 + (marker & 7)) * (1 + ((marker >> 3) & 3)))] == marker


def vp9_header_damaged(blocks):
    # The first inter frame packet from block 30 on that is no superframe,
    # its header from its second byte to its tenth replaced by noise.
    rng = random.Random(9)
    index = next(i for i in range(30, len(blocks)) if not blocks[i][1][1][3] & 0x80
                 and not superframe(blocks[i][1][1][4:]))
    block = blocks[index][1]
    block[1] = block[1][:5] + noise(9, rng) + block[1][14:]


def vp9_hidden_dropped(blocks):
    # The first superframe (a hidden frame and a shown one) from block 30 on
    # left out of its cluster.
    index = next(i for i in range(30, len(blocks)) if superframe(blocks[i][1][1][4:]))
    cluster, block = blocks[index]
    cluster[1].remove(block)


# VP9 of 320 x 240 (larger frames, whose data the decoder reads further),
# 96 pictures, a key every 24: the first inter frame from block 36 on stored
# twice (same bytes and time), and left out. The decoder refuses the second
# copy, decoded with the probabilities the first adapted, and some of the
# frames after it; after the frame left out, alike. The clean encode is only
# made to be damaged.
VP9_TWICE = ("vp9-320x240.webm", "vp9-block-twice.webm", 36)
VP9_LOST = "vp9-block-dropped.webm"


def vp9_block_twice(blocks):
    index = next(i for i in range(VP9_TWICE[2], len(blocks)) if not blocks[i][1][1][3] & 0x80)
    cluster, block = blocks[index]
    cluster[1].insert(next(i for i, e in enumerate(cluster[1]) if e is block) + 1, [block[0], block[1]])


def vp9_block_dropped(blocks):
    index = next(i for i in range(VP9_TWICE[2], len(blocks)) if not blocks[i][1][1][3] & 0x80)
    cluster, block = blocks[index]
    cluster[1].remove(block)


# VP8 of 96 pictures, a key every 12, made in two passes (libvpx) with
# hidden alternate reference frames, each in a packet of its own; copies
# with the first inter frame from packet 30 on given a first partition
# larger than its packet (the decoder refuses it), and with it left out.
VP8_CLEAN = "vp8-altref.webm"
VP8_ARGS = ["-c:v", "libvpx", "-b:v", "1M", "-g", "12", "-keyint_min", "12", "-auto-alt-ref", "1",
            "-lag-in-frames", "16"]


def vp8_first_inter(blocks):
    return next(i for i in range(30, len(blocks)) if blocks[i][1][1][4] & 1 and blocks[i][1][1][4] & 0x10)


def vp8_header_damaged(blocks):
    block = blocks[vp8_first_inter(blocks)][1]
    data = bytearray(block[1])
    data[6] = 0xFF  # the first partition's size's high bits
    block[1] = bytes(data)


def vp8_dropped(blocks):
    cluster, block = blocks[vp8_first_inter(blocks)]
    cluster[1].remove(block)


def encode_two_passes(raw, name, args):
    """The clip of VP9_PICTURES pictures made in two passes of the encoder."""
    with open(raw, "wb") as f:
        f.write(raw_pictures(WIDTH, HEIGHT, VP9_PICTURES))
    log = os.path.join(os.path.dirname(raw), name + "-passes")
    for encoder_pass in ("1", "2"):
        encode(raw, name, args + ["-pass", encoder_pass, "-passlogfile", log])


def make_vp8(raw):
    encode_two_passes(raw, VP8_CLEAN, VP8_ARGS)
    rewrite_mkv(VP8_CLEAN, "vp8-header-damaged.webm", vp8_header_damaged)
    rewrite_mkv(VP8_CLEAN, "vp8-dropped.webm", vp8_dropped)


def make_vp9(raw):
    encode_two_passes(raw, VP9_CLEAN, VP9_ARGS)
    rewrite_mkv(VP9_CLEAN, "vp9-header-damaged.webm", vp9_header_damaged)
    rewrite_mkv(VP9_CLEAN, "vp9-hidden-dropped.webm", vp9_hidden_dropped)
    clean, twice, _ = VP9_TWICE
    with open(raw, "wb") as f:
        f.write(raw_pictures(320, 240, VP9_PICTURES))
    encode(raw, clean, ["-c:v", "libvpx-vp9", "-b:v", "1M", "-g", "24", "-keyint_min", "24"], 320, 240)
    rewrite_mkv(clean, twice, vp9_block_twice)
    rewrite_mkv(clean, VP9_LOST, vp9_block_dropped)
    os.remove(os.path.join(HERE, clean))


# HEVC in each container (x265, closed and open groups, two B-frames): the
# clean clips are counted from their packets; the damaged copies must give
# what the decoder gives. (arguments, copies, damaged copies as (name,
# rewrite)); the 300-picture ones use GOP50_PICTURES.
X265 = "log-level=error:qp=16:bframes=2:b-adapt=0:scenecut=0:"
HEVC = {
    "hevc-bframes.mkv": (X265 + "keyint=12:min-keyint=12:open-gop=0", (".mp4", ".ts")),
    "hevc-open-gop.mkv": (X265 + "keyint=12:min-keyint=12:open-gop=1", (".mp4", ".ts")),
}
HEVC_GOP50 = {
    "hevc-gop50-open.mkv": X265 + "keyint=50:min-keyint=50:open-gop=1",
}


def hevc_first_slice(block):
    """The place in a Matroska block of its first slice NAL unit (HEVC, four
    bytes of length before each unit) and the unit's length."""
    at = 4
    data = block[1]
    while at + 4 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        if (data[at + 4] >> 1) & 0x3F < 32:
            return at + 4, length
        at += 4 + length
    raise ValueError("no slice")


def hevc_trailing(blocks, start):
    """The first block from `start` on whose picture is a referenced trailing
    one (a P-frame's kind)."""
    return next(i for i in range(start, len(blocks)) if (blocks[i][1][1][hevc_first_slice(blocks[i][1])[0]] >> 1) & 0x3F == 1)


def hevc_slice_header_damaged(blocks):
    # A trailing picture of the second group overwritten with noise from its
    # slice header's second byte on (past its first slice flag and picture
    # set): the decoder refuses it.
    rng = random.Random(265)
    block = blocks[hevc_trailing(blocks, 14)][1]
    at, _ = hevc_first_slice(block)
    block[1] = block[1][:at + 3] + noise(len(block[1]) - at - 3, rng)


def hevc_dropped(blocks):
    # A trailing picture past picture 110 left out of its cluster.
    cluster, block = blocks[hevc_trailing(blocks, 110)]
    cluster[1].remove(block)


def make_hevc(raw):
    with open(raw, "wb") as f:
        f.write(raw_pictures())
    for name, (params, copies) in HEVC.items():
        encode(raw, name, ["-c:v", "libx265", "-x265-params", params])
        for copy in copies:
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", os.path.join(HERE, name), "-c", "copy",
                            "-bitexact", "-map_metadata", "-1", os.path.join(HERE, name[:-4] + copy)], check=True)
    rewrite_mkv("hevc-bframes.mkv", "hevc-slice-header-damaged.mkv", hevc_slice_header_damaged)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", os.path.join(HERE, "hevc-slice-header-damaged.mkv"), "-c",
                    "copy", "-bitexact", "-map_metadata", "-1", os.path.join(HERE, "hevc-slice-header-damaged.ts")],
                   check=True)
    rewrite_mp4("hevc-bframes.mp4", "hevc-dropped.mp4", dropped_mp4)
    with open(raw, "wb") as f:
        f.write(raw_pictures(WIDTH, HEIGHT, GOP50_PICTURES))
    for name, params in HEVC_GOP50.items():
        encode(raw, name, ["-c:v", "libx265", "-x265-params", params])
        rewrite_mkv(name, "hevc-gop50-open-dropped.mkv", hevc_dropped)
        os.remove(os.path.join(HERE, name))


# MPEG-2 (two B-frames, a group every 12): in closed groups (the encoder's
# closed-group flag) in a transport and a program stream, and copies of the
# clip in open groups (as mpeg2-bframes.ts and mpeg2.mpg), made in Matroska
# and copied into both: the first P picture from packet 14 on with its coding
# type made 0 (the decoder refuses its header and guesses a type), and the
# same picture left out. The Matroska ones are only made to be damaged.
MPEG2_ARGS = ["-c:v", "mpeg2video", "-qscale:v", "3"] + GOP
MPEG2_CLOSED = {
    "mpeg2-closed-gop.ts": ["-flags", "+cgop", "-f", "mpegts"],
    "mpeg2-closed-gop.mpg": ["-flags", "+cgop", "-f", "vob"],
}
MPEG2_COPIES = {".ts": ["-f", "mpegts"], ".mpg": ["-f", "vob"]}


def mpeg2_picture(block):
    """The place of a Matroska block's picture header body."""
    return block[1].index(b"\x00\x00\x01\x00", 4) + 4


def mpeg2_first_p(blocks, start):
    return next(i for i in range(start, len(blocks))
                if (blocks[i][1][1][mpeg2_picture(blocks[i][1]) + 1] >> 3) & 7 == 2)


def mpeg2_coding_type_damaged(blocks):
    block = blocks[mpeg2_first_p(blocks, 14)][1]
    at = mpeg2_picture(block) + 1
    block[1] = block[1][:at] + bytes([block[1][at] & 0xC7]) + block[1][at + 1:]


def mpeg2_slice_below(blocks):
    # The same picture's first slice given the start code of a row below the
    # picture's three (the decoder refuses the picture).
    block = blocks[mpeg2_first_p(blocks, 14)][1]
    at = block[1].index(b"\x00\x00\x01\x01", mpeg2_picture(block))
    block[1] = block[1][:at + 3] + b"\x10" + block[1][at + 4:]


def mpeg2_dropped(blocks):
    cluster, block = blocks[mpeg2_first_p(blocks, 14)]
    cluster[1].remove(block)


def cut_in_last_key(name, out_name, keep):
    """The clip cut `keep` bytes into the last key packet the demuxer finds:
    its picture is cut short (the decoder conceals the rest from the
    picture before)."""
    source = os.path.join(HERE, name)
    packets = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "packet=pos,flags",
                              "-of", "csv=p=0", source], check=True, capture_output=True, text=True).stdout
    last = max(int(line.split(",")[0]) for line in packets.split() if "K" in line)
    with open(os.path.join(HERE, out_name), "wb") as f:
        f.write(open(source, "rb").read()[:last + keep])


def make_mpeg2(raw):
    with open(raw, "wb") as f:
        f.write(raw_pictures())
    for name, args in MPEG2_CLOSED.items():
        encode(raw, name, MPEG2_ARGS + args)
    encode(raw, "mpeg2-open-gop.mkv", MPEG2_ARGS)
    for damaged, change in (("mpeg2-coding-type-damaged", mpeg2_coding_type_damaged),
                            ("mpeg2-dropped", mpeg2_dropped), ("mpeg2-slice-below", mpeg2_slice_below)):
        rewrite_mkv("mpeg2-open-gop.mkv", damaged + ".mkv", change)
        for copy, args in MPEG2_COPIES.items():
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", os.path.join(HERE, damaged + ".mkv"), "-c", "copy",
                            "-bitexact", "-map_metadata", "-1"] + args + [os.path.join(HERE, damaged + copy)],
                           check=True)
        os.remove(os.path.join(HERE, damaged + ".mkv"))
    os.remove(os.path.join(HERE, "mpeg2-open-gop.mkv"))
    cut_in_last_key("mpeg2-closed-gop.ts", "mpeg2-cut.ts", 250)
    # MPEG-1 in a program stream, alike.
    encode(raw, "mpeg1-open-gop.mkv", ["-c:v", "mpeg1video", "-qscale:v", "3"] + GOP)
    rewrite_mkv("mpeg1-open-gop.mkv", "mpeg1-coding-type-damaged.mkv", mpeg2_coding_type_damaged)
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", os.path.join(HERE, "mpeg1-coding-type-damaged.mkv"), "-c",
                    "copy", "-bitexact", "-map_metadata", "-1", "-f", "mpeg",
                    os.path.join(HERE, "mpeg1-coding-type-damaged.mpg")], check=True)
    for name in ("mpeg1-open-gop.mkv", "mpeg1-coding-type-damaged.mkv"):
        os.remove(os.path.join(HERE, name))


# MPEG-4 part 2: copies of the clean clips (AVI, elementary stream) with the
# B picture after the second group's first P picture (picture headers 13 and
# 14 in the file) given that P picture's time, so that it is not between the
# pictures around it (the decoder drops it).
def mpeg4_vops(data):
    """The places of the picture headers' bodies, in file order."""
    return [m.start() + 4 for m in re.finditer(b"\x00\x00\x01\xb6", data)]


def mpeg4_b_late(data):
    # Coding type, no whole seconds, marker, then the time in 5 bits (a clock
    # of 25).
    p, b = mpeg4_vops(data)[13:15]
    assert data[p] >> 4 == 0b0101 and data[b] >> 4 == 0b1001
    field = 0b11111 << 7
    taken = int.from_bytes(data[p:p + 2], "big") & field
    data[b:b + 2] = ((int.from_bytes(data[b:b + 2], "big") & ~field) | taken).to_bytes(2, "big")


# Copies whose picture headers the decoder refuses: the second group's first
# P picture (picture header 13) given a forward motion vector range of 0,
# the interlaced clip's B picture after it (header 14) a quantiser of 0, and
# in the elementary stream the P picture cut to three bytes of its header
# (fewer bits than half its macroblocks).
def mpeg4_header_fields(data, at, interlaced):
    """The bit places after the picture header at `at` of a P or B picture
    (clock of 25, no whole seconds, coded): of the quantiser and of the
    forward range."""
    coding = data[at] >> 6
    place = at * 8 + 2 + 1 + 1 + 5 + 1 + 1 + (1 if coding == 1 else 0) + 3 + (2 if interlaced else 0)
    return place, place + 5


def zero_bits(data, place, count):
    for bit in range(place, place + count):
        data[bit // 8] &= ~(0x80 >> (bit % 8)) & 0xFF


def mpeg4_forward_range_zero(data):
    p = mpeg4_vops(data)[13]
    assert data[p] >> 6 == 1
    zero_bits(data, mpeg4_header_fields(data, p, False)[1], 3)


def mpeg4_quantiser_zero(data):
    b = mpeg4_vops(data)[14]
    assert data[b] >> 6 == 2
    zero_bits(data, mpeg4_header_fields(data, b, True)[0], 5)


def mpeg4_cut_short(data):
    p = mpeg4_vops(data)[13]
    assert data[p] >> 6 == 1
    end = data.find(b"\x00\x00\x01", p)
    del data[p + 3:end]


def mpeg4_undelayed(data):
    """Sets the layer header's low delay flag (in the Matroska configuration
    only): the decoder then gives each picture as it decodes it, the B
    pictures too."""
    at = data.find(b"\x00\x00\x01\x20") + 4
    bits = "".join(format(b, "08b") for b in data[at:at + 8])
    place = 17 if bits[9] == "1" else 10  # after the type, version and priority
    assert bits[place:place + 4] != "1111"  # a pixel ratio of its own
    place += 4
    assert bits[place:place + 3] == "101" and bits[place + 3] == "0"  # control parameters, 4:2:0, delay
    place += 3
    data[at + place // 8] |= 0x80 >> (place % 8)


def make_mpeg4():
    for name, out_name, change in (("mpeg4.avi", "mpeg4-b-late.avi", mpeg4_b_late),
                                   ("mpeg4.m4v", "mpeg4-b-late.m4v", mpeg4_b_late),
                                   ("mpeg4.avi", "mpeg4-forward-range-damaged.avi", mpeg4_forward_range_zero),
                                   ("mpeg4-interlaced.mkv", "mpeg4-interlaced-quantiser-damaged.mkv",
                                    mpeg4_quantiser_zero),
                                   ("mpeg4.m4v", "mpeg4-cut-short.m4v", mpeg4_cut_short),
                                   ("mpeg4.mkv", "mpeg4-undelayed.mkv", mpeg4_undelayed)):
        data = bytearray(open(os.path.join(HERE, name), "rb").read())
        change(data)
        with open(os.path.join(HERE, out_name), "wb") as f:
            f.write(bytes(data))


# MJPEG: a copy of the clean clip with a marker the decoder ends a scan at
# (FF 01) a tenth into picture 14's scan: the decoder gives the picture from
# a scan cut short (and leaves its registers as such an error path does).
def avi_pictures(data):
    """Where the data of each video chunk ("..dc") of an AVI's movi list
    lies, and its size, in the file's order."""
    at, found = data.find(b"movi") + 4, []
    while at + 8 <= len(data):
        tag, size = bytes(data[at:at + 4]), struct.unpack("<I", data[at + 4:at + 8])[0]
        if tag == b"LIST":
            at += 12
            continue
        if tag == b"idx1":
            break
        if tag[2:] == b"dc":
            found.append((at + 8, size))
        at += 8 + size + (size & 1)
    return found


def mjpeg_scan_cut_short():
    data = bytearray(open(os.path.join(HERE, "mjpeg.avi"), "rb").read())
    at, size = avi_pictures(data)[14]
    scan = data.find(b"\xff\xda", at)
    begin = scan + 2 + ((data[scan + 2] << 8) | data[scan + 3])
    cut = begin + (at + size - begin) // 10
    data[cut:cut + 2] = b"\xff\x01"
    with open(os.path.join(HERE, "mjpeg-scan-cut-short.avi"), "wb") as f:
        f.write(bytes(data))


def mjpeg_padded():
    """mjpeg.avi with one byte after each picture's end in its chunk, as
    some recorders write them: copied through an MJPEG stream, whose parser
    gives the byte between two pictures to the one before."""
    stream = subprocess.run(["ffmpeg", "-v", "error", "-i", os.path.join(HERE, "mjpeg.avi"), "-c:v", "copy",
                             "-f", "mjpeg", "-"], check=True, capture_output=True).stdout
    padded = stream.replace(b"\xff\xd9\xff\xd8", b"\xff\xd9\x00\xff\xd8")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "mjpeg", "-r", str(FPS), "-i", "-", "-c:v", "copy",
                    "-bitexact", "-map_metadata", "-1", os.path.join(HERE, "mjpeg-padded.avi")],
                   input=padded, check=True)


def mjpeg_frame_in_scan_mov():
    """mjpeg.mov with a frame header's marker a tenth into picture 14's scan
    (the decoder ends the scan there and gives the picture, which the count
    reads as a doubt)."""
    data = bytearray(open(os.path.join(HERE, "mjpeg.mov"), "rb").read())
    at = -1
    for _ in range(15):
        at = data.find(b"\xff\xd8\xff", at + 1)
    scan = data.find(b"\xff\xda", at)
    begin = scan + 2 + ((data[scan + 2] << 8) | data[scan + 3])
    end = data.find(b"\xff\xd9", begin)
    cut = begin + (end - begin) // 10
    data[cut:cut + 5] = b"\xff\xc0\x00\x11\x00"
    with open(os.path.join(HERE, "mjpeg-frame-in-scan.mov"), "wb") as f:
        f.write(bytes(data))


def rawvideo_cut_short():
    """rawvideo.avi with picture 14's chunk cut to half its bytes (its
    header and index entry say so, the chunks after moved up): the decoder
    refuses it."""
    data = bytearray(open(os.path.join(HERE, "rawvideo.avi"), "rb").read())
    at, size = avi_pictures(data)[14]
    kept = size // 2
    removed = size + (size & 1) - (kept + (kept & 1))
    movi = data.find(b"movi")
    struct.pack_into("<I", data, at - 4, kept)
    del data[at + kept:at + kept + removed]
    idx1 = data.find(b"idx1", at)
    count = struct.unpack_from("<I", data, idx1 + 4)[0] // 16
    for entry in range(idx1 + 8, idx1 + 8 + 16 * count, 16):
        offset = struct.unpack_from("<I", data, entry + 8)[0]
        if movi + offset + 8 == at:
            struct.pack_into("<I", data, entry + 12, kept)
        elif movi + offset > at:
            struct.pack_into("<I", data, entry + 8, offset - removed)
    struct.pack_into("<I", data, 4, len(data) - 8)
    movi_size = struct.unpack_from("<I", data, movi - 4)[0]
    struct.pack_into("<I", data, movi - 4, movi_size - removed)
    with open(os.path.join(HERE, "rawvideo-cut-short.avi"), "wb") as f:
        f.write(bytes(data))


def gif_pictures(data):
    """Where each picture's image descriptor (its 0x2C) lies in a GIF."""
    fields = data[10]
    at, found = 13 + ((3 << ((fields & 7) + 1)) if fields & 0x80 else 0), []

    def past_sub_blocks(at):
        while data[at]:
            at += data[at] + 1
        return at + 1

    while at < len(data) and data[at] != 0x3B:
        if data[at] == 0x21:
            at = past_sub_blocks(at + 2)
        else:
            found.append(at)
            flags = data[at + 9]
            at = past_sub_blocks(at + 11 + ((3 << ((flags & 7) + 1)) if flags & 0x80 else 0))
    return found


def gif_pictures_damaged():
    """gif.gif with picture 14 moved off the screen and picture 20 given an
    LZW code size of 12: the decoder refuses both, and draws the pictures
    after over what it drew before."""
    data = bytearray(open(os.path.join(HERE, "gif.gif"), "rb").read())
    pictures = gif_pictures(data)
    struct.pack_into("<H", data, pictures[14] + 1, WIDTH)
    flags = data[pictures[20] + 9]
    data[pictures[20] + 10 + ((3 << ((flags & 7) + 1)) if flags & 0x80 else 0)] = 12
    with open(os.path.join(HERE, "gif-pictures-damaged.gif"), "wb") as f:
        f.write(bytes(data))


# The kinds whose decoder gives each picture as it decodes its packet (H.263,
# FLV, MS-MPEG-4, WMV 7 and 8), and XviD's packed B pictures: copies with
# picture headers the decoder refuses or skips, each bit changed in place.
# How far past the demuxer's place for it (an ASF packet's start) a packet's
# bytes may lie.
PACKET_NEAR = 1 << 16


def packet_places(name):
    """Where each video packet's bytes lie in the file (as the demuxer gives
    them, found by their bytes after the packet before, at or past its
    place), and the file's bytes."""
    path = os.path.join(HERE, name)
    listed = json.loads(subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                        "packet=pos,size", "-of", "json", path], check=True, capture_output=True,
                                       text=True).stdout)["packets"]
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:v:0", "-c", "copy", "-f", "rawvideo", "-"],
                         check=True, capture_output=True).stdout
    data = bytearray(open(path, "rb").read())
    places = []
    after = 0
    at = 0
    for listing in listed:
        pos, size = int(listing["pos"]), int(listing["size"])
        packet = raw[at:at + size]
        at += size
        # In file order, each after the one before; None for one not whole
        # in the file (split over the container's packets).
        place = data.find(packet, after)
        places.append(place if 0 <= place - pos < PACKET_NEAR else None)
        after = place + 1 if places[-1] is not None else after
    return places, data


def set_bits(data, place, first, count, value):
    """Bits first .. first + count - 1 of the bytes at place set to value."""
    for i in range(count):
        bit = first + i
        mask = 0x80 >> (bit % 8)
        if (value >> (count - 1 - i)) & 1:
            data[place + bit // 8] |= mask
        else:
            data[place + bit // 8] &= ~mask & 0xFF


def bits_at(data, place, first, count):
    value = 0
    for bit in range(first, first + count):
        value = value << 1 | (data[place + bit // 8] >> (7 - bit % 8)) & 1
    return value


def h263_refused(places, data):
    # Packets 14 (a P picture) and 24 (an I picture): H.263's identity bit
    # after the marker set.
    for packet in (14, 24):
        assert bits_at(data, places[packet], 0, 22) == 0x20 and bits_at(data, places[packet], 30, 2) == 0b10
        set_bits(data, places[packet], 31, 1, 1)


def flv1_refused_and_disposable(places, data):
    # Packet 14 of format 2 (refused); packets 1 and 25, the P pictures
    # right after the first and the third I picture, made disposable: the
    # first is skipped (no picture before it to predict from), the other
    # decoded, but a decoder started at its key would skip it. 64 x 48: the
    # size in two bytes, the type 49 bits in.
    for packet in (1, 14, 25):
        assert bits_at(data, places[packet], 0, 17) == 1 and bits_at(data, places[packet], 30, 3) == 0
        assert bits_at(data, places[packet], 49, 2) == 1
    set_bits(data, places[14], 17, 5, 2)
    for packet in (1, 25):
        set_bits(data, places[packet], 49, 2, 2)


def msmpeg4_refused(places, data):
    # Packet 14 (a P picture) with a quantiser of 0; packet 24 (an I
    # picture) with a slice code below one slice.
    assert bits_at(data, places[14], 0, 2) == 1 and bits_at(data, places[24], 0, 2) == 0
    set_bits(data, places[14], 2, 5, 0)
    set_bits(data, places[24], 7, 5, 0x10)


def msmpeg4v2_refused(places, data):
    # Packet 14 given coding type B, which the decoder refuses.
    assert bits_at(data, places[14], 0, 2) == 1
    set_bits(data, places[14], 0, 2, 2)


def wmv1_refused(places, data):
    # Packet 14 (a P picture) with a quantiser of 0.
    assert bits_at(data, places[14], 0, 2) == 1
    set_bits(data, places[14], 2, 5, 0)


def wmv2_skipped_and_refused(places, data):
    # Packet 14 (a P picture) with a map that skips its three rows of
    # macroblocks whole (the decoder skips the picture); packet 24 (an I
    # picture) with a quantiser of 0.
    assert bits_at(data, places[14], 0, 1) == 1 and bits_at(data, places[24], 0, 1) == 0
    set_bits(data, places[14], 6, 2 + 3, 0b10111)
    set_bits(data, places[24], 8, 5, 0)


def xvid_packed_refused(places, data):
    # XviD's packets: [P picture, B picture], [B picture], [a picture not
    # coded], ... The second group's first packet of a P picture with the B
    # picture packed behind it: the P picture given a forward range of 0
    # (refused, and the B picture the decoder would have kept with it is
    # lost); the third group's: the packed B picture given a quantiser of 0
    # (refused when its turn comes, and the lone B picture of the next
    # packet, which the decoder would have kept then, lost with it).
    def packed(first):
        for packet in range(first, len(places) - 1):
            vops = [m.start() + 4 for m in re.finditer(b"\x00\x00\x01\xb6", data[places[packet]:places[packet + 1]])]
            if len(vops) == 2 and data[places[packet] + vops[0]] >> 6 == 1:
                return [places[packet] + v for v in vops]
        raise AssertionError("no packed packet")

    p, _ = packed(13)
    zero_bits(data, mpeg4_header_fields(data, p, False)[1], 3)
    _, b = packed(25)
    assert data[b] >> 6 == 2
    zero_bits(data, mpeg4_header_fields(data, b, False)[0], 5)


LOW_DELAY = (("h263.avi", "h263-headers-damaged.avi", h263_refused),
             ("flv1.flv", "flv1-headers-damaged.flv", flv1_refused_and_disposable),
             ("msmpeg4.avi", "msmpeg4-headers-damaged.avi", msmpeg4_refused),
             ("msmpeg4v2.avi", "msmpeg4v2-coding-type-damaged.avi", msmpeg4v2_refused),
             ("wmv1.asf", "wmv1-quantiser-damaged.asf", wmv1_refused),
             ("wmv2.wmv", "wmv2-skipped-and-damaged.wmv", wmv2_skipped_and_refused),
             ("xvid-packed.avi", "xvid-packed-damaged.avi", xvid_packed_refused))


def make_low_delay():
    for name, out_name, change in LOW_DELAY:
        places, data = packet_places(name)
        change(places, data)
        with open(os.path.join(HERE, out_name), "wb") as f:
            f.write(bytes(data))


# Raw pictures whose packets are cut short or run long, in every pixel format
# and container of the comparison's raw kinds (compare/kinds.py): picture 2
# cut to four fifths, 3 a byte short, 4 to half, 5 to less than a byte a
# row, 6 a row and a byte long. FFmpeg's decoder refuses a picture cut
# short but of a palette, which it lays out from the bytes there are and
# whatever memory follows them (zeros in a fresh process: raw-lengths.txt
# holds ffmpeg's decode of each picture; "*" where it changes from run to
# run).
RAW_LENGTHS = "raw-lengths"


def raw_length_kinds():
    """(encoder, pixel format, container) of every raw kind of the comparison
    whose clip ffmpeg reads back."""
    sys.path.insert(0, os.path.join(os.path.dirname(HERE), "compare"))
    import kinds
    out = []
    for encoder in ("rawvideo", "bmp"):
        for ext, _ in kinds.KINDS[encoder][1]:
            for pix in kinds.RAW_FORMATS[encoder]:
                if not (ext == "mov" and pix.startswith("yuv420")):
                    out.append((encoder, pix, ext))
    return out


def raw_lengths():
    sys.path.insert(0, os.path.join(os.path.dirname(HERE), "compare"))
    import damage
    folder = os.path.join(HERE, RAW_LENGTHS)
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, "source.rgb")
    with open(source, "wb") as f:
        f.write(raw_pictures(WIDTH, HEIGHT, 7))
    lines = ["# ffmpeg's decode of each picture of the raw clips of this folder (framemd5: the picture's bytes"
             " in the decoder's format, a palette after them)."]
    for encoder, pix, ext in raw_length_kinds():
        name = "%s-%s.%s" % (encoder, pix, ext)
        path = os.path.join(folder, name)
        extra = ["-allow_raw_vfw", "1"] if ext == "mkv" else []
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                        "%dx%d" % (WIDTH, HEIGHT), "-r", str(FPS), "-i", source, "-c:v", encoder, "-pix_fmt", pix]
                       + extra + ["-bitexact", "-map_metadata", "-1", path], check=True)

        def length(index, size):
            lengths = {1: size * 4 // 5, 2: size - 1, 3: size // 2, 4: HEIGHT - 1, 5: size + size // HEIGHT + 1}
            return lengths.get(index, size)

        def changed(index, payload):
            return payload[:length(index, len(payload))] + b"\x5a" * max(0, length(index, len(payload)) - len(payload))

        if ext == "mov":
            def change(samples):
                for i, s in enumerate(samples[:-1]):
                    s["size"] = length(i, s["size"])
            rewrite_mp4(path, path, change)
        elif ext == "mkv":
            def change(blocks):
                for i, (_, block) in enumerate(blocks):
                    block[1] = block[1][:4] + changed(i, block[1][4:])
            rewrite_mkv(path, path, change)
        else:
            damage.rewrite_avi(path, lambda i, tag, payload: [changed(i, payload)])
        fmt = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", "stream=pix_fmt",
                              "-of", "csv=p=0", path], capture_output=True, text=True, check=True).stdout.strip()
        decodes = []
        for perturbed in (None, None, "165"):
            env = dict(os.environ)
            env.pop("MALLOC_PERTURB_", None)
            if perturbed:
                env["MALLOC_PERTURB_"] = perturbed
            out = subprocess.run(["ffmpeg", "-v", "error", "-threads", "1", "-i", path, "-vsync", "passthrough",
                                  "-c:v", "rawvideo", "-pix_fmt", fmt, "-f", "framemd5", "-"],
                                 capture_output=True, text=True, check=True, env=env).stdout
            decodes.append([line.split(",")[-1].strip() for line in out.splitlines() if not line.startswith("#")])
        # What ffmpeg reads past a picture's packet is what its memory held
        # there before: a picture that changes from run to run, or under a
        # perturbed allocator, may be any.
        decodes[0] = [a if a == b == c else "*" for a, b, c in zip(*decodes)]
        lines.append("%s %s" % (name, " ".join(decodes[0])))
    os.remove(source)
    with open(os.path.join(HERE, RAW_LENGTHS + ".txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def make_huge(raw):
    for name, (width, height, pictures, rate) in HUGE.items():
        with open(raw, "wb") as f:
            f.write(raw_pictures(width, height, HUGE_DRAWN))
        encode(raw, name, ["-c:v", "libx264", "-crf", "18"], width, height, pictures // HUGE_DRAWN, rate)


def main():
    with tempfile.TemporaryDirectory() as folder:
        raw = os.path.join(folder, "pictures.rgb")
        with open(raw, "wb") as f:
            f.write(raw_pictures())
        for name, args in list(CLEAN.items()) + list(KINDS.items()):
            encode(raw, name, args)
        for name, (width, height, args) in SIZED.items():
            with open(raw, "wb") as f:
                f.write(raw_pictures(width, height, SIZED_PICTURES.get(name, PICTURES)))
            encode(raw, name, args, width, height)
        for name, (width, height, pictures) in LARGE.items():
            with open(raw, "wb") as f:
                f.write(raw_pictures(width, height, pictures))
            encode(raw, name, X264, width, height)
        for name, (width, height, pictures) in LONG.items():
            with open(raw, "wb") as f:
                f.write(raw_pictures(width, height, COLOUR_ROUND))
            encode(raw, name, X264, width, height, pictures // COLOUR_ROUND)
        make_huge(raw)
        make_gop50(raw)
        make_vp9(raw)
        make_vp8(raw)
        make_hevc(raw)
        make_mpeg2(raw)
    rewrite_mkv("h264-bframes.mkv", "h264-block-twice.mkv", stored_twice)
    rewrite_mkv("h264-bframes.mkv", "h264-retimed.mkv", retimed_mkv)
    rewrite_mkv("h264-bframes.mkv", "h264-first-past-end.mkv", first_past_the_end)
    rewrite_mkv("h264-bframes.mkv", "h264-first-17-damaged.mkv", first_17_damaged)
    rewrite_mp4("h264-bframes.mp4", "h264-retimed.mp4", retimed_mp4)
    rewrite_mp4("h264-bframes.mp4", "h264-dropped.mp4", dropped_mp4)
    rewrite_mkv("h264-bframes.mkv", "h264-far-ahead.mkv", far_ahead_mkv)
    rewrite_mkv("h264-bframes.mkv", "h264-swapped-stamps.mkv", swapped_stamps)
    rewrite_mkv("h264-bframes.mkv", "h264-slice-headers-damaged.mkv", slice_headers_damaged)
    rewrite_mkv("h264-bframes.mkv", "h264-order-count-damaged.mkv", order_count_damaged)
    rewrite_mkv("h264-bframes.mkv", "h264-list-changes-damaged.mkv", list_changes_damaged)
    rewrite_mkv("h264-bframes.mkv", "h264-references-past-16.mkv", references_past_16)
    without_avi_index("msmpeg4.avi", "msmpeg4-no-index.avi")
    make_mpeg4()
    make_low_delay()
    mjpeg_scan_cut_short()
    mjpeg_padded()
    mjpeg_frame_in_scan_mov()
    rawvideo_cut_short()
    raw_lengths()
    gif_pictures_damaged()
    edit_list_mid_group("h264-bframes.mp4", "h264-edit-list.mp4")
    rewrite_mkv("h264-720p.mkv", "h264-720p-damaged.mkv", refused_720p)
    rewrite_mkv("h264-1080p.mkv", "h264-1080p-damaged.mkv", restamped_and_refused_1080p)
    for name in LARGE:
        os.remove(os.path.join(HERE, name))
    names = sorted(n for n in os.listdir(HERE) if os.path.isfile(os.path.join(HERE, n))
                   and not n.endswith((".py", ".md", ".txt")) and n not in LONG and n not in HUGE)
    with open(os.path.join(HERE, "expected-pictures.txt"), "w") as f:
        f.write("# The middle pixel (r g b) of each picture Debian's ffmpeg decodes, in its order.\n")
        for name in names:
            f.write(name + " " + " ".join("%d,%d,%d" % m for m in middles(name)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
