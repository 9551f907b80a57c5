#!/usr/bin/env python3
"""Checks a folder written by build-demo.sh against the contract in README.md.

Usage: check_demo.py OUTDIR      (exit status 0 when every check passes)

Besides the shape of demo.json it listens to the audio: just before each transcript start there
must be silence and just after it speech, so a start time that drifted from the audio fails.
"""

import array
import json
import math
import re
import sys
import wave
from pathlib import Path

UUID = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
CLOCK = re.compile(r"^([01]\d|2[0-3]):[0-5]\d$")
SILENT_RMS = 60          # of 32767: the generated pauses are digital silence
SPEECH_RMS = 600
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"

problems = []


def fail(where, message):
    problems.append(f"{where}: {message}")


def rms(samples, rate, start_ms, end_ms):
    first = max(0, start_ms * rate // 1000)
    last = min(len(samples), end_ms * rate // 1000)
    if last <= first:
        return 0.0
    return math.sqrt(sum(s * s for s in samples[first:last]) / (last - first))


def read_wav(path):
    with wave.open(str(path), "rb") as audio:
        if audio.getnchannels() != 1 or audio.getsampwidth() != 2:
            raise ValueError("not mono 16-bit PCM")
        samples = array.array("h", audio.readframes(audio.getnframes()))
        if sys.byteorder != "little":
            samples.byteswap()
        return samples, audio.getframerate()


def check_segments(where, segments, samples, rate, duration_ms):
    previous_end = 0
    for index, segment in enumerate(segments):
        at = f"{where} segment {index}"
        if not isinstance(segment.get("speaker"), str) or not re.fullmatch(r"화자 \d", segment["speaker"]):
            fail(at, "speaker is not '화자 N'")
        if not isinstance(segment.get("text"), str) or not segment["text"].strip():
            fail(at, "empty text")
        start, end = segment.get("startMs"), segment.get("endMs")
        if not isinstance(start, int) or not isinstance(end, int) or not previous_end <= start < end <= duration_ms:
            fail(at, f"times {start}..{end} out of order or outside 0..{duration_ms}")
            continue
        if rms(samples, rate, start - 250, start - 10) > SILENT_RMS:
            fail(at, f"sound right before startMs {start}")
        if rms(samples, rate, start, start + 200) < SPEECH_RMS:
            fail(at, f"no speech right after startMs {start}")
        if rms(samples, rate, end + 10, end + 250) > SILENT_RMS:
            fail(at, f"sound right after endMs {end}")
        previous_end = end


def check_recording(out, recording, index):
    where = f"recording {index} ({recording.get('fileName')})"
    if not UUID.match(str(recording.get("id"))):
        fail(where, "id is not a UUID")
    if not str(recording.get("fileName", "")).endswith(".wav"):
        fail(where, "fileName does not end in .wav")
    if not isinstance(recording.get("recordedDaysAgo"), int) or recording["recordedDaysAgo"] < 1:
        fail(where, "recordedDaysAgo must be an integer of 1 or more")
    if not CLOCK.match(str(recording.get("recordedTime"))):
        fail(where, "recordedTime is not HH:MM")
    if recording.get("audioPath") != f"audio/{recording.get('id')}.wav":
        fail(where, "audioPath is not audio/<id>.wav")
    audio = out / str(recording.get("audioPath"))
    if not audio.is_file():
        fail(where, f"missing {audio}")
        return
    if audio.stat().st_size != recording.get("sizeBytes"):
        fail(where, f"sizeBytes {recording.get('sizeBytes')} but the file has {audio.stat().st_size}")
    try:
        samples, rate = read_wav(audio)
    except (wave.Error, ValueError) as error:
        fail(where, f"unreadable audio: {error}")
        return
    duration_ms = round(len(samples) * 1000 / rate)
    if recording.get("durationMs") != duration_ms:
        fail(where, f"durationMs {recording.get('durationMs')} but the audio lasts {duration_ms}")
    if not 20_000 <= duration_ms <= 60_000:
        fail(where, f"audio lasts {duration_ms} ms, outside 20–60 s")

    result = recording.get("aiResult")
    if result is None:
        return
    segments = result.get("transcriptSegments") or []
    blocks = result.get("summaryBlocks") or []
    if not segments or result.get("transcriptCount") != len(segments):
        fail(where, "transcriptCount does not match the segments")
    if not blocks or result.get("summaryCount") != len(blocks):
        fail(where, "summaryCount does not match the blocks")
    if any(not str(b.get("title", "")).strip() or not str(b.get("text", "")).strip() for b in blocks):
        fail(where, "a summary block lacks title or text")
    check_segments(where, segments, samples, rate, duration_ms)
    image = out / str(result.get("mindmapImagePath"))
    if result.get("hasMindmap") is not True or not image.is_file() or image.read_bytes()[:8] != PNG_MAGIC:
        fail(where, f"mind map {image} missing or not a PNG")


def check_notes(notes, recordings):
    with_result = {r["id"] for r in recordings if (r.get("aiResult") or {}).get("status") == "active"}
    modes = set()
    for index, note in enumerate(notes):
        where = f"AI note {index}"
        modes.add(note.get("mode"))
        sources = note.get("sourceRecordingIds") or []
        if not sources or note.get("sourceCount") != len(sources) or not set(sources) <= with_result:
            fail(where, "sources must be recordings with an active AI result, counted in sourceCount")
        content = note.get("note") or {}
        if not content.get("title") or not content.get("summary") or not content.get("themes"):
            fail(where, "note needs title, summary and themes")
        if not isinstance(content.get("decisions"), str):
            fail(where, "decisions must be one text")
        mindmap = content.get("mindmap")
        if mindmap is not None and (not mindmap.get("center") or not mindmap.get("branches")):
            fail(where, "mind map needs a centre and branches")
    if not modes <= {"digest", "meeting", "customer", "tasks"}:
        fail("AI notes", f"unknown modes {modes}")
    if all("mindmap" in (n.get("note") or {}) for n in notes):
        fail("AI notes", "no note without a mind map (the client's own fallback goes untested)")


def check_links(links, recordings, notes):
    targets = {"recording": {r["id"] for r in recordings}, "ai_note": {n["id"] for n in notes}}
    kinds = set()
    for index, link in enumerate(links):
        where = f"share link {index}"
        if link.get("sourceId") not in targets.get(link.get("sourceType"), set()):
            fail(where, "target does not exist")
        if link.get("shareScope") not in {"summary", "transcript_summary", "full"}:
            fail(where, "unknown scope")
        hours = link.get("expiresAfterHours")
        expired = hours is not None and hours < link.get("createdDaysAgo", 0) * 24
        kind = "revoked" if link.get("status") == "revoked" else "no expiry" if hours is None else \
            "expired" if expired else "active"
        kinds.add(kind)
        kinds.add(link.get("sourceType"))
        kinds.add(link.get("shareScope"))
    wanted = {"active", "expired", "revoked", "no expiry", "recording", "ai_note", "summary",
              "transcript_summary", "full"}
    if not wanted <= kinds:
        fail("share links", f"missing cases: {sorted(wanted - kinds)}")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_demo.py OUTDIR")
    out = Path(sys.argv[1])
    demo = json.loads((out / "demo.json").read_text(encoding="utf-8"))
    recordings = demo.get("recordings") or []
    for index, recording in enumerate(recordings):
        check_recording(out, recording, index)
    ids = [item.get("id") for key in ("recordings", "aiNotes", "shareLinks") for item in demo.get(key) or []]
    if len(ids) != len(set(ids)):
        fail("demo.json", "ids are not unique")
    states = [(r.get("aiResult") or {}).get("status") for r in recordings]
    if None not in states or not any(s not in (None, "active") for s in states):
        fail("recordings", "need one without AI result and one whose AI result is not active")
    check_notes(demo.get("aiNotes") or [], recordings)
    check_links(demo.get("shareLinks") or [], recordings, demo.get("aiNotes") or [])
    for problem in problems:
        print(f"check_demo: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"check_demo: {out} is consistent ({len(recordings)} recordings)")


if __name__ == "__main__":
    main()
