"""A clip's video packets as ffmpeg reads them (place in the file, size,
time stamps, key flag, bytes), and the headers and tables inside them by
codec: what the damage flips bits in."""
import json
import re
import subprocess

# The kinds of header each codec's units carry, by the unit's type.
H264_UNITS = {1: "slice header", 5: "IDR slice header", 6: "SEI", 7: "sequence parameter set",
              8: "picture parameter set", 9: "access unit delimiter"}
HEVC_UNITS = {32: "video parameter set", 33: "sequence parameter set", 34: "picture parameter set",
              35: "access unit delimiter", 39: "SEI", 40: "SEI"}
MPEG12_CODES = {0x00: "picture header", 0xB3: "sequence header", 0xB5: "extension", 0xB8: "group header",
                0xB2: "user data"}
MPEG4_CODES = {0xB0: "visual object sequence", 0xB5: "visual object", 0xB6: "picture header (VOP)",
               0xB2: "user data", 0xB3: "group header"}
JPEG_MARKERS = {0xDB: "quantisation table", 0xC4: "Huffman table", 0xC0: "frame header", 0xC1: "frame header",
                0xC2: "frame header", 0xDA: "scan header", 0xDD: "restart interval", 0xE0: "APP0", 0xD8: "SOI"}
# The headers of the codecs whose pictures start with one: how many bytes.
PICTURE_HEADER_BYTES = {"msmpeg4v2": 8, "msmpeg4v3": 8, "wmv1": 8, "wmv2": 8, "flv1": 8, "h263": 8, "vp8": 10,
                        "vp9": 12, "gif": 12, "bmp": 54, "rawvideo": 0}


def packets(path):
    """The clip's video packets: dicts of pos, size, pts, dts, key, data."""
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "packet=pos,size,pts,dts,flags", "-of", "json", path], capture_output=True, text=True)
    try:
        listed = json.loads(out.stdout).get("packets", [])
    except ValueError:
        return []
    raw = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map", "0:v:0", "-c", "copy",
                          "-copyinkf", "-f", "rawvideo", "-"], capture_output=True).stdout
    found = []
    at = 0
    for p in listed:
        size = int(p.get("size", 0))
        found.append({"pos": int(p.get("pos", -1) or -1), "size": size, "key": "K" in p.get("flags", ""),
                      "pts": p.get("pts"), "dts": p.get("dts"), "data": raw[at:at + size]})
        at += size
    if at != len(raw):
        # ffmpeg's copy did not give the packets ffprobe lists: no bytes.
        for p in found:
            p["data"] = b""
    return found


def extradata(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_streams", "-show_data",
                          "-show_entries", "stream=extradata", "-of", "json", path], capture_output=True, text=True)
    try:
        text = json.loads(out.stdout)["streams"][0].get("extradata", "")
    except (ValueError, KeyError, IndexError):
        return b""
    hexes = "".join(re.findall(r"^[0-9a-f]{8}: ((?:[0-9a-f]{2,4} ?)+)", text, re.M))
    return bytes.fromhex(hexes.replace(" ", ""))


def start_codes(data):
    """(offset of the code's byte after 00 00 01, that byte) of each start code."""
    return [(m.start() + 3, data[m.start() + 3]) for m in re.finditer(b"\x00\x00\x01", data)
            if m.start() + 3 < len(data)]


def nal_units(data, length_size):
    """(offset, length) of each NAL unit: length-prefixed, or after start
    codes (length_size 0)."""
    units = []
    if length_size:
        at = 0
        while at + length_size <= len(data):
            n = int.from_bytes(data[at:at + length_size], "big")
            at += length_size
            if n <= 0 or at + n > len(data):
                break
            units.append((at, n))
            at += n
        return units
    codes = [m.end() for m in re.finditer(b"\x00\x00\x01", data)]
    for i, start in enumerate(codes):
        end = codes[i + 1] - 3 if i + 1 < len(codes) else len(data)
        units.append((start, max(0, end - start)))
    return units


def length_size(codec, extra):
    """The NAL units' length prefix of an H.264 or HEVC stream stored with
    lengths (its extradata the decoder configuration), else 0."""
    if codec == "h264" and len(extra) > 4 and extra[0] == 1:
        return (extra[4] & 3) + 1
    if codec == "hevc" and len(extra) > 21 and extra[0] == 1:
        return (extra[21] & 3) + 1
    return 0


def headers(codec, data, size_of_length):
    """(offset, length, what) of each header or table in a packet's (or the
    extradata's) bytes: where a flipped bit changes what the decoder makes
    of a picture, or of all of them."""
    spans = []
    if codec in ("h264", "hevc"):
        for at, n in nal_units(data, size_of_length):
            if n < 2:
                continue
            if codec == "h264":
                kind = data[at] & 0x1F
                what = H264_UNITS.get(kind)
            else:
                kind = (data[at] >> 1) & 0x3F
                what = HEVC_UNITS.get(kind) or ("slice header" if kind < 32 else None)
                if kind in (16, 17, 18, 19, 20, 21):
                    what = "key slice header"
            if what:
                spans.append((at, min(n, 6 if "slice" in what else 64), what))
    elif codec in ("mpeg1video", "mpeg2video", "mpeg4"):
        names = MPEG4_CODES if codec == "mpeg4" else MPEG12_CODES
        codes = start_codes(data)
        for i, (at, code) in enumerate(codes):
            end = codes[i + 1][0] - 3 if i + 1 < len(codes) else len(data)
            what = names.get(code)
            if codec == "mpeg4" and 0x20 <= code <= 0x2F:
                what = "video object layer"
            elif codec != "mpeg4" and 0x01 <= code <= 0xAF:
                what = "slice header"
            if what:
                limit = 140 if what in ("sequence header", "extension", "video object layer") else 8
                spans.append((at, max(1, min(end - at, limit)), what))
    elif codec == "mjpeg":
        at = 0
        while at + 4 <= len(data):
            if data[at] == 0xFF and data[at + 1] in JPEG_MARKERS:
                marker = data[at + 1]
                n = 0 if marker == 0xD8 else int.from_bytes(data[at + 2:at + 4], "big")
                spans.append((at + 1, max(1, min(n + 1, 600)), JPEG_MARKERS[marker]))
                if marker == 0xDA:
                    break
                at += 2 + n
            else:
                at += 1
    elif codec == "png":
        at = 8
        while at + 8 <= len(data):
            n = int.from_bytes(data[at:at + 4], "big")
            kind = data[at + 4:at + 8]
            if kind in (b"IHDR", b"PLTE", b"IDAT", b"IEND", b"tRNS"):
                spans.append((at, min(12 + n, 32), "PNG %s chunk" % kind.decode()))
            at += 12 + n
    else:
        n = PICTURE_HEADER_BYTES.get(codec, 8)
        if n and data:
            spans.append((0, min(n, len(data)), "picture header"))
        if codec == "vp9" and data and (data[-1] & 0xE0) == 0xC0:
            index = 2 + (1 + (data[-1] & 7)) * (1 + ((data[-1] >> 3) & 3))
            if index <= len(data) and data[-index] == data[-1]:
                spans.append((len(data) - index, index, "superframe index"))
    return spans


def configuration_sets(codec, extra):
    """(offset, length, what) of each parameter set in an H.264 or HEVC
    decoder configuration record (the extradata of MP4 and Matroska)."""
    spans = []
    try:
        if codec == "h264" and len(extra) > 6 and extra[0] == 1:
            at = 5
            for what, count in (("sequence parameter set", extra[5] & 0x1F), ("picture parameter set", None)):
                if count is None:
                    count = extra[at]
                    at += 1
                else:
                    at = 6
                for _ in range(count):
                    n = int.from_bytes(extra[at:at + 2], "big")
                    spans.append((at + 2, min(n, 64), what + " (in the configuration record)"))
                    at += 2 + n
        elif codec == "hevc" and len(extra) > 23 and extra[0] == 1:
            at = 23
            for _ in range(extra[22]):
                kind = extra[at] & 0x3F
                count = int.from_bytes(extra[at + 1:at + 3], "big")
                at += 3
                for _ in range(count):
                    n = int.from_bytes(extra[at:at + 2], "big")
                    what = HEVC_UNITS.get(kind, "unit %d" % kind)
                    spans.append((at + 2, min(n, 64), what + " (in the configuration record)"))
                    at += 2 + n
    except IndexError:
        pass
    return [sp for sp in spans if sp[0] + sp[1] <= len(extra)]
