"""Damage done to a generated clip after it is made: bit flips in its
headers and tables, noise in its pictures, packets dropped, stored twice,
cut and re-timed (in the containers whose packets can be rewritten),
transport packets and program-stream packs dropped, stored twice or
flipped, an AVI's index damaged, the file cut short. Which, where and how
much comes from the clip's seed."""
import importlib.util
import os
import random
import re
import struct

import packets

# make-clips.py's Matroska and MP4 rewriters (the tests' clips are made
# with them too).
_made_clips = importlib.util.spec_from_file_location(
    "make_clips", os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "clips", "make-clips.py"))
clips = importlib.util.module_from_spec(_made_clips)
_made_clips.loader.exec_module(clips)

MKV = ("mkv", "webm")
MP4 = ("mp4", "mov", "3gp", "3g2")
AVI = ("avi", "divx", "xvid", "div")
TS = ("ts", "m2ts")
PS = ("mpg", "vob", "dat")
# Files that are their packets one after the other (elementary streams and
# picture pipes): a packet's bytes lie at its place.
PLAIN = ("h264", "hevc", "m1v", "m2v", "m4v", "mjpeg", "png")


def kinds_for(ext):
    """(weight, kind) of the damage a container's clip may get."""
    out = [(4, "flip-header"), (2, "noise"), (1, "zero-tail"), (1, "file-cut")]
    if ext in MKV or ext in MP4:
        out += [(2, "drop"), (1, "duplicate"), (1, "retime"), (1, "swap-stamps"), (1, "cut-packet")]
    if ext in AVI:
        out += [(2, "drop"), (1, "duplicate"), (1, "avi-index")]
    if ext in TS:
        out += [(5, "ts-drop"), (3, "ts-duplicate"), (5, "ts-flip"), (3, "ts-retime")]
    if ext in PS:
        out += [(3, "ps-drop"), (3, "ps-duplicate")]
    if ext in PLAIN or ext == "ivf":
        out += [(2, "drop"), (1, "duplicate")]
    return out


def choose(rng, clip):
    weighted = kinds_for(clip["ext"])
    total = sum(w for w, _ in weighted)
    at = rng.uniform(0, total)
    kind = weighted[-1][1]
    for w, k in weighted:
        at -= w
        if at <= 0:
            kind = k
            break
    return {"kind": kind, "places": rng.choice([1, 1, 1, 2, 3]), "seed": rng.randrange(1 << 30)}


def describe(d):
    text = "%s x%d" % (d["kind"], d["places"])
    if d.get("done"):
        text += " (" + "; ".join(d["done"]) + ")"
    return text


def apply(clip, path, folder):
    """Damages the clip's file in place; what was done goes into
    clip["damage"]["done"]."""
    d = clip["damage"]
    rng = random.Random(d["seed"])
    d["done"] = []
    kind = d["kind"]
    if kind == "file-cut":
        size = os.path.getsize(path)
        cut = rng.randint(size * 2 // 5, size - 1)
        with open(path, "r+b") as f:
            f.truncate(cut)
        d["done"].append("cut at byte %d of %d" % (cut, size))
        return
    if kind.startswith("ts-"):
        return transport(clip, path, rng, kind)
    if kind.startswith("ps-"):
        return program_stream(path, rng, kind, d)
    listed = packets.packets(path)
    if len(listed) < 2:
        d["done"].append("no packets found: nothing done")
        return
    if kind == "flip-header":
        flip_headers(clip, path, rng, listed)
        if d.get("sets"):
            flip_configuration_set(clip, path, random.Random(d["sets"]))
        return None
    if kind in ("noise", "zero-tail"):
        return in_place(path, rng, kind, listed, d)
    if kind == "avi-index":
        return avi_index(path, rng, d)
    targets = sorted(rng.sample(range(1, len(listed)), min(d["places"], len(listed) - 1)))
    if clip["ext"] in MKV:
        return matroska(path, rng, kind, targets, d)
    if clip["ext"] in MP4:
        return mp4(path, rng, kind, targets, d)
    if clip["ext"] in AVI:
        return avi_chunks(path, kind, targets, d)
    return byte_ranges(path, kind, targets, listed, d, 12 if clip["ext"] == "ivf" else 0)


def locate(data, pos, piece, span=1 << 20):
    """Where `piece` (bytes of a packet near pos) lies in the file: the one
    place within the window around pos, else -1."""
    if len(piece) < 6:
        return -1
    start = max(0, pos - 512)
    at = data.find(piece, start, pos + span)
    if at < 0 or data.find(piece, at + 1, pos + span) >= 0:
        return -1
    return at


def flip_headers(clip, path, rng, listed):
    """Flips one bit in each of `places` headers or tables: first a kind of
    header (so that the rare ones, the parameter sets, are as likely as the
    slice headers), then one of that kind, then a bit in it."""
    d = clip["damage"]
    data = bytearray(open(path, "rb").read())
    extra = packets.extradata(path)
    size_of_length = packets.length_size(clip["codec"], extra)
    spans = []  # (packet index or -1, offset, length, what)
    for i, p in enumerate(listed):
        for at, n, what in packets.headers(clip["codec"], p["data"], size_of_length):
            spans.append((i, at, n, what))
    for at, n, what in packets.headers(clip["codec"], extra, 0 if clip["codec"] in ("h264", "hevc") else 0):
        spans.append((-1, at, n, what + " (in the stream's extradata)"))
    if clip["codec"] in ("h264", "hevc") and extra and extra[0] == 1:
        spans.append((-1, 0, min(len(extra), 40), "decoder configuration record"))
    if not spans:
        d["done"].append("no header found: nothing done")
        return
    by_kind = {}
    for s in spans:
        by_kind.setdefault(s[3], []).append(s)
    for _ in range(d["places"]):
        for _attempt in range(20):
            what = rng.choice(sorted(by_kind))
            index, at, n, _ = rng.choice(by_kind[what])
            source = extra if index < 0 else listed[index]["data"]
            byte = at + rng.randrange(max(1, n))
            if byte >= len(source):
                continue
            lo, hi = max(0, byte - 10), min(len(source), byte + 10)
            place = locate(data, 0 if index < 0 else listed[index]["pos"], bytes(source[lo:hi]),
                           len(data) if index < 0 else 1 << 20)
            if place < 0:
                continue
            bit = rng.randrange(8)
            data[place + byte - lo] ^= 0x80 >> bit
            d["done"].append("%s of %s, byte %d bit %d" % (what, "the extradata" if index < 0 else
                                                            "packet %d" % (index + 1), byte, bit))
            break
    open(path, "wb").write(bytes(data))


def flip_configuration_set(clip, path, rng):
    """Flips one bit in a parameter set of the clip's decoder configuration
    record, where the file holds the record whole."""
    d = clip["damage"]
    extra = packets.extradata(path)
    spans = packets.configuration_sets(clip["codec"], extra)
    data = bytearray(open(path, "rb").read())
    place = data.find(extra) if len(extra) >= 8 else -1
    if not spans or place < 0 or data.find(extra, place + 1) >= 0:
        d["done"].append("no parameter set found in the configuration record")
        return
    at, n, what = rng.choice(spans)
    byte, bit = at + rng.randrange(n), rng.randrange(8)
    data[place + byte] ^= 0x80 >> bit
    d["done"].append("%s, byte %d bit %d" % (what, byte, bit))
    open(path, "wb").write(bytes(data))


def in_place(path, rng, kind, listed, d):
    """Noise over a stretch of a packet's picture data, or its tail set to
    zeros (a packet cut short that keeps its size)."""
    data = bytearray(open(path, "rb").read())
    for index in sorted(rng.sample(range(1, len(listed)), min(d["places"], len(listed) - 1))):
        p = listed[index]
        if len(p["data"]) < 40:
            continue
        if kind == "noise":
            start = rng.randrange(len(p["data"]) // 4, len(p["data"]) - 8)
            length = min(rng.choice([4, 16, 64, 256]), len(p["data"]) - start)
        else:
            start = rng.randrange(len(p["data"]) // 3, len(p["data"]) - 8)
            length = len(p["data"]) - start
        lo = max(0, start - 12)
        place = locate(data, p["pos"], bytes(p["data"][lo:start + 4]))
        if place < 0:
            continue
        at = place + start - lo
        # Only where the packet's bytes lie whole in the file.
        if bytes(data[at:at + length]) != p["data"][start:start + length]:
            length = 1
        data[at:at + length] = bytes(rng.randrange(256) for _ in range(length)) if kind == "noise" else bytes(length)
        d["done"].append("packet %d: %d bytes from byte %d" % (index + 1, length, start))
    open(path, "wb").write(bytes(data))


def matroska(path, rng, kind, targets, d):
    def change(blocks):
        for index in reversed(targets):
            if index >= len(blocks):
                continue
            cluster, block = blocks[index]
            if kind == "drop":
                cluster[1].remove(block)
            elif kind == "duplicate":
                cluster[1].insert(cluster[1].index(block) + 1, [block[0], block[1]])
            elif kind == "retime":
                shift = rng.choice([-3, -1, 1, 2, 5, 40]) * 40
                clips.set_block_time(block, max(-32768, min(32767, clips.block_time(block) + shift)))
            elif kind == "swap-stamps" and index + 1 < len(blocks):
                other = blocks[index + 1][1]
                a, b = clips.block_time(block), clips.block_time(other)
                clips.set_block_time(block, b)
                clips.set_block_time(other, a)
            elif kind == "cut-packet":
                block[1] = block[1][:4 + max(1, (len(block[1]) - 4) * rng.randint(1, 9) // 10)]
            d["done"].append("block %d" % (index + 1))

    clips.rewrite_mkv(path, path, change)


def mp4(path, rng, kind, targets, d):
    def change(samples):
        for index in reversed(targets):
            if index >= len(samples):
                continue
            s = samples[index]
            if kind == "drop":
                if index > 0:
                    samples[index - 1]["duration"] += s["duration"]
                del samples[index]
            elif kind == "duplicate":
                samples.insert(index + 1, dict(s))
            elif kind == "retime":
                s["ct"] += rng.choice([-3, -1, 1, 2, 5]) * max(1, s["duration"])
            elif kind == "swap-stamps" and index + 1 < len(samples):
                other = samples[index + 1]
                s["ct"], other["ct"] = other["ct"] + other["duration"], s["ct"] - s["duration"]
            elif kind == "cut-packet":
                s["size"] = max(1, s["size"] * rng.randint(1, 9) // 10)
            d["done"].append("sample %d" % (index + 1))

    try:
        clips.rewrite_mp4(path, path, change)
    except (AssertionError, KeyError, struct.error, StopIteration) as error:
        d["done"].append("the MP4 rewriter cannot read this file (%s): nothing done" % type(error).__name__)


def riff_chunks(data, start, end):
    """(offset, tag, size) of the chunks between start and end."""
    out = []
    at = start
    while at + 8 <= end:
        tag = bytes(data[at:at + 4])
        size = struct.unpack_from("<I", data, at + 4)[0]
        out.append((at, tag, size))
        if tag == b"LIST":
            out.extend(riff_chunks(data, at + 12, min(end, at + 8 + size)))
        at += 8 + size + (size & 1)
    return out


def rewrite_avi(path, change):
    """Writes the AVI again with its 'movi' chunks as change(number, tag,
    payload) gives them for each video chunk (a list: none, the chunk, more),
    and its index to match, each entry with the flags the chunk had."""
    data = bytearray(open(path, "rb").read())
    movi = data.find(b"movi")
    flags = {}
    old_index = data.rfind(b"idx1")
    if old_index > movi:
        for entry in range(old_index + 8, old_index + 8 + struct.unpack_from("<I", data, old_index + 4)[0], 16):
            if entry + 16 <= len(data):
                flags[struct.unpack_from("<I", data, entry + 8)[0]] = struct.unpack_from("<I", data, entry + 4)[0]
    out = bytearray(data[:movi + 4])
    index = []
    number = 0
    for at, tag, size in riff_chunks(data, movi + 4, len(data)):
        if tag == b"idx1":
            break
        if tag == b"LIST":
            continue
        payload = bytes(data[at + 8:at + 8 + size])
        payloads = [payload]
        if tag[2:] in (b"dc", b"db"):
            payloads = change(number, tag, payload)
            number += 1
        for p in payloads:
            index.append(struct.pack("<4sIII", tag, flags.get(at - movi, 0), len(out) - movi, len(p)))
            out += tag + struct.pack("<I", len(p)) + p + b"\0" * (len(p) & 1)
    struct.pack_into("<I", out, movi - 4, len(out) - movi)
    out += b"idx1" + struct.pack("<I", 16 * len(index)) + b"".join(index)
    struct.pack_into("<I", out, 4, len(out) - 8)
    open(path, "wb").write(bytes(out))
    return number


def avi_chunks(path, kind, targets, d):
    """Drops or stores twice the AVI's video chunks (in its 'movi' list and
    its index alike, as a writer that lost or repeated a picture does)."""
    chosen = set(targets)

    def change(number, tag, payload):
        if number not in chosen:
            return [payload]
        return [] if kind == "drop" else [payload, payload]

    if rewrite_avi(path, change) == 0:
        d["done"].append("no video chunks: nothing done")
    else:
        d["done"].append("chunks %s" % ", ".join(str(i + 1) for i in targets))


def pad_avi_chunks(path, padding):
    """Each video chunk holds `padding` bytes after its picture's end, as some
    writers leave them."""
    rewrite_avi(path, lambda number, tag, payload: [payload + b"\0" * padding])


def avi_index(path, rng, d):
    """The AVI's index damaged: cut off (an interrupted recording), or an
    entry's place or size changed."""
    data = bytearray(open(path, "rb").read())
    at = data.rfind(b"idx1")
    if at < 0:
        d["done"].append("no index: nothing done")
        return
    entries = struct.unpack_from("<I", data, at + 4)[0] // 16
    if rng.random() < 0.4 or entries < 2:
        del data[at:]
        struct.pack_into("<I", data, 4, len(data) - 8)
        d["done"].append("index cut off")
    else:
        for _ in range(d["places"]):
            entry = at + 8 + 16 * rng.randrange(entries)
            field = rng.choice([4, 8, 12])
            value = struct.unpack_from("<I", data, entry + field)[0] ^ (1 << rng.randrange(24))
            struct.pack_into("<I", data, entry + field, value)
            d["done"].append("entry %d's %s" % ((entry - at - 8) // 16 + 1,
                                                 {4: "flags", 8: "place", 12: "size"}[field]))
    open(path, "wb").write(bytes(data))


def byte_ranges(path, kind, targets, listed, d, header):
    """Drops or stores twice packets of a file that is its packets one after
    the other (with `header` bytes before each, IVF's)."""
    data = open(path, "rb").read()
    cuts = []
    for index in targets:
        p = listed[index]
        start = p["pos"]
        end = p["pos"] + header + p["size"]
        if p["pos"] < 0 or data[start + header:end] != p["data"]:
            continue
        cuts.append((start, end, index))
    out = bytearray()
    at = 0
    for start, end, index in cuts:
        out += data[at:end] if kind == "duplicate" else data[at:start]
        if kind == "duplicate":
            out += data[start:end]
        at = end
        d["done"].append("packet %d" % (index + 1))
    out += data[at:]
    open(path, "wb").write(bytes(out))


def video_pid(data):
    """The transport stream's video PID: the first one whose PES starts with
    a video stream id."""
    for at in range(0, len(data) - 188, 188):
        if data[at] != 0x47 or not data[at + 1] & 0x40:
            continue
        pid = (data[at + 1] & 0x1F) << 8 | data[at + 2]
        payload = at + 4 + (1 + data[at + 4] if data[at + 3] & 0x20 else 0)
        if data[payload:payload + 3] == b"\x00\x00\x01" and 0xE0 <= data[payload + 3] <= 0xEF:
            return pid
    return -1


def transport(clip, path, rng, kind):
    """Transport packets of the video dropped, stored twice, or a bit flipped
    in their header, adaptation field or the PES header they start."""
    d = clip["damage"]
    data = bytearray(open(path, "rb").read())
    pid = video_pid(data)
    size = 192 if clip["ext"] == "m2ts" else 188
    lead = 4 if size == 192 else 0
    ours = [at for at in range(0, len(data) - size + 1, size)
            if ((data[at + lead + 1] & 0x1F) << 8 | data[at + lead + 2]) == pid]
    if not ours:
        d["done"].append("no video packets found: nothing done")
        return
    chosen = sorted(rng.sample(ours[1:] or ours, min(d["places"], len(ours) - 1 or 1)))
    if kind == "ts-retime":
        for at in chosen:
            retime_pes(data, at + lead, rng, d, size)
    elif kind == "ts-flip":
        for at in chosen:
            p = at + lead
            starts = data[p + 1] & 0x40
            limit = 4 + (1 + data[p + 4] if data[p + 3] & 0x20 else 0) + (14 if starts else 0)
            byte = rng.randrange(min(limit, size - lead))
            bit = rng.randrange(8)
            data[p + byte] ^= 0x80 >> bit
            d["done"].append("packet at %d: byte %d bit %d%s" % (at, byte, bit, " (starts a PES)" if starts else ""))
    else:
        out = bytearray()
        last = 0
        for at in chosen:
            out += data[last:at]
            if kind == "ts-duplicate":
                out += data[at:at + size] * 2
            last = at + size
            d["done"].append("packet at %d" % at)
        out += data[last:]
        data = out
    open(path, "wb").write(bytes(data))


def retime_pes(data, p, rng, d, size):
    """Moves the presentation time of the PES that the transport packet at p
    starts (or of the next one that starts a PES) by a few pictures."""
    while p + 188 <= len(data):
        pid = (data[p + 1] & 0x1F) << 8 | data[p + 2]
        payload = p + 4 + (1 + data[p + 4] if data[p + 3] & 0x20 else 0)
        if (data[p + 1] & 0x40 and data[payload:payload + 3] == b"\x00\x00\x01"
                and 0xE0 <= data[payload + 3] <= 0xEF and data[payload + 7] & 0x80):
            at = payload + 9
            pts = ((data[at] >> 1) & 7) << 30 | data[at + 1] << 22 | (data[at + 2] >> 1) << 15 | (
                data[at + 3] << 7) | data[at + 4] >> 1
            shift = rng.choice([-3, -1, 1, 2, 5, 50]) * 3600
            new = (pts + shift) % (1 << 33)
            data[at] = (data[at] & 0xF1) | ((new >> 30) & 7) << 1
            data[at + 1] = (new >> 22) & 0xFF
            data[at + 2] = ((new >> 15) & 0x7F) << 1 | 1
            data[at + 3] = (new >> 7) & 0xFF
            data[at + 4] = (new & 0x7F) << 1 | 1
            d["done"].append("PES of pid %d at byte %d: time moved by %d ticks" % (pid, p, shift))
            return
        p += size


def program_stream(path, rng, kind, d):
    """Packs (each from its pack start code to the next) dropped or stored
    twice."""
    data = open(path, "rb").read()
    packs = [m.start() for m in re.finditer(b"\x00\x00\x01\xba", data)] + [len(data)]
    if len(packs) < 4:
        d["done"].append("no packs: nothing done")
        return
    chosen = sorted(rng.sample(range(1, len(packs) - 1), min(d["places"], len(packs) - 2)))
    out = bytearray()
    last = 0
    for i in chosen:
        at, end = packs[i], packs[i + 1]
        out += data[last:at]
        if kind == "ps-duplicate":
            out += data[at:end] * 2
        last = end
        d["done"].append("pack %d (at byte %d)" % (i + 1, at))
    out += data[last:]
    open(path, "wb").write(bytes(out))
