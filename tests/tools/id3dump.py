#!/usr/bin/python3
"""Prints the ID3 tags of an MP3 file as JSON, read with mutagen and by hand for ID3v1.

{"id3v2": null | {"version": "2.4", "frames": {"TIT2": "text", "COMM": "text", ...},
                  "list": [{"id": "TXXX", "desc": "...", "text": ["a", "b"], "encoding": 3}, ...]},
 "id3v1": null | {"title", "artist", "album", "year", "comment", "track", "genre"}}
"frames" holds the first frame of each ID with its values joined by "/"; "list" every frame
in the file's order with what it holds: "text" (the values, as the file stores them: the
frames of ID3v2.3 are not translated to 2.4), "desc", "lang", "encoding", "url", "owner" and
"data" (UFID), "people" (TIPL, TMCL, IPLS), and for pictures "type", "mime", "size" and
"sha256" of the bytes.
Used by the tests as an independent reader of the tags the converter writes.
"""
import hashlib
import json
import sys

from mutagen.id3 import APIC, ID3, UFID, Frames, ID3NoHeaderError, TextFrame

path = sys.argv[1]
out = {"id3v2": None, "id3v1": None}
# Time-stamp frames read as plain text: mutagen would parse them and show "" for a text that
# is no time stamp ("May 2019"), hiding what the file holds.
known = dict(Frames)
for frame_id in ("TDRC", "TDOR", "TDRL", "TDTG", "TDEN"):
    known[frame_id] = type(frame_id, (TextFrame,), {})


def describe(frame):
    item = {"id": frame.FrameID}
    for attr in ("desc", "lang", "url", "owner"):
        if hasattr(frame, attr):
            item[attr] = getattr(frame, attr)
    if hasattr(frame, "encoding"):
        item["encoding"] = int(frame.encoding)
    if isinstance(frame, APIC):
        item.update(type=int(frame.type), mime=frame.mime, size=len(frame.data),
                    sha256=hashlib.sha256(frame.data).hexdigest())
    elif isinstance(frame, UFID):
        item["data"] = frame.data.decode("latin-1")
    elif hasattr(frame, "people"):
        item["people"] = [list(pair) for pair in frame.people]
    elif hasattr(frame, "text"):
        item["text"] = [str(t) for t in frame.text] if isinstance(frame.text, list) else [frame.text]
    return item


try:
    tag = ID3(path, known_frames=known, load_v1=False, translate=False)
    frames = {}
    for frame in tag.values():
        if hasattr(frame, "text"):
            text = frame.text if isinstance(frame.text, list) else [frame.text]
            frames.setdefault(frame.FrameID, "/".join(str(t) for t in text))
    out["id3v2"] = {"version": "%d.%d" % tag.version[:2], "frames": frames,
                    "list": [describe(frame) for frame in tag.values()]}
except ID3NoHeaderError:
    pass

with open(path, "rb") as f:
    data = f.read()
if len(data) >= 128 and data[-128:-125] == b"TAG":
    v1 = data[-128:]

    def text(a, b):
        return v1[a:b].split(b"\0")[0].decode("latin-1").rstrip(" ")

    has_track = v1[125] == 0 and v1[126] != 0
    out["id3v1"] = {
        "title": text(3, 33),
        "artist": text(33, 63),
        "album": text(63, 93),
        "year": text(93, 97),
        "comment": text(97, 125 if has_track else 127),
        "track": v1[126] if has_track else 0,
        "genre": v1[127],
    }
print(json.dumps(out, ensure_ascii=True))
