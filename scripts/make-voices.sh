#!/usr/bin/env bash
# Speaks the guide's lines into content/voices/<language>/<key>.wav (mono, 8-bit, 11025 Hz) and
# writes content/data/VoiceOvers.json, the sound groups that name them with their lengths. A
# line is every string-table key that contains ".vo." (content/data/strings/<language>.json),
# spoken in each language that has a table, by espeak-ng, so a child who cannot read hears what
# the screen would say. The WAV files and the data asset are committed as content: the build
# never runs this, and a machine that builds the game needs no speech synthesiser.
# Usage: scripts/make-voices.sh [content folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
content="${1:-$here/../content}"
if ! command -v espeak-ng >/dev/null; then
  echo "make-voices: espeak-ng is needed (apt-get install espeak-ng)" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$content" "$work" <<'PY'
import json
import os
import subprocess
import sys
import wave
from array import array

content, work = sys.argv[1], sys.argv[2]
RATE = 11025
# Slower than espeak's default, for young listeners.
WORDS_PER_MINUTE = "140"

tables = os.path.join(content, "data", "strings")
groups = {}
for name in sorted(os.listdir(tables)):
    if not name.endswith(".json"):
        continue
    language = name[:-5]
    with open(os.path.join(tables, name), encoding="utf-8") as table:
        lines = {k: v for k, v in json.load(table).items() if ".vo." in k}
    folder = os.path.join(content, "voices", language)
    os.makedirs(folder, exist_ok=True)
    for key in sorted(lines):
        spoken = os.path.join(work, "spoken.wav")
        subprocess.run(["espeak-ng", "-v", language, "-s", WORDS_PER_MINUTE, "-w", spoken,
                        lines[key]], check=True)
        with wave.open(spoken, "rb") as source:
            if source.getnchannels() != 1 or source.getsampwidth() != 2:
                sys.exit("make-voices: espeak-ng did not write mono 16-bit sound")
            rate = source.getframerate()
            samples = array("h", source.readframes(source.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        # The synthesiser pads each line with silence: keep a twentieth of a second of it.
        loud = [i for i, sample in enumerate(samples) if abs(sample) > 300]
        if loud:
            margin = rate // 20
            samples = samples[max(0, loud[0] - margin):min(len(samples), loud[-1] + margin)]
        # Down to RATE by averaging the source samples that fall into each output sample.
        step = rate / RATE
        # 8-bit samples are unsigned, 128 the middle: small files for a voice that is only speech.
        out = bytearray()
        position = 0.0
        while int(position) < len(samples):
            first = int(position)
            last = max(first + 1, min(len(samples), int(position + step)))
            mean = sum(samples[first:last]) / (last - first)
            out.append(max(0, min(255, int(round(mean / 256.0)) + 128)))
            position += step
        relative = "voices/%s/%s.wav" % (language, key)
        with wave.open(os.path.join(content, relative), "wb") as target:
            target.setnchannels(1)
            target.setsampwidth(1)
            target.setframerate(RATE)
            target.writeframes(bytes(out))
        seconds = round(len(out) / RATE, 2)
        groups.setdefault(key, []).append(
            {"file": relative, "language": language, "seconds": seconds})
        print("%s %s: %.2f s" % (language, key, seconds))

# One group per line, each with a recording per language; the Voice bus has its own level.
text = ['{', '  "mixer": {"VoiceVolume": 0},', '  "buses": {"Voice": "VoiceVolume"},',
        '  "groups": {']
entries = []
for key in sorted(groups):
    variations = ",\n".join("      " + json.dumps(v, ensure_ascii=False) for v in groups[key])
    entries.append('    %s: {"bus": "Voice", "variations": [\n%s]}' % (json.dumps(key), variations))
text.append(",\n".join(entries))
text += ['  }', '}', '']
with open(os.path.join(content, "data", "VoiceOvers.json"), "w", encoding="utf-8") as asset:
    asset.write("\n".join(text))
PY
echo "voices written to $content/voices and $content/data/VoiceOvers.json"
