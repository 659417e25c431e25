#!/usr/bin/env python3
"""Checks the desktop program's catalogues against its code.

check_translations.py LUPDATE SOURCE_DIR TS...

For each catalogue, lupdate reads the code into a copy (as the update_translations target
does), and the copy must hold no message without a finished translation: a text new in the
code, one the catalogue marks unfinished, or one lupdate would drop as gone from the code.
Each translation must also keep its source's placeholders (%1, %2, ...) and, where the source
has an accelerator (&X), have exactly one. Every problem is named; the exit status is 1 when
there is one.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# The folders with the desktop program's texts (the command line's stay English).
FOLDERS = ["app", "batch", "filelist", "foldertree", "platform", "reportctrl", "widgets"]


def messages(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def placeholders(text):
    return sorted(re.findall(r"%\d+", text or ""))


def accelerators(text):
    return len(re.findall(r"&[^&\s]", (text or "").replace("&&", "")))


def check(lupdate, source_dir, ts):
    problems = []
    for name, message in messages(ts):
        kind = message.find("translation").get("type")
        if kind in ("obsolete", "vanished"):
            problems.append(f"{name}: no longer in the code: {message.findtext('source')!r}")
    with tempfile.TemporaryDirectory() as work:
        copy = f"{work}/{ts.rsplit('/', 1)[-1]}"
        shutil.copyfile(ts, copy)
        folders = [f"{source_dir}/{folder}" for folder in FOLDERS]
        run = subprocess.run([lupdate, *folders, "-extensions", "cpp,h", "-locations", "none", "-ts", copy],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return [f"lupdate failed: {run.stdout}{run.stderr}"]
        for name, message in messages(copy):
            source = message.findtext("source")
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("obsolete", "vanished"):
                continue  # reported above from the catalogue itself
            if kind == "unfinished" or not translation.text:
                problems.append(f"{name}: not translated: {source!r}")
                continue
            if placeholders(source) != placeholders(translation.text):
                problems.append(f"{name}: placeholders differ: {source!r} -> {translation.text!r}")
            if accelerators(source) and accelerators(translation.text) != 1:
                problems.append(f"{name}: needs one accelerator: {source!r} -> {translation.text!r}")
    return problems


def main():
    lupdate, source_dir, *catalogues = sys.argv[1:]
    failed = False
    for ts in catalogues:
        problems = check(lupdate, source_dir, ts)
        for problem in problems:
            print(f"{ts}: {problem}")
        failed = failed or bool(problems)
    if failed:
        print("Bring the catalogue up to date with: cmake --build --preset default --target update_translations,"
              " then translate with linguist", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
