#!/usr/bin/env bash
# Synthesises the game's small sound effects into content/sounds/ (mono, 16-bit, 22050 Hz, under
# half a second each). The generator is a tiny C++ program built on the fly, so no sound package
# is needed; the output is the same on every machine, and the WAV files are committed as content.
# Usage: scripts/make-sounds.sh [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../content/sounds}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/make_sounds.cpp" <<'CPP'
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

void Put32(std::FILE* file, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFFU), file);
    }
}

void Put16(std::FILE* file, std::uint16_t value) {
    std::fputc(value & 0xFF, file);
    std::fputc((value >> 8) & 0xFF, file);
}

// Writes `seconds` of the signal (values in [-1, 1]) as a PCM WAV file.
bool Write(const std::string& path, double seconds, const std::function<double(double)>& signal) {
    const int count = static_cast<int>(seconds * RATE);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const auto bytes = static_cast<std::uint32_t>(count * 2);
    std::fputs("RIFF", file);
    Put32(file, 36 + bytes);
    std::fputs("WAVEfmt ", file);
    Put32(file, 16);
    Put16(file, 1);  // PCM
    Put16(file, 1);  // mono
    Put32(file, RATE);
    Put32(file, RATE * 2);
    Put16(file, 2);
    Put16(file, 16);
    std::fputs("data", file);
    Put32(file, bytes);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // A short fade at both ends keeps every sound free of clicks.
        const double edge = std::fmin(1.0, std::fmin(t, seconds - t) / 0.004);
        const double value = std::fmax(-1.0, std::fmin(1.0, signal(t) * edge));
        Put16(file, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 30000.0)));
    }
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string out = argv[1];
    std::uint32_t seed = 12345U;
    const auto noise = [&seed] {
        seed = seed * 1664525U + 1013904223U;
        return static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    };
    bool ok = true;
    ok &= Write(out + "/click.wav", 0.04, [](double t) {
        return std::sin(2 * PI * 1800 * t) * std::exp(-t * 120);
    });
    ok &= Write(out + "/pop.wav", 0.12, [](double t) {
        const double f = 900 - 5000 * t;  // a falling blip
        return std::sin(2 * PI * f * t) * std::exp(-t * 30);
    });
    ok &= Write(out + "/boing.wav", 0.35, [](double t) {
        const double f = 220 + 80 * std::sin(2 * PI * 9 * t);
        return 0.8 * std::sin(2 * PI * f * t) * std::exp(-t * 6);
    });
    ok &= Write(out + "/chime.wav", 0.45, [](double t) {
        return (0.5 * std::sin(2 * PI * 1320 * t) + 0.3 * std::sin(2 * PI * 1980 * t)) *
               std::exp(-t * 7);
    });
    ok &= Write(out + "/tune.wav", 0.48, [](double t) {
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};  // C E G C
        const int step = std::min(3, static_cast<int>(t / 0.12));
        const double local = t - step * 0.12;
        return 0.6 * std::sin(2 * PI * notes[step] * t) * std::exp(-local * 12);
    });
    ok &= Write(out + "/whoosh.wav", 0.3, [&noise](double t) {
        return 0.5 * noise() * std::sin(PI * t / 0.3);
    });
    // The elevator's motor: a low buzz that swells in the middle; it is played again and again
    // while the cabin moves, so each copy starts and ends softly.
    ok &= Write(out + "/hum.wav", 0.49, [](double t) {
        const double buzz = 0.5 * std::sin(2 * PI * 98 * t) + 0.3 * std::sin(2 * PI * 196 * t) +
                            0.15 * std::sin(2 * PI * 294 * t);
        return buzz * (0.55 + 0.45 * std::sin(PI * t / 0.49));
    });
    ok &= Write(out + "/add.wav", 0.3, [](double t) {
        const double f = t < 0.1 ? 660 : 990;  // a rising fifth
        const double local = t < 0.1 ? t : t - 0.1;
        return 0.6 * std::sin(2 * PI * f * t) * std::exp(-local * 14);
    });
    // The reward room: a crate landing, a crate springing open, the lever's clunk.
    ok &= Write(out + "/thud.wav", 0.25, [&noise](double t) {
        const double body = std::sin(2 * PI * (120 - 160 * t) * t) * std::exp(-t * 18);
        return 0.8 * body + 0.25 * noise() * std::exp(-t * 60);
    });
    ok &= Write(out + "/sparkle.wav", 0.45, [](double t) {
        const double notes[] = {1046.5, 1318.5, 1568.0};  // C E G, an octave up
        const int step = std::min(2, static_cast<int>(t / 0.08));
        const double local = t - step * 0.08;
        return 0.5 * std::sin(2 * PI * notes[step] * t) * std::exp(-local * 9);
    });
    ok &= Write(out + "/clunk.wav", 0.15, [&noise](double t) {
        return (0.6 * std::sin(2 * PI * 340 * t) + 0.3 * noise()) * std::exp(-t * 40);
    });
    return ok ? 0 : 1;
}
CPP

"${CXX:-g++}" -std=c++20 -O1 -o "$work/make_sounds" "$work/make_sounds.cpp"
"$work/make_sounds" "$out"
echo "sounds written to $out"
