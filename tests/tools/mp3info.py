#!/usr/bin/python3
"""Prints what mutagen reads from an MP3 file as one line of key=value pairs.

Used by the tests as an independent reader of the files the converter writes.
Keys: ok, sample_rate, channels, bitrate, cbr (1 when an Info/Xing header marks the file as
constant bit rate), length (seconds), mode (MPEG channel mode 0..3), encoder, id3v2, id3v1,
bitrate_mode (CBR, VBR, ABR or UNKNOWN), vbr_header (Xing, Info or none: the header in the first
frame), and from the LAME tag in that header lame_quality and lame_vbr_quality (0..9, -1 when
there is none).
"""
import io
import sys

try:
    from mutagen.mp3 import MP3, BitrateMode
    from mutagen.mp3._util import XingHeader
except ImportError:
    print("ok=0 error=mutagen-missing")
    sys.exit(0)

path = sys.argv[1]
try:
    f = MP3(path)
except Exception as e:  # any reading error is a verdict, not a crash
    print("ok=0 error=" + type(e).__name__)
    sys.exit(0)

i = f.info
with open(path, "rb") as raw:
    data = raw.read()
# The Xing or Info header sits in the first frame after the ID3v2 tag.
start = 0
if data[:3] == b"ID3" and len(data) >= 10:
    start = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
window = data[start:start + 64]
vbr_header, lame_quality, lame_vbr_quality = "none", -1, -1
for name in (b"Xing", b"Info"):
    at = window.find(name)
    if at >= 0:
        vbr_header = name.decode()
        try:
            xing = XingHeader(io.BytesIO(data[start + at:]))
            if xing.lame_header is not None:
                lame_quality = xing.lame_header.quality
                lame_vbr_quality = xing.lame_header.vbr_quality
        except Exception:
            pass
        break
fields = {
    "ok": 1,
    "sample_rate": i.sample_rate,
    "channels": i.channels,
    "bitrate": i.bitrate,
    "cbr": int(i.bitrate_mode == BitrateMode.CBR),
    "length": "%.6f" % i.length,
    "mode": i.mode,
    "encoder": (i.encoder_info or "none").replace(" ", "_"),
    "id3v2": int(data[:3] == b"ID3"),
    "id3v1": int(len(data) >= 128 and data[-128:-125] == b"TAG"),
    "bitrate_mode": str(i.bitrate_mode).split(".")[-1],
    "vbr_header": vbr_header,
    "lame_quality": lame_quality,
    "lame_vbr_quality": lame_vbr_quality,
}
print(" ".join("%s=%s" % kv for kv in fields.items()))
