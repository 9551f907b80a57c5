#!/usr/bin/env python3
"""Builds the local cloud's demo folder (demo.json, audio/, mindmaps/) from the texts in texts/.

Usage: build_demo.py OUTDIR --mindmap-tool PATH

Every transcript start time is measured from the audio actually written, so playback and the
highlighted transcript line stay in step. Ids are UUID v5 of the text slugs, so the output is the
same on every run.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid
from pathlib import Path

HERE = Path(__file__).resolve().parent
TEXTS = HERE / "texts"

SAMPLE_RATE = 16000
# Distinct pitch, speed and variant so the two (or three) people are easy to tell apart.
VOICES = {
    "화자 1": ["-v", "ko", "-s", "165", "-p", "38"],
    "화자 2": ["-v", "ko+f3", "-s", "150", "-p", "68"],
    "화자 3": ["-v", "ko+m3", "-s", "155", "-p", "20"],
}
LEAD_IN_MS = 400
TAIL_MS = 700
PAUSE_SAME_SPEAKER_MS = 450
PAUSE_NEW_SPEAKER_MS = 750
MIN_DURATION_MS = 20_000
MAX_DURATION_MS = 60_000

NAMESPACE = uuid.uuid5(uuid.NAMESPACE_URL, "https://corvanta.local/demo")
NOTE_MODES = {"digest", "meeting", "customer", "tasks"}
NOTE_PERIODS = {"today", "week", "month", "custom"}
SCOPES = {"summary", "transcript_summary", "full"}
AI_STATES = {"active", "none", "processing"}


class TextError(Exception):
    pass


def stable_id(kind, slug):
    return str(uuid.uuid5(NAMESPACE, f"{kind}/{slug}"))


def slug_of(path):
    # "01-weekly-meeting.txt" -> "weekly-meeting"; the number only fixes the order.
    return re.sub(r"^\d+-", "", path.stem)


def split_sections(path):
    """Header "key: value" lines, then "[name]" sections; blank lines are ignored."""
    header, sections, current = {}, {}, None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line:
            continue
        match = re.fullmatch(r"\[(\w+)\]", line)
        if match:
            current = match.group(1)
            if current in sections:
                raise TextError(f"{path.name}:{number}: section [{current}] twice")
            sections[current] = []
        elif current is None:
            key, sep, value = line.partition(":")
            if not sep:
                raise TextError(f"{path.name}:{number}: expected 'key: value'")
            header[key.strip()] = value.strip()
        else:
            sections[current].append((number, line))
    return header, sections


def require(header, key, path):
    if not header.get(key):
        raise TextError(f"{path.name}: header '{key}' is missing")
    return header[key]


def parse_day_time(value, path):
    match = re.fullmatch(r"(\d+)\s+([01]\d|2[0-3]):([0-5]\d)", value)
    if not match:
        raise TextError(f"{path.name}: expected 'DAYS_AGO HH:MM', got '{value}'")
    # Day 0 is avoided: a seed early in the morning would put the time in the future.
    days = int(match.group(1))
    if days < 1:
        raise TextError(f"{path.name}: days ago must be 1 or more")
    return days, f"{match.group(2)}:{match.group(3)}"


def happens_before(first, second):
    """Both are (days ago, "HH:MM"); true when the first is strictly earlier."""
    return (-first[0], first[1]) < (-second[0], second[1])


def parse_mindmap(lines, path):
    center, branches = None, []
    for number, line in lines:
        key, _, value = line.partition(":")
        if key == "center":
            center = value.strip()
        elif key == "branch":
            parts = [part.strip() for part in value.split("|")]
            if not parts[0] or not all(parts[1:]) or len(parts) < 2:
                raise TextError(f"{path.name}:{number}: expected 'branch: title | item | ...'")
            branches.append({"title": parts[0], "items": parts[1:]})
        else:
            raise TextError(f"{path.name}:{number}: expected 'center:' or 'branch:'")
    if not center or not branches:
        raise TextError(f"{path.name}: a mind map needs a centre and at least one branch")
    if len(branches) > 5:
        raise TextError(f"{path.name}: at most 5 branches fit the picture")
    return {"center": center, "branches": branches}


def parse_recording(path):
    header, sections = split_sections(path)
    slug = slug_of(path)
    file_name = require(header, "fileName", path)
    if not file_name.endswith(".wav"):
        raise TextError(f"{path.name}: fileName must end in .wav (the audio is WAV)")
    days, clock = parse_day_time(require(header, "recorded", path), path)
    ai = require(header, "ai", path)
    if ai not in AI_STATES:
        raise TextError(f"{path.name}: ai must be one of {sorted(AI_STATES)}")

    turns = []
    for number, line in sections.get("transcript", []):
        speaker, sep, text = line.partition(":")
        if not sep or speaker.strip() not in VOICES or not text.strip():
            raise TextError(f"{path.name}:{number}: expected '화자 N: text' with N in 1..{len(VOICES)}")
        turns.append((speaker.strip(), text.strip()))
    if not turns:
        raise TextError(f"{path.name}: [transcript] is empty")

    summary, mindmap = [], None
    if ai != "none":
        for number, line in sections.get("summary", []):
            if line.startswith("#"):
                summary.append({"title": line.lstrip("#").strip(), "lines": []})
            elif summary:
                summary[-1]["lines"].append(line)
            else:
                raise TextError(f"{path.name}:{number}: summary text before its '# title'")
        if not summary or not all(block["lines"] for block in summary):
            raise TextError(f"{path.name}: every summary block needs a title and text")
        mindmap = parse_mindmap(sections.get("mindmap", []), path)

    return {
        "slug": slug,
        "id": stable_id("recording", slug),
        "fileName": file_name,
        "days": days,
        "clock": clock,
        "uploadDelayMinutes": int(header.get("uploadDelayMinutes", "3")),
        "ai": ai,
        "turns": turns,
        "summary": [{"title": b["title"], "text": "\n".join(b["lines"])} for b in summary],
        "mindmap": mindmap,
    }


def section_text(sections, name, path):
    lines = [line for _, line in sections.get(name, [])]
    if not lines:
        raise TextError(f"{path.name}: [{name}] is empty")
    return lines


def parse_note(path, recordings_by_slug):
    header, sections = split_sections(path)
    slug = slug_of(path)
    mode, period = require(header, "mode", path), require(header, "period", path)
    if mode not in NOTE_MODES or period not in NOTE_PERIODS:
        raise TextError(f"{path.name}: unknown mode or period")
    days, clock = parse_day_time(require(header, "created", path), path)
    sources = [s.strip() for s in require(header, "sources", path).split(",") if s.strip()]
    for source in sources:
        recording = recordings_by_slug.get(source)
        if recording is None or recording["ai"] != "active":
            raise TextError(f"{path.name}: source '{source}' is not a recording with an active AI result")
        if not happens_before((recording["days"], recording["clock"]), (days, clock)):
            raise TextError(f"{path.name}: made before its source '{source}' was recorded")

    decisions = section_text(sections, "decisions", path)
    note = {
        "title": " ".join(section_text(sections, "title", path)),
        "summary": "\n".join(section_text(sections, "summary", path)),
        "themes": section_text(sections, "themes", path),
        "decisions": "\n".join(f"- {item}" for item in decisions),
    }
    if "mindmap" in sections:
        note["mindmap"] = parse_mindmap(sections["mindmap"], path)
    return {
        "slug": slug,
        "id": stable_id("ai-note", slug),
        "mode": mode,
        "period": period,
        "sourceRecordingIds": [recordings_by_slug[s]["id"] for s in sources],
        "sourceCount": len(sources),
        "createdDaysAgo": days,
        "createdTime": clock,
        "note": note,
        "decisionItems": decisions,
    }


def parse_share_links(path, recordings_by_slug, notes_by_slug):
    links = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.startswith("#"):
            continue
        fields = raw.split("\t")
        if len(fields) != 8:
            raise TextError(f"{path.name}:{number}: expected 8 tab-separated fields")
        slug, source_type, target, scope, status, days, clock, expires = fields
        if source_type == "recording":
            recording = recordings_by_slug.get(target)
            if recording is None:
                raise TextError(f"{path.name}:{number}: no recording '{target}'")
            source_id, title, made = recording["id"], recording["fileName"], (recording["days"], recording["clock"])
        elif source_type == "ai_note":
            note = notes_by_slug.get(target)
            if note is None:
                raise TextError(f"{path.name}:{number}: no AI note '{target}'")
            source_id, title, made = note["id"], note["note"]["title"], (note["createdDaysAgo"], note["createdTime"])
        else:
            raise TextError(f"{path.name}:{number}: sourceType must be recording or ai_note")
        if scope not in SCOPES or status not in {"active", "revoked"}:
            raise TextError(f"{path.name}:{number}: unknown scope or status")
        created_days, created_clock = parse_day_time(f"{days} {clock}", path)
        if not happens_before(made, (created_days, created_clock)):
            raise TextError(f"{path.name}:{number}: link '{slug}' made before its target")
        links.append({
            "id": stable_id("share-link", slug),
            "sourceType": source_type,
            "sourceId": source_id,
            "title": title,
            "shareScope": scope,
            "slug": slug,
            "status": status,
            "createdDaysAgo": created_days,
            "createdTime": created_clock,
            "expiresAfterHours": None if expires == "-" else int(expires),
        })
    return links


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, **kwargs)


def sample_count(path):
    return int(run(["soxi", "-s", str(path)]).stdout.decode().strip())


def samples_to_ms(samples):
    return round(samples * 1000 / SAMPLE_RATE)


def ms_to_samples(ms):
    return ms * SAMPLE_RATE // 1000


def silence(path, ms):
    # The rate goes before "-n": trim counts samples at the input's rate.
    run(["sox", "-D", "-R", "-r", str(SAMPLE_RATE), "-c", "1", "-n", "-b", "16", str(path),
         "trim", "0", f"{ms_to_samples(ms)}s"])


def speak_turn(speaker, text, work, index):
    raw, clean = work / f"turn{index:02d}-raw.wav", work / f"turn{index:02d}.wav"
    run(["espeak-ng", *VOICES[speaker], "-w", str(raw), text])
    # Trims the synthesiser's own silence at both ends so a turn's start time is where speech starts.
    run(["sox", "-D", "-R", str(raw), "-r", str(SAMPLE_RATE), "-b", "16", "-c", "1", str(clean),
         "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
         "gain", "-3", "rate", "-h", str(SAMPLE_RATE), "gain", "-n", "-2"])
    return clean, sample_count(clean)


def build_audio(recording, out_dir):
    """Writes audio/<id>.wav and answers (relative path, size, duration ms, segments)."""
    with tempfile.TemporaryDirectory(prefix="corvanta-demo-") as tmp:
        work = Path(tmp)
        parts, segments = [], []
        position = ms_to_samples(LEAD_IN_MS)
        lead = work / "lead.wav"
        silence(lead, LEAD_IN_MS)
        parts.append(lead)
        previous = None
        for index, (speaker, text) in enumerate(recording["turns"]):
            if previous is not None:
                pause_ms = PAUSE_SAME_SPEAKER_MS if speaker == previous else PAUSE_NEW_SPEAKER_MS
                pause = work / f"pause{index:02d}.wav"
                silence(pause, pause_ms)
                parts.append(pause)
                position += sample_count(pause)
            clean, length = speak_turn(speaker, text, work, index)
            segments.append({"speaker": speaker, "text": text,
                             "startMs": samples_to_ms(position),
                             "endMs": samples_to_ms(position + length)})
            parts.append(clean)
            position += length
            previous = speaker
        tail = work / "tail.wav"
        silence(tail, TAIL_MS)
        parts.append(tail)
        position += sample_count(tail)

        relative = f"audio/{recording['id']}.wav"
        target = out_dir / relative
        run(["sox", "-D", "-R", *map(str, parts), str(target)])

    total = sample_count(target)
    if total != position:
        raise RuntimeError(f"{recording['slug']}: joined audio has {total} samples, expected {position}")
    duration = samples_to_ms(total)
    if not MIN_DURATION_MS <= duration <= MAX_DURATION_MS:
        raise TextError(f"{recording['slug']}: audio lasts {duration} ms, outside 20–60 s; edit its text")
    return relative, target.stat().st_size, duration, segments


def draw_mindmap(tool, mindmap, relative, out_dir):
    run([tool, str(out_dir / relative)], input=json.dumps(mindmap, ensure_ascii=False).encode())


def build_recording(recording, out_dir, tool):
    audio_path, size, duration, segments = build_audio(recording, out_dir)
    ai_result = None
    if recording["ai"] != "none":
        image = f"mindmaps/{recording['id']}.png"
        draw_mindmap(tool, recording["mindmap"], image, out_dir)
        ai_result = {
            "status": recording["ai"],
            "transcriptCount": len(segments),
            "summaryCount": len(recording["summary"]),
            "hasMindmap": True,
            "transcriptSegments": segments,
            "summaryBlocks": recording["summary"],
            "mindmapImagePath": image,
        }
    return {
        "id": recording["id"],
        "fileName": recording["fileName"],
        "status": "active",
        "objectType": "audio",
        "recordedDaysAgo": recording["days"],
        "recordedTime": recording["clock"],
        "uploadDelayMinutes": recording["uploadDelayMinutes"],
        "audioPath": audio_path,
        "audioContentType": "audio/wav",
        "sizeBytes": size,
        "durationMs": duration,
        "aiResult": ai_result,
    }


def newest_first(items):
    # Fewer days ago first; within one day the later clock time first.
    return sorted(items, key=lambda item: (item["createdDaysAgo"], -minutes_of(item["createdTime"])))


def minutes_of(clock):
    hours, minutes = clock.split(":")
    return int(hours) * 60 + int(minutes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir", type=Path)
    parser.add_argument("--mindmap-tool", required=True)
    args = parser.parse_args()

    try:
        recordings = [parse_recording(p) for p in sorted((TEXTS / "recordings").glob("*.txt"))]
        by_slug = {r["slug"]: r for r in recordings}
        notes = [parse_note(p, by_slug) for p in sorted((TEXTS / "notes").glob("*.txt"))]
        links = parse_share_links(TEXTS / "share-links.tsv", by_slug, {n["slug"]: n for n in notes})
    except TextError as error:
        sys.exit(f"build_demo: {error}")

    out_dir = args.outdir
    out_dir.mkdir(parents=True, exist_ok=True)
    # A failed run must not leave an old demo.json pointing at files that are gone.
    (out_dir / "demo.json").unlink(missing_ok=True)
    for name in ("audio", "mindmaps"):
        shutil.rmtree(out_dir / name, ignore_errors=True)
        (out_dir / name).mkdir()

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        futures = [pool.submit(build_recording, r, out_dir, args.mindmap_tool) for r in recordings]
        try:
            built = [future.result() for future in futures]
        except TextError as error:
            sys.exit(f"build_demo: {error}")
        except subprocess.CalledProcessError as error:
            sys.exit(f"build_demo: {' '.join(map(str, error.cmd[:2]))} failed: {error.stderr.decode().strip()}")

    for note in notes:
        del note["slug"]
    demo = {
        "format": 1,
        "recordings": built,
        "aiNotes": newest_first(notes),
        "shareLinks": newest_first(links),
    }
    (out_dir / "demo.json").write_text(json.dumps(demo, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
    print(f"build_demo: {len(built)} recordings, {len(notes)} AI notes, {len(links)} share links in {out_dir}")


if __name__ == "__main__":
    main()
