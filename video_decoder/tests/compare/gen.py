"""The seeded generator: a seed names one clip (its encoder, container,
size, rate, length, settings and damage) and the calls the comparison makes
on it. The same seed makes the same clip with the same Debian ffmpeg: the
encoders run on one thread, bit-exact, and every choice comes from the
seed."""
import os
import random
import subprocess

import damage
import kinds

# Encoders in the order seeds take them: the kinds whose count the library
# reads from headers, and whose pictures come out of order, come more often.
CYCLE = ["libx264", "libx265", "mpeg2video", "mpeg4", "libxvid", "libx264", "mjpeg", "libvpx-vp9", "mpeg1video",
         "msmpeg4", "msmpeg4v2", "wmv1", "wmv2", "flv", "h263", "libvpx", "png", "gif", "rawvideo", "bmp",
         "libx264rgb", "libx264", "mpeg2video", "mpeg4", "libx265", "libxvid", "libvpx-vp9", "mjpeg"]

FRAMES = [30, 48, 60, 75, 100, 150, 250, 400]
# Pixels times pictures a clip may hold: about 150 pictures of 1080p.
WORK = 1920 * 1080 * 150
DAMAGED_SHARE = 0.55


def clip_of(seed):
    """What the seed makes, without making it."""
    rng = random.Random(seed)
    encoder = CYCLE[seed % len(CYCLE)]
    codec, containers, settings, most, _ = kinds.KINDS[encoder]
    width, height = kinds.size_for(encoder, rng)
    frames = min(rng.choice(FRAMES), most, max(24, WORK // (width * height)))
    ext, muxer = rng.choice(containers)
    clip = {
        "seed": seed,
        "encoder": encoder,
        "codec": codec,
        "ext": ext,
        "muxer": muxer,
        "width": width,
        "height": height,
        "rate": rng.choice(kinds.RATES if codec not in ("mpeg1video", "mpeg2video") else kinds.MPEG_RATES),
        "frames": frames,
        "interlaced": height in (480, 576, 1080) and rng.random() < 0.3 and encoder in (
            "libx264", "mpeg2video", "mpeg4", "libxvid"),
    }
    args, said = settings(rng, clip)
    clip["args"] = args
    clip["settings"] = said
    clip["damage"] = damage.choose(rng, clip) if rng.random() < DAMAGED_SHARE else None
    clip["plan_seed"] = rng.randrange(1 << 30)
    # Drawn apart, so that the draws above stay what they were: a bit
    # flipped in a parameter set of the decoder configuration record too,
    # where the clip's header damage may reach one.
    sets = random.Random("sets %d" % seed)
    if (clip["damage"] and clip["damage"]["kind"] == "flip-header" and codec in ("h264", "hevc")
            and ext in damage.MKV + damage.MP4 and sets.random() < 0.4):
        clip["damage"]["sets"] = sets.randrange(1 << 30)
    # Ways of storing a clean clip that writers have, drawn apart too.
    variant = random.Random("variant %d" % seed)
    clip["padding"] = 0
    if encoder == "mjpeg" and ext in damage.AVI and not clip["damage"] and variant.random() < 0.8:
        clip["padding"] = variant.choice([1, 2, 3, 16])
    return clip


def name_of(clip):
    return "%d-%s-%dx%d.%s" % (clip["seed"], clip["encoder"], clip["width"], clip["height"], clip["ext"])


def describe(clip):
    text = "seed %d: %s in .%s%s, %dx%d at %s, %d pictures encoded, %s%s" % (
        clip["seed"], clip["encoder"], clip["ext"], " (%s)" % clip["muxer"] if clip["muxer"] else "",
        clip["width"], clip["height"], clip["rate"], clip["frames"], clip["settings"],
        ", interlaced" if clip["interlaced"] else "")
    if clip.get("padding"):
        text += ", %d bytes after each picture in its chunk" % clip["padding"]
    if clip["damage"]:
        text += "; damage: " + damage.describe(clip["damage"])
    return text


def source(clip):
    """ffmpeg's input arguments: its moving test picture with the picture's
    number in 16 stripes (bit k of the number white in the k-th sixteenth
    of the width) across the middle sixth."""
    width, height, rate = clip["width"], clip["height"], clip["rate"]
    band = max(2, height // 6 // 2 * 2)
    top = (height * 5 // 12) // 2 * 2
    stripes = ("color=c=black:s=16x2:r=%s,format=gray,geq=lum='255*mod(floor(N/pow(2\\,X))\\,2)',"
               "scale=%d:%d:flags=neighbor" % (rate, width, band))
    return ["-f", "lavfi", "-i", "testsrc2=s=%dx%d:r=%s" % (width, height, rate), "-f", "lavfi", "-i", stripes,
            "-filter_complex", "[0][1]overlay=0:%d:shortest=1[v]" % top, "-map", "[v]",
            "-frames:v", str(clip["frames"])]


def stripe_band(clip):
    """The rows of the stripes (first, last + 1)."""
    height = clip["height"]
    band = max(2, height // 6 // 2 * 2)
    top = (height * 5 // 12) // 2 * 2
    return top, top + band


def encode_args(clip):
    """The encoder's arguments, bit-exact and on one thread; a tag only where
    the container takes one of a writer's choice (not the MP4 family); raw
    RGB in Matroska stored as Video for Windows stores it."""
    args = list(clip["args"])
    if "-vtag" in args and clip["ext"] in damage.MP4:
        i = args.index("-vtag")
        del args[i:i + 2]
    if clip["encoder"] == "rawvideo" and clip["ext"] in damage.MKV:
        args += ["-allow_raw_vfw", "1"]
    if "-flags" in args:
        i = args.index("-flags") + 1
        args[i] += "+bitexact"
    else:
        args += ["-flags", "+bitexact"]
    return ["-c:v", clip["encoder"], "-threads", "1"] + args


def ffmpeg(args, **kw):
    return subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-v", "error", "-y"] + args, capture_output=True,
                          **kw)


def make(clip, folder):
    """Makes the seed's clip in folder: its path, or raises RuntimeError with
    ffmpeg's complaint when the encoder or the muxer refuses the settings."""
    path = os.path.join(folder, name_of(clip))
    muxer = ["-f", clip["muxer"]] if clip["muxer"] else []
    done = ffmpeg(source(clip) + encode_args(clip) + ["-map_metadata", "-1", "-fflags", "+bitexact"] + muxer
                  + [path], cwd=folder)
    if done.returncode != 0 or not os.path.exists(path):
        if os.path.exists(path):
            os.remove(path)
        raise RuntimeError(done.stderr.decode(errors="replace").strip()[-600:])
    if clip.get("padding"):
        damage.pad_avi_chunks(path, clip["padding"])
    if clip["damage"]:
        damage.apply(clip, path, folder)
    return path
