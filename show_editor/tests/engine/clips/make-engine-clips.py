#!/usr/bin/env python3
"""Makes the clips of the frame engine's tests of a video at rest and playing,
with the video library's clip script (video_decoder/tests/clips/make-clips.py)
and Debian's ffmpeg command-line encoder: H.264 in Matroska at 25 pictures a
second, two B-frames between references, picture i with its middle block in
clipgen::FrameColour(i). One is 1920 x 1080 with 60 pictures and a single key
picture (keys 250 pictures apart, as a camera's long groups have them), the
other 640 x 360 with 150 pictures and a key every 25 (one a second) up to
picture 100 and none after it (a last part of two seconds). Beside each the
middle pixel (r,g,b) of each picture Debian's ffmpeg decodes from it, one a
line, in its order. Run from anywhere: python3 make-engine-clips.py
"""
import importlib.machinery
import os
import subprocess
import sys
import tempfile
import types

HERE = os.path.dirname(os.path.abspath(__file__))
CLIP_SCRIPT = os.path.join(HERE, "..", "..", "..", "..", "video_decoder", "tests", "clips", "make-clips.py")

def x264(keys):
    return ["-c:v", "libx264", "-qp", "16", "-bf", "2",
            "-x264-params", "b-adapt=0:scenecut=0:keyint=250:min-keyint=250"] + keys


# name: (width, height, pictures, keys forced besides the first)
CLIPS = {
    "h264-1080p-far-keys.mkv": (1920, 1080, 60, []),
    "h264-360p-keys-25-apart.mkv": (640, 360, 150, ["-force_key_frames", "expr:lte(n,100)*not(mod(n,25))"]),
}


def middles(name, width, height):
    """The middle pixel of each picture Debian's ffmpeg decodes from the clip,
    in its order (-vsync passthrough)."""
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", os.path.join(HERE, name), "-vsync", "passthrough",
                          "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], check=True, capture_output=True).stdout
    size = width * height * 3
    middle = ((height // 2) * width + width // 2) * 3
    return [tuple(raw[i + middle:i + middle + 3]) for i in range(0, len(raw) - size + 1, size)]


def main():
    loader = importlib.machinery.SourceFileLoader("make_clips", CLIP_SCRIPT)
    clips = types.ModuleType(loader.name)
    clips.__file__ = CLIP_SCRIPT
    loader.exec_module(clips)
    # Its encoder and reader work in the folder the script names.
    clips.HERE = HERE
    for name, (width, height, pictures, keys) in CLIPS.items():
        with tempfile.TemporaryDirectory() as folder:
            raw = os.path.join(folder, "pictures.rgb")
            with open(raw, "wb") as f:
                f.write(clips.raw_pictures(width, height, pictures))
            clips.encode(raw, name, x264(keys), width, height)
        with open(os.path.join(HERE, name[:-len(".mkv")] + ".txt"), "w") as f:
            for middle in middles(name, width, height):
                f.write("%d,%d,%d\n" % middle)
    return 0


if __name__ == "__main__":
    sys.exit(main())
