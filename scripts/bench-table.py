#!/usr/bin/env python3
"""Runs every benchmark program once and rewrites the benchmark table in docs/performance.md.

    scripts/bench-table.py [--build build/release] [--rounds N] [--cpu N] [--dry-run]

The programs are the release build's (`cmake --preset release && cmake --build build/release`);
each one is run once, in turn, and the table between the two marker comments of the page is
written again from their ratio lines (a figure without a row of its own gets one in the program's
words). The rest of the page is left as it is. --cpu pins every
program to one processor with taskset, which steadies the figures on a shared machine; --rounds
is handed to the programs that take turns in rounds (bench/BenchRatio.h). --dry-run prints the
table instead of writing it.

The menu's program runs a second time as a 2-core machine would draw: with LP_NUM_THREADS=2
(llvmpipe's rasteriser threads) and, under --cpu N, pinned to processors N and N+1; its row
gives the frame's own time, which no baseline turns into a ratio.

A row whose program is missing, failed, or printed no such ratio reads "not measured"; the table
is still written, so a run on a machine without a display or a sound device shows what it lacks.
"""

import argparse
import datetime
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PAGE = ROOT / "docs" / "performance.md"
BEGIN = "<!-- benchmark table: written by scripts/bench-table.py, not by hand -->"
END = "<!-- end of benchmark table -->"

# One row per figure: the program (bench/<area>), the ratio line's measured and baseline names,
# the table's words, and what follows the ratio in the Measured cell ("{frame_ms}" and the like
# come from the program's other lines, see EXTRAS).
ROWS = [
    ("engine_core", "BM_FrameIdleComponents", "BM_FramePlayingScene",
     "A frame of a playing scene (1,000 components with an `Update`) with 10,000 components "
     "that do no per-frame work added",
     "the frame of the same playing scene", "≤ 1.05×", ""),
    ("engine_core", "BM_FrameUpdateCallbacks", "BM_PlainVirtualCalls",
     "10,000 `Update` callbacks in a frame",
     "a plain loop of virtual calls over the same objects", "≤ 2×", ""),
    ("engine_core_routine", "RoutinesOncePerFrame", "CallbacksOncePerFrame",
     "10,000 routines each resuming once per frame",
     "a queue of 10,000 `std::function` callbacks", "≤ 3×", ""),
    ("engine_platform", "StoreSave", "RawTransaction",
     "`PreferenceStore::Save` of 100 changed keys",
     "a raw SQLite transaction writing the same rows", "≤ 1.5×", ""),
    ("game_data", "BufferAdd", "LibraryAppend",
     "Adding one event to the binary file buffer",
     "writing the same length-delimited record with the protobuf library", "≤ 1.5×", ""),
    ("game_data", "BufferStartUp", "LibraryParseLoop",
     "Start-up of a binary buffer holding 1000 events",
     "a plain loop of length-delimited parses of the same file", "≤ 1.3×", ""),
    ("game_data", "EncodeEventSeq", "EncodeEventsOneByOne",
     "Encoding an `EventSeq` of 100 events", "encoding the 100 events one by one", "—", ""),
    ("game_framework", "WeightedRandomElement", "PlainCumulativeSum",
     "Weighted `RandomElement` over 16 weights", "a plain cumulative-sum draw", "≤ 1.5×", ""),
    ("engine_render", "BM_FrameOf500Sprites", "BM_Raw500Quads",
     "A frame of 500 tinted sprites drawn off-screen at 1280×720 (GL ES 3 on llvmpipe)",
     "the same 500 quads in one vertex buffer and one draw call of raw GL", "≤ 1.3×",
     " (a frame of 250 sprites and 250 shapes: {render_frame_ms} ms, "
     "{render_over_clear}× a bare clear)"),
    ("engine_render", "BM_FrameOf30Models", "BM_Raw30Models",
     "A frame of 30 tinted models of 2,000 triangles each (60,000 in all, matcap shader, "
     "depth-tested) drawn off-screen at 1280×720",
     "the same vertex and index buffers made once and drawn with 30 draw calls of raw GL through "
     "the same program", "≤ 1.2×", " ({render_models_ms} ms a frame)"),
    ("engine_render", "BM_FrameOf30CulledModels", "BM_FrameOf30Models",
     "The same 30 models with `CullBackFaces` on", "the same frame drawing every face", "—",
     ""),
    ("app", "BM_MenuFrame", "BM_ClearAndPresent",
     "A frame of the menu scene drawn off-screen at 1280×720",
     "a bare GL clear of the same frame buffer",
     "report; the frame well inside 16.7 ms", " ({menu_frame_ms} ms a frame)"),
    ("app-2cores", "BM_MenuFrame", "BM_ClearAndPresent",
     "The same menu frame as a 2-core machine draws it: `LP_NUM_THREADS=2`, two processors",
     "— (the frame's own time)", "report; inside 16.7 ms", ""),
    ("engine_physics3d", "WorldOverlapSphere", "BulletContactTest",
     "`OverlapSphere` among 200 3D colliders",
     "Bullet's own `contactTest` over the same shapes, collecting the objects", "≤ 1.3×", ""),
    ("engine_physics3d", "WorldOverlapSphereAfterAMove", "BulletContactTestAfterAMove",
     "`OverlapSphere` among 200 3D colliders, one of them moved since the last query",
     "the same Bullet query after moving the object and updating its box by hand", "≤ 1.3×",
     ""),
    ("engine_nav", "WorldCalculatePath", "DetourFindPath",
     "`NavMesh::CalculatePath` across a 24 × 24 room with seven walls to wind through",
     "Detour's own nearest-polygon, path and corner calls on a mesh built from the same triangles",
     "≤ 1.2×", ""),
    ("engine_physics3d", "WorldStep/100", "BulletStep/100",
     "A physics step of the 3D world with 100 rigid boxes resting on a floor (kept awake)",
     "Bullet's own step of the same 100 box bodies built directly", "report", ""),
    ("engine_physics3d", "WorldStep/400", "BulletStep/400",
     "The same with 400 rigid boxes", "Bullet's own step of the same 400 box bodies", "report",
     ""),
    ("game_input", "GetInputPixelTenTouches", "PlainTouchLoop",
     "`PlayerInput::GetInputPixel` with ten touches", "a plain loop over the touches", "≤ 2×",
     ""),
    ("game_levels", "LevelFrame/1", "Box2DLevelStep/1",
     "A frame of level 1 headless, all components and physics, no drawing",
     "Box2D stepping a copy of the level's bodies, fixtures and joints", "≤ 1.5×", ""),
    ("game_levels", "LevelFrame/2", "Box2DLevelStep/2",
     "A frame of level 2 headless, all components and physics, no drawing",
     "Box2D stepping a copy of the level's bodies, fixtures and joints", "≤ 1.5×", ""),
    ("game_levels", "LevelFrame/3", "Box2DLevelStep/3",
     "A frame of level 3 headless, all components and physics, no drawing",
     "Box2D stepping a copy of the level's bodies, fixtures and joints", "≤ 1.5×", ""),
    ("game_levels", "LevelFrame/4", "Box2DLevelStep/4",
     "A frame of level 4 headless, all components and physics, no drawing",
     "Box2D stepping a copy of the level's bodies, fixtures and joints", "≤ 1.5×", ""),
    ("game_levels", "LevelFrame/5", "Box2DLevelStep/5",
     "A frame of level 5 headless, all components and physics, no drawing",
     "Box2D stepping a copy of the level's bodies, fixtures and joints", "≤ 1.5×", ""),
    ("game_levels", "LevelTenth/1", "Box2DLevelTenth/1",
     "0.1 s of game time of level 1 played headless (6 frames, 5 physics steps)",
     "Box2D's 5 steps of the same copy", "≥ 300× real time",
     " ({level1_realtime}× real time)"),
    ("game_levels", "LevelTenth/2", "Box2DLevelTenth/2",
     "0.1 s of game time of level 2 played headless (6 frames, 5 physics steps)",
     "Box2D's 5 steps of the same copy", "≥ 300× real time",
     " ({level2_realtime}× real time)"),
    ("game_levels", "LevelTenth/3", "Box2DLevelTenth/3",
     "0.1 s of game time of level 3 played headless (6 frames, 5 physics steps)",
     "Box2D's 5 steps of the same copy", "≥ 300× real time",
     " ({level3_realtime}× real time)"),
    ("game_levels", "LevelTenth/4", "Box2DLevelTenth/4",
     "0.1 s of game time of level 4 played headless (6 frames, 5 physics steps)",
     "Box2D's 5 steps of the same copy", "≥ 300× real time",
     " ({level4_realtime}× real time)"),
    ("game_levels", "LevelTenth/5", "Box2DLevelTenth/5",
     "0.1 s of game time of level 5 played headless (6 frames, 5 physics steps)",
     "Box2D's 5 steps of the same copy", "≥ 300× real time",
     " ({level5_realtime}× real time)"),
    ("game_users", "SaveAllUsers/1", "DirectWrites/1",
     "`UserData::SaveAllUsers` with five profiles, one changed",
     "writing the same five JSON texts and the list to the store", "≤ 1.3×", ""),
    ("game_users", "SaveAllUsers/5", "DirectWrites/5",
     "`UserData::SaveAllUsers` with five profiles, all five changed",
     "writing the same five JSON texts and the list to the store", "≤ 1.3×", ""),
]

# Values some Measured cells quote, found in a program's output: name -> (area, pattern).
EXTRAS = {
    "render_frame_ms": ("engine_render", r"^frame of 500 renderers: ([0-9.]+) ms"),
    "render_over_clear": ("engine_render",
                          r"^ratio BM_FrameOf500Renderers / BM_ClearAndPresent \(.*?\): ([0-9.]+)"),
    "render_models_ms": ("engine_render", r"^frame of 30 models: ([0-9.]+) ms"),
    "menu_frame_ms": ("app", r"^frame of scene '[^']*': ([0-9.]+) ms"),
    "menu_2cores_ms": ("app-2cores", r"^frame of scene '[^']*': ([0-9.]+) ms"),
    "level1_realtime": ("game_levels", r"^LevelTenth/1: ([0-9.]+) s of game time per wall second"),
    "level2_realtime": ("game_levels", r"^LevelTenth/2: ([0-9.]+) s of game time per wall second"),
    "level3_realtime": ("game_levels", r"^LevelTenth/3: ([0-9.]+) s of game time per wall second"),
    "level4_realtime": ("game_levels", r"^LevelTenth/4: ([0-9.]+) s of game time per wall second"),
    "level5_realtime": ("game_levels", r"^LevelTenth/5: ([0-9.]+) s of game time per wall second"),
}

# Runs of a program under other conditions, by the name rows give them: the program's area, the
# environment added, and how many processors from --cpu on it is pinned to.
VARIANTS = {
    "app-2cores": ("app", {"LP_NUM_THREADS": "2"}, 2),
}

# Rows whose Measured cell is an absolute time, the named value in milliseconds, not the ratio.
ABSOLUTE = {"app-2cores": "menu_2cores_ms"}

# Ratios that only appear inside another row's Measured cell.
QUOTED = {("engine_render", "BM_FrameOf500Renderers", "BM_ClearAndPresent")}

# "ratio A / B (what): 1.06" with, from programs that run in rounds,
# " (middle half 1.02-1.09, all 0.95-1.20, 15 rounds)".
RATIO = re.compile(
    r"^ratio (?P<measured>\S+) / (?P<baseline>\S+) \((?P<what>.*?)\): (?P<median>[0-9.]+)"
    r"(?: \(middle half (?P<low>[0-9.]+)-(?P<high>[0-9.]+), all (?P<lowest>[0-9.]+)-"
    r"(?P<highest>[0-9.]+), (?P<rounds>\d+) rounds\))?(?: \(target <= (?P<target>[0-9.]+)\))?")


def run_program(name, build, rounds, cpu):
    area, environment, processors = VARIANTS.get(name, (name, {}, 1))
    program = build / "bench" / area / f"bench_{area}"
    if not program.exists():
        print(f"{name}: {program} is not built", file=sys.stderr)
        return ""
    command = [str(program), "--benchmark_color=false"]
    if rounds is not None and area != "app":
        command.append(f"--bench_rounds={rounds}")
    if cpu is not None:
        pinned = ",".join(str(cpu + k) for k in range(processors))
        command = ["taskset", "-c", pinned] + command
    shown = " ".join(f"{key}={value}" for key, value in environment.items())
    print(f"{name}: running {shown + ' ' if shown else ''}{' '.join(command)}", file=sys.stderr,
          flush=True)
    done = subprocess.run(command, cwd=ROOT, capture_output=True, text=True, check=False,
                          env={**os.environ, **environment})
    if done.returncode != 0:
        print(f"{area}: exited with {done.returncode}\n{done.stderr}", file=sys.stderr)
    return done.stdout


def ratios_of(output):
    found = {}
    for line in output.splitlines():
        match = RATIO.match(line)
        if match:
            found[(match["measured"], match["baseline"])] = match
    return found


def measured_cell(match, extra, values):
    if match is None:
        return "not measured", "—"
    cell = f"{float(match['median']):.2f}×"
    if extra:
        try:
            cell += extra.format(**values)
        except KeyError:
            pass
    if match["rounds"] is None:
        return cell, "— (one block of repetitions each)"
    spread = (f"{float(match['low']):.2f}–{float(match['high']):.2f} "
              f"(all {float(match['lowest']):.2f}–{float(match['highest']):.2f}, "
              f"{match['rounds']} rounds)")
    return cell, spread


def table(outputs, cpu, rounds):
    ratios = {area: ratios_of(text) for area, text in outputs.items()}
    values = {}
    for name, (area, pattern) in EXTRAS.items():
        match = re.search(pattern, outputs.get(area, ""), re.MULTILINE)
        if match:
            decimals = 0 if name.endswith("_realtime") else 1 if "over" in name else 2
            values[name] = f"{float(match[1]):.{decimals}f}"
    lines = [
        "| Benchmark | Baseline | Target | Measured (median ratio) | Spread: middle half of the "
        "rounds |",
        "|---|---|---|---|---|",
    ]
    for area, measured, baseline, what, against, target, extra in ROWS:
        match = ratios[area].pop((measured, baseline), None)
        cell, spread = measured_cell(match, extra, values)
        if area in ABSOLUTE:
            milliseconds = values.get(ABSOLUTE[area])
            cell = f"{milliseconds} ms a frame" if match and milliseconds else "not measured"
            if match:
                cell += f" ({float(match['median']):.1f}× a bare clear)"
        lines.append(f"| {what} | {against} | {target} | {cell} | {spread} |")
    # Figures a program prints that have no row yet still get one, in the program's own words.
    for area, left in ratios.items():
        for (measured, baseline), match in left.items():
            if (area, measured, baseline) in QUOTED:
                continue
            cell, spread = measured_cell(match, "", values)
            target = f"≤ {float(match['target']):g}×" if match["target"] else "—"
            lines.append(f"| `{measured}` ({area}: {match['what']}) | `{baseline}` | {target} | "
                         f"{cell} | {spread} |")
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    pinned = f"pinned to processor {cpu}" if cpu is not None else "not pinned"
    turns = f"{rounds} rounds" if rounds is not None else "each program's own number of rounds"
    lines += [
        "",
        f"Written by `scripts/bench-table.py` from one run of every benchmark, {when}: "
        f"{os.cpu_count()} processors, load average {load:.1f} at the end, {pinned}, {turns}.",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build/release", help="the release build folder")
    parser.add_argument("--rounds", type=int, help="rounds for every program that takes turns")
    parser.add_argument("--cpu", type=int, help="processor to pin every program to")
    parser.add_argument("--dry-run", action="store_true", help="print the table, write nothing")
    arguments = parser.parse_args()
    if arguments.cpu is not None and shutil.which("taskset") is None:
        parser.error("--cpu needs taskset")
    build = (ROOT / arguments.build).resolve()

    # Every program under bench/, the ones with rows first.
    areas = list(dict.fromkeys(row[0] for row in ROWS))
    areas += sorted(folder.name for folder in (ROOT / "bench").iterdir()
                    if (folder / "CMakeLists.txt").exists() and folder.name not in areas)
    outputs = {area: run_program(area, build, arguments.rounds, arguments.cpu) for area in areas}
    written = table(outputs, arguments.cpu, arguments.rounds)
    if arguments.dry_run:
        print(written)
        return 0

    page = PAGE.read_text(encoding="utf-8")
    begin = page.find(BEGIN)
    end = page.find(END)
    if begin < 0 or end < begin:
        print(f"{PAGE}: the table's marker comments are missing", file=sys.stderr)
        return 1
    page = page[:begin + len(BEGIN)] + "\n" + written + "\n" + page[end:]
    PAGE.write_text(page, encoding="utf-8")
    print(written)
    return 0


if __name__ == "__main__":
    sys.exit(main())
