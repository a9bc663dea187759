"""The kinds of clip the generator makes: one per encoder of Debian's ffmpeg
whose decoder the video library has, each with the containers it goes into
and the settings that change its pictures' order and syntax. A kind's
settings(rng, clip) returns the encoder's arguments and a short description.

Which encoders and decoders there are is read from the programs themselves
(missing_kinds): ffmpeg's list of codecs and the decoders the library's
FFmpeg is configured with (tools/deps/build-deps.sh)."""
import os
import re
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

# Sizes users' clips have; the small ones are most of a run (they decode
# fast), the large ones are there in every run.
SIZES = [(320, 240)] * 4 + [(176, 144), (352, 288), (640, 360), (640, 480), (720, 576), (720, 480), (854, 480),
                            (960, 540), (1280, 720), (1920, 1080)]
RATES = ["25", "30", "50", "24000/1001", "30000/1001", "60", "15"]
# MPEG-1 and MPEG-2 have a table of rates.
MPEG_RATES = ["25", "30", "50", "24000/1001", "30000/1001", "60"]

# Encoders that need a device this machine has not (graphics cards, video
# hardware): no clip can be made with them.
DEVICE_ENCODER = re.compile(r"_(nvenc|qsv|vaapi|v4l2m2m|omx|cuvid|amf|mf|videotoolbox)$")

# Decoders of the library's FFmpeg that no encoder of Debian's ffmpeg makes.
NO_ENCODER = {"msmpeg4v1", "wmv3", "vc1", "vp6f"}


def pick(rng, weighted):
    """One of the (weight, value) pairs, by weight."""
    total = sum(w for w, _ in weighted)
    at = rng.uniform(0, total)
    for w, value in weighted:
        at -= w
        if at <= 0:
            return value
    return weighted[-1][1]


def keyint(rng, frames):
    return rng.choice([12, 15, 24, 25, 30, 50, 60, 100, 250, frames + 10])


def groups(rng, clip, bframes, quants):
    """The key interval, B pictures and quantiser of the MPEG kinds."""
    g = keyint(rng, clip["frames"])
    bf = pick(rng, bframes)
    return ["-g", str(g), "-bf", str(bf), "-q:v", str(rng.choice(quants))], ["g=%d" % g, "bf=%d" % bf]


def finished(args, said, flags):
    """The arguments with the codec's flags, and their description."""
    if flags:
        args += ["-flags", "".join(flags)]
        said.append("flags=" + "".join(flags))
    return args, " ".join(said)


def x264_settings(rng, clip, rgb=False):
    params = {}
    args = []
    g = keyint(rng, clip["frames"])
    params["keyint"] = g
    params["min-keyint"] = rng.choice([1, min(g, 12), g]) if g > 1 else 1
    params["scenecut"] = rng.choice([0, 40])
    bframes = pick(rng, [(2, 0), (3, 2), (2, 3), (1, 1), (1, 5)])
    params["bframes"] = bframes
    if bframes:
        params["b-pyramid"] = rng.choice(["none", "strict", "normal"])
        params["b-adapt"] = rng.choice([0, 1, 2])
    if rng.random() < 0.3:
        params["open-gop"] = 1
    if rng.random() < 0.2:
        params["intra-refresh"] = 1
    if not rgb and rng.random() < 0.2 and clip["height"] % 32 == 0 or clip.get("interlaced"):
        params[rng.choice(["tff", "bff"])] = 1
    if rng.random() < 0.3:
        params["slices"] = rng.choice([2, 3, 4])
    params["ref"] = rng.choice([1, 2, 3, 4, 6, 8])
    params["weightp"] = rng.choice([0, 1, 2])
    if rng.random() < 0.2:
        params["cabac"] = 0
    preset = rng.choice(["ultrafast", "veryfast", "veryfast", "medium"])
    args += ["-preset", preset]
    args += ["-crf", str(rng.choice([16, 20, 23, 28, 35]))]
    if not rgb:
        args += ["-pix_fmt", pick(rng, [(8, "yuv420p"), (1, "yuv422p"), (1, "yuv444p"), (1, "yuv420p10le")])]
    else:
        args += ["-pix_fmt", rng.choice(["bgr0", "bgr24", "rgb24"])]
    args += ["-x264-params", ":".join("%s=%s" % kv for kv in params.items())]
    return args, "preset=%s %s" % (preset, " ".join("%s=%s" % kv for kv in params.items()))


def x265_settings(rng, clip):
    params = {"log-level": "error", "pools": 1, "frame-threads": 1}
    g = keyint(rng, clip["frames"])
    params["keyint"] = g
    params["min-keyint"] = rng.choice([1, min(g, 12), g])
    params["scenecut"] = rng.choice([0, 40])
    params["bframes"] = pick(rng, [(2, 0), (3, 2), (2, 3), (1, 4)])
    if params["bframes"]:
        params["b-pyramid"] = rng.choice([0, 1])
    params["open-gop"] = rng.choice([0, 1])
    params["ref"] = rng.choice([1, 2, 3, 4])
    if rng.random() < 0.2:
        params["slices"] = rng.choice([2, 3])
    if rng.random() < 0.15:
        params["interlace"] = rng.choice(["tff", "bff"])
    params["crf"] = rng.choice([18, 24, 30])
    preset = rng.choice(["ultrafast", "superfast", "fast"])
    args = ["-preset", preset, "-pix_fmt", pick(rng, [(8, "yuv420p"), (1, "yuv422p"), (1, "yuv420p10le")]),
            "-x265-params", ":".join("%s=%s" % kv for kv in params.items())]
    shown = {k: v for k, v in params.items() if k not in ("log-level", "pools", "frame-threads")}
    return args, "preset=%s %s" % (preset, " ".join("%s=%s" % kv for kv in shown.items()))


def mpegvideo_settings(rng, clip, mpeg2):
    args, said = groups(rng, clip, [(2, 0), (4, 2), (1, 1), (1, 3)], [2, 3, 5, 8, 12])
    flags = []
    if rng.random() < 0.3:
        flags.append("+cgop")
    if rng.random() < 0.5 or flags:
        args += ["-sc_threshold", "1000000000"]
        said.append("no-scenecut")
    if mpeg2:
        if rng.random() < 0.3 or clip.get("interlaced"):
            flags += ["+ildct", "+ilme"]
            args += ["-top", rng.choice(["0", "1"]), "-alternate_scan", rng.choice(["0", "1"])]
        if rng.random() < 0.3:
            args += ["-intra_vlc", "1", "-non_linear_quant", "1", "-qmax", "28"]
            said.append("intra-vlc non-linear-quant")
        if rng.random() < 0.3:
            args += ["-dc", rng.choice(["9", "10"])]
        if rng.random() < 0.2:
            args += ["-pix_fmt", "yuv422p"]
            said.append("422")
    if rng.random() < 0.25:
        matrix = ",".join(str(rng.randint(8, 60)) for _ in range(64))
        args += ["-intra_matrix", matrix, "-inter_matrix", matrix]
        said.append("own-matrices")
    return finished(args, said, flags)


def mpeg4_settings(rng, clip):
    args, said = groups(rng, clip, [(2, 0), (3, 2), (1, 1), (1, 3)], [2, 4, 6, 10])
    flags = []
    for flag, chance in (("+qpel", 0.3), ("+mv4", 0.3), ("+cgop", 0.2), ("+aic", 0.1)):
        if rng.random() < chance:
            flags.append(flag)
    if "+cgop" in flags:
        args += ["-sc_threshold", "1000000000"]
    if rng.random() < 0.25 or clip.get("interlaced"):
        flags += ["+ildct", "+ilme"]
    if rng.random() < 0.2:
        args += ["-mpeg_quant", "1"]
        said.append("mpeg-quant")
    if rng.random() < 0.2 and "+ildct" not in flags:
        # (with interlaced coding the encoder writes what its decoder
        # cannot read)
        args += ["-data_partitioning", "1"]
        said.append("data-partitioning")
    if rng.random() < 0.2:
        args += ["-ps", str(rng.choice([200, 500, 1000]))]
        said.append("video-packets")
    if rng.random() < 0.3:
        tag = rng.choice(["DX50", "XVID", "DIVX", "FMP4"])
        args += ["-vtag", tag]
        said.append("tag=" + tag)
    return finished(args, said, flags)


def xvid_settings(rng, clip):
    args, said = groups(rng, clip, [(1, 0), (3, 1), (2, 2)], [2, 4, 6])
    flags = []
    if rng.random() < 0.4:
        args += ["-gmc", "1"]
        said.append("gmc")
    if rng.random() < 0.3:
        flags.append("+qpel")
    if rng.random() < 0.2 or clip.get("interlaced"):
        flags.append("+ildct")
    if rng.random() < 0.2:
        args += ["-mpeg_quant", "1"]
        said.append("mpeg-quant")
    return finished(args, said, flags)


def simple_settings(rng, clip, mv4=True):
    g = keyint(rng, clip["frames"])
    args = ["-g", str(g), "-q:v", str(rng.choice([2, 4, 8, 14]))]
    said = ["g=%d" % g]
    # (MS-MPEG-4 has no four motion vectors a block: the draw is kept so
    # that the seeds make what they made)
    if mv4 and rng.random() < 0.3 and clip["encoder"] in ("flv", "h263"):
        args += ["-flags", "+mv4"]
        said.append("mv4")
    return args, " ".join(said)


def mjpeg_settings(rng, clip):
    pix = rng.choice(["yuvj420p", "yuvj422p", "yuvj444p"])
    args = ["-q:v", str(rng.choice([2, 5, 10, 20])), "-pix_fmt", pix]
    said = [pix]
    if rng.random() < 0.3:
        args += ["-huffman", "default"]
        said.append("default-huffman")
    return args, " ".join(said)


def png_settings(rng, clip):
    pix = pick(rng, [(4, "rgb24"), (2, "rgba"), (1, "gray"), (1, "pal8"), (1, "rgb48be")])
    pred = rng.choice(["none", "sub", "up", "avg", "paeth", "mixed"])
    return ["-pix_fmt", pix, "-pred", pred, "-compression_level", str(rng.choice([0, 3, 9]))], pix + " pred=" + pred


def gif_settings(rng, clip):
    pix = rng.choice(["rgb8", "bgr8", "pal8"])
    return ["-pix_fmt", pix], pix


# The pixel formats of the raw kinds (BMP pictures in an AVI are read back as
# raw pictures).
RAW_FORMATS = {"rawvideo": ["bgr24", "yuv420p", "uyvy422", "gray", "bgra"],
               "bmp": ["bgr24", "bgra", "rgb565le", "rgb555le", "pal8"]}


def raw_settings(rng, clip, encoder):
    pix = rng.choice(RAW_FORMATS[encoder])
    return ["-pix_fmt", pix], pix


def vp8_settings(rng, clip):
    g = keyint(rng, clip["frames"])
    args = ["-g", str(g), "-deadline", rng.choice(["realtime", "good"]), "-cpu-used", str(rng.choice([4, 8, 16])),
            "-b:v", rng.choice(["300k", "1M", "4M"])]
    said = ["g=%d" % g]
    if rng.random() < 0.4:
        args += ["-auto-alt-ref", "1", "-lag-in-frames", str(rng.choice([8, 16, 25]))]
        said.append("alt-ref")
    if rng.random() < 0.3:
        args += ["-slices", str(rng.choice([2, 4, 8]))]
        said.append("partitions")
    if rng.random() < 0.2:
        args += ["-error-resilient", "1"]
        said.append("error-resilient")
    return args, " ".join(said)


def vp9_settings(rng, clip):
    g = keyint(rng, clip["frames"])
    args = ["-g", str(g), "-deadline", rng.choice(["realtime", "good"]), "-cpu-used", str(rng.choice([4, 8])),
            "-b:v", rng.choice(["300k", "1M", "4M"]), "-row-mt", "0"]
    said = ["g=%d" % g]
    if rng.random() < 0.5:
        args += ["-auto-alt-ref", "1", "-lag-in-frames", str(rng.choice([8, 16, 25]))]
        said.append("alt-ref")
    if rng.random() < 0.3:
        args += ["-tile-columns", str(rng.choice([1, 2]))]
        said.append("tiles")
    if rng.random() < 0.2:
        args += ["-error-resilient", "1"]
        said.append("error-resilient")
    if rng.random() < 0.2:
        args += ["-frame-parallel", "1"]
        said.append("frame-parallel")
    pix = pick(rng, [(6, "yuv420p"), (1, "yuv444p"), (1, "yuv420p10le")])
    args += ["-pix_fmt", pix]
    said.append(pix)
    return args, " ".join(said)


# encoder: (codec as ffmpeg names it, containers (extension, muxer or None),
# settings, the most pictures, the largest size, a size rule)
H263_SIZES = [(128, 96), (176, 144), (352, 288), (704, 576), (1408, 1152)]
KINDS = {
    "libx264": ("h264", [("mp4", None), ("mkv", None), ("ts", None), ("avi", None), ("mov", None), ("flv", None),
                         ("h264", None), ("3gp", None), ("mpg", "vob"), ("m2ts", "mpegts")],
                x264_settings, 400, None),
    "libx264rgb": ("h264", [("mkv", None), ("mp4", None)], lambda rng, clip: x264_settings(rng, clip, True), 150,
                   None),
    "libx265": ("hevc", [("mp4", None), ("mkv", None), ("ts", None), ("hevc", None), ("mov", None)],
                x265_settings, 250, (1280, 720)),
    "mpeg2video": ("mpeg2video", [("mpg", "vob"), ("ts", None), ("m2v", None), ("mkv", None), ("mp4", None),
                                  ("vob", "dvd"), ("mpg", "svcd"), ("avi", None), ("mov", None)],
                   lambda rng, clip: mpegvideo_settings(rng, clip, True), 400, None),
    "mpeg1video": ("mpeg1video", [("mpg", "mpeg"), ("dat", "vcd"), ("m1v", None), ("ts", None), ("mkv", None),
                                  ("avi", None)],
                   lambda rng, clip: mpegvideo_settings(rng, clip, False), 400, None),
    "mpeg4": ("mpeg4", [("avi", None), ("mp4", None), ("mkv", None), ("m4v", "m4v"), ("mov", None), ("divx", "avi"),
                        ("ts", None), ("3gp", None), ("asf", None)], mpeg4_settings, 400, None),
    "libxvid": ("mpeg4", [("avi", None), ("xvid", "avi"), ("mkv", None), ("mp4", None), ("m4v", "m4v")],
                xvid_settings, 400, None),
    "msmpeg4v2": ("msmpeg4v2", [("avi", None), ("asf", None), ("mkv", None)], simple_settings, 300, None),
    "msmpeg4": ("msmpeg4v3", [("avi", None), ("asf", None), ("wmv", "asf"), ("mkv", None), ("div", "avi")],
                simple_settings, 300, None),
    "wmv1": ("wmv1", [("wmv", "asf"), ("asf", None), ("avi", None), ("mkv", None)],
             lambda rng, clip: simple_settings(rng, clip, False), 300, None),
    "wmv2": ("wmv2", [("wmv", "asf"), ("asf", None), ("avi", None), ("mkv", None)],
             lambda rng, clip: simple_settings(rng, clip, False), 300, None),
    "flv": ("flv1", [("flv", None), ("avi", None), ("mkv", None)], simple_settings, 300, None),
    "h263": ("h263", [("3gp", None), ("mov", None), ("avi", None), ("mkv", None), ("3g2", None)], simple_settings, 300,
             None),
    "mjpeg": ("mjpeg", [("avi", None), ("mov", None), ("mkv", None), ("mjpeg", "mjpeg"), ("mp4", None)],
              mjpeg_settings, 200, None),
    "libvpx": ("vp8", [("webm", None), ("mkv", None), ("ivf", None)], vp8_settings, 300, None),
    "libvpx-vp9": ("vp9", [("webm", None), ("mkv", None), ("ivf", None), ("mp4", None)], vp9_settings, 200,
                   (1280, 720)),
    "png": ("png", [("mkv", None), ("avi", None), ("mov", None), ("png", "image2pipe")], png_settings, 60, (1280, 720)),
    "gif": ("gif", [("gif", None)], gif_settings, 60, (640, 480)),
    "rawvideo": ("rawvideo", [("avi", None), ("mkv", None), ("mov", None)],
                 lambda rng, clip: raw_settings(rng, clip, "rawvideo"), 40,
                 (1280, 720)),
    "bmp": ("bmp", [("avi", None)],
            lambda rng, clip: raw_settings(rng, clip, "bmp"), 40,
            (1280, 720)),
}
ENCODERS = sorted(KINDS)


def size_for(encoder, rng):
    """A size the encoder takes: H.263's own sizes; within the kind's
    largest; even sides (4:2:0 pictures), multiples of 16 where the codec
    needs whole blocks."""
    if encoder == "h263":
        return rng.choice(H263_SIZES[:4])
    largest = KINDS[encoder][4]
    while True:
        width, height = rng.choice(SIZES)
        if largest is None or (width <= largest[0] and height <= largest[1]):
            return width, height


def codec_lines():
    """ffmpeg's codecs: name -> (decoders, encoders)."""
    out = subprocess.run(["ffmpeg", "-hide_banner", "-codecs"], capture_output=True, text=True, check=True).stdout
    codecs = {}
    for line in out.splitlines():
        m = re.match(r"^ ([D.])([E.])([VAST.])\S* (\S+)\s+(.*)$", line)
        if not m or m.group(3) != "V":
            continue
        name, rest = m.group(4), m.group(5)
        dec = re.search(r"\(decoders: ([^)]*)\)", rest)
        enc = re.search(r"\(encoders: ([^)]*)\)", rest)
        decoders = dec.group(1).split() if dec else ([name] if m.group(1) == "D" else [])
        encoders = enc.group(1).split() if enc else ([name] if m.group(2) == "E" else [])
        codecs[name] = (decoders, encoders)
    return codecs


def library_decoders():
    """The decoders the library's FFmpeg is configured with."""
    text = open(os.path.join(ROOT, "tools", "deps", "build-deps.sh")).read()
    return set(re.search(r"--enable-decoder=([\w,]+)", text).group(1).split(","))


def missing_kinds():
    """What the kinds' table lacks: each encoder of Debian's ffmpeg whose
    codec the library decodes that has no kind, each decoder of the library
    with neither an encoder nor a reason, and each kind whose encoder ffmpeg
    no longer has."""
    decoders = library_decoders()
    codecs = codec_lines()
    missing = []
    covered = set()
    for name, (decs, encs) in codecs.items():
        configure_names = {name} | set(decs) | ({"msmpeg4v3"} if name == "msmpeg4v3" else set()) | (
            {"flv"} if name == "flv1" else set())
        ours = configure_names & decoders
        if not ours:
            continue
        covered |= ours
        usable = [e for e in encs if not DEVICE_ENCODER.search(e)]
        for encoder in usable:
            if encoder not in KINDS:
                missing.append("encoder %s (%s) has no kind" % (encoder, name))
        if not usable and not ours <= NO_ENCODER:
            missing.append("decoder %s has no encoder and no reason" % " ".join(sorted(ours)))
    for decoder in decoders - covered:
        missing.append("decoder %s is not one of ffmpeg's codecs" % decoder)
    all_encoders = {e for _, encs in codecs.values() for e in encs}
    for encoder in KINDS:
        if encoder not in all_encoders:
            missing.append("kind %s: ffmpeg has no such encoder" % encoder)
    return missing


# The demuxer of the library's FFmpeg that opens each container the kinds
# write (by the file's extension and what the muxer writes).
DEMUXER_OF = {"mp4": "mov", "mov": "mov", "3gp": "mov", "3g2": "mov", "avi": "avi", "divx": "avi", "xvid": "avi",
              "div": "avi", "mkv": "matroska", "webm": "matroska", "flv": "flv", "ts": "mpegts", "m2ts": "mpegts",
              "mpg": "mpegps", "vob": "mpegps", "dat": "mpegps", "m1v": "mpegvideo", "m2v": "mpegvideo",
              "asf": "asf", "wmv": "asf", "gif": "gif", "h264": "h264", "hevc": "hevc", "m4v": "m4v",
              "mjpeg": "image_jpeg_pipe", "png": "image_png_pipe", "ivf": "ivf"}
# Demuxers of the library that read no file of their own: FFmpeg's JPEG
# pipe reads every raw MJPEG stream first (its probe scores higher).
READS_NONE_FIRST = {"mjpeg"}


def library_demuxers():
    text = open(os.path.join(ROOT, "tools", "deps", "build-deps.sh")).read()
    return set(re.search(r"--enable-demuxer=([\w,]+)", text).group(1).split(","))


def missing_containers():
    """The demuxers of the library that no kind's container is read by."""
    written = {DEMUXER_OF[ext] for _, containers, *_ in KINDS.values() for ext, _ in containers}
    return sorted(library_demuxers() - written - READS_NONE_FIRST)
