#!/usr/bin/env python3
"""Makes the clip of the frame engine's tests of a video at rest and playing,
with the video library's clip script (video_decoder/tests/clips/make-clips.py)
and Debian's ffmpeg command-line encoder: 1920 x 1080 H.264 in Matroska, 60
pictures at 25 a second and a single key picture (keys 250 pictures apart, as
a camera's long groups have them), two B-frames between references, picture
i with its middle block in clipgen::FrameColour(i). Beside it the middle
pixel (r,g,b) of each picture Debian's ffmpeg decodes from it, one a line,
in its order. Run from anywhere: python3 make-engine-clips.py
"""
import importlib.machinery
import os
import sys
import tempfile
import types

HERE = os.path.dirname(os.path.abspath(__file__))
CLIP_SCRIPT = os.path.join(HERE, "..", "..", "..", "..", "video_decoder", "tests", "clips", "make-clips.py")

NAME = "h264-1080p-far-keys.mkv"
WIDTH, HEIGHT, PICTURES = 1920, 1080, 60
X264_FAR_KEYS = ["-c:v", "libx264", "-qp", "16", "-bf", "2",
                 "-x264-params", "b-adapt=0:scenecut=0:keyint=250:min-keyint=250"]


def main():
    loader = importlib.machinery.SourceFileLoader("make_clips", CLIP_SCRIPT)
    clips = types.ModuleType(loader.name)
    clips.__file__ = CLIP_SCRIPT
    loader.exec_module(clips)
    # Its encoder and reader work in the folder the script names.
    clips.HERE = HERE
    with tempfile.TemporaryDirectory() as folder:
        raw = os.path.join(folder, "pictures.rgb")
        with open(raw, "wb") as f:
            f.write(clips.raw_pictures(WIDTH, HEIGHT, PICTURES))
        clips.encode(raw, NAME, X264_FAR_KEYS, WIDTH, HEIGHT)
    with open(os.path.join(HERE, NAME[:-len(".mkv")] + ".txt"), "w") as f:
        for middle in clips.middles(NAME):
            f.write("%d,%d,%d\n" % middle)
    return 0


if __name__ == "__main__":
    sys.exit(main())
