#!/usr/bin/env python3
"""Mixes the built tunes and effects as Allegro's mixer plays them in the game, and checks the mix.

    mix_check.py --tunes DIR --sounds DIR [--halved-voices]

The game mixes at full level: a centred voice at volume v reaches the device at v/255 of its own
level, times the master volume (200 of 255). Three checks:

- the title tune reaches the device within 3 dB of its own level;
- the loudest moment the game can make does not clip: the last level's tune, the thunder at its
  loudest (255) and the loudest other effect over them, each at its own peak of the same sign
  (the three start independently, so their peaks can meet);
- the quiet effects are heard over the music: their loudest 50 ms between 0.5 and 5 kHz (where
  the ear and small speakers are keenest), at the volume the game plays them, at least at the
  median 50 ms of that band in the tunes they play over.

--halved-voices measures the library's default mixer instead, which halves each centred voice
(how the game mixed before it asked for the full level).
"""

import argparse
import math
import os
import sys
import wave

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tunes"))
from check_tunes import RATE, band_only, decibels, load_library, render, rms  # noqa: E402

MASTER = 200 / 255               # the game's master volume for samples
LOUDEST_THUNDER = 255
DEVICE_LEVEL_DB = -3.0
HEARING_BAND_HZ = (500, 5000)
WINDOW_SECONDS = 0.05
LEVEL_TUNES = [f"mus_stage{n}" for n in range(1, 6)]
STORM_TUNE = "mus_stage5"
PLAYED_AT = {"snore": 50}        # the volume of each effect the game plays below 255
NEVER_PLAYED = {"tap"}
# The effects that play over play at a low volume, and the tunes they play over.
QUIET_EFFECTS = [("land", 255, LEVEL_TUNES), ("snore", 50, LEVEL_TUNES),
                 ("lightning", 50, [STORM_TUNE])]


def read_effect(path):
    """Mono samples at RATE, full scale 1 (the effects are made at half that rate)."""
    with wave.open(path, "rb") as source:
        rate = source.getframerate()
        values = np.frombuffer(source.readframes(source.getnframes()), dtype="<i2") / 32768.0
    times = np.arange(round(len(values) * RATE / rate)) / RATE
    return np.interp(times, np.arange(len(values)) / rate, values)


def window_levels(samples):
    """RMS of each 50 ms window in the hearing band, 10 ms apart."""
    band = band_only(samples, *HEARING_BAND_HZ)
    window, step = round(WINDOW_SECONDS * RATE), RATE // 100
    if len(band) < window:
        return np.array([rms(band)])
    return np.array([rms(band[i:i + window]) for i in range(0, len(band) - window + 1, step)])


def peaks(samples):
    """The largest value above and below centre."""
    return float(max(samples.max(), 0)), float(max(-samples.min(), 0))


def tune_audio(lib, folder, name):
    with open(os.path.join(folder, name + ".xm"), "rb") as source:
        audio, _ = render(lib, source.read(), 0)
    return audio


def device_problems(lib, tunes, voice_share):
    title = tune_audio(lib, tunes, "mus_title")
    alone = decibels(rms(title))
    heard = decibels(rms(title * MASTER * voice_share))
    print(f"title tune: {heard:.1f} dBFS RMS at the device, {alone:.1f} alone "
          f"({heard - alone:+.1f} dB)")
    if heard - alone < DEVICE_LEVEL_DB:
        return [f"the title tune reaches the device {alone - heard:.1f} dB under its own level"]
    return []


def loudest_moment(storm, effects, voice_share):
    """The highest peak at the device of the storm's tune, the loudest thunder and one other
    effect, each at the volume the game plays it; and that effect's name."""
    thunder = effects["lightning"] * LOUDEST_THUNDER / 255
    others = {name: samples * PLAYED_AT.get(name, 255) / 255 for name, samples in effects.items()
              if name != "lightning" and name not in NEVER_PLAYED}
    worst, over = 0.0, ""
    for name, samples in others.items():
        for side in (0, 1):   # above and below centre
            total = (max(peaks(storm[:, channel])[side] for channel in (0, 1))
                     + peaks(thunder)[side] + peaks(samples)[side]) * MASTER * voice_share
            if total > worst:
                worst, over = total, name
    return worst, over


def loudest_moment_problems(lib, tunes, effects, voice_share):
    worst, over = loudest_moment(tune_audio(lib, tunes, STORM_TUNE), effects, voice_share)
    print(f"loudest moment ({STORM_TUNE}, thunder at {LOUDEST_THUNDER}, {over} over them): "
          f"peak {decibels(worst):.1f} dBFS at the device")
    return [f"the loudest moment clips ({worst:.2f} of full scale)"] if worst >= 1.0 else []


def hearing_problems(lib, tunes, effects):
    medians = {name: float(np.median(window_levels(tune_audio(lib, tunes, name).mean(axis=1))))
               for name in LEVEL_TUNES}
    print("level tunes, median 50 ms in 0.5-5 kHz: " + ", ".join(
        f"{name} {decibels(level):.1f}" for name, level in medians.items()) + " dBFS")
    problems = []
    for name, volume, over in QUIET_EFFECTS:
        loudest = float(window_levels(effects[name] * volume / 255).max())
        music = max(medians[tune] for tune in over)
        margin = decibels(loudest) - decibels(music)
        print(f"{name} at {volume}: loudest 50 ms in 0.5-5 kHz {decibels(loudest):.1f} dBFS, "
              f"{margin:+.1f} dB against the music it plays over")
        if margin < 0:
            problems.append(f"{name} sits {-margin:.1f} dB under the music")
    loudest_music = max(medians.values())
    quiet = {name for name, _, _ in QUIET_EFFECTS} | NEVER_PLAYED
    print("the other effects against the loudest level tune: " + ", ".join(
        f"{name} {decibels(float(window_levels(samples).max())) - decibels(loudest_music):+.1f} dB"
        for name, samples in effects.items() if name not in quiet))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tunes", required=True, help="folder of the built NAME.xm tunes")
    parser.add_argument("--sounds", required=True, help="folder of the built NAME.wav effects")
    parser.add_argument("--halved-voices", action="store_true")
    args = parser.parse_args(argv)
    voice_share = 0.5 if args.halved_voices else 1.0
    lib = load_library()
    effects = {name[:-4]: read_effect(os.path.join(args.sounds, name))
               for name in sorted(os.listdir(args.sounds)) if name.endswith(".wav")}
    problems = (device_problems(lib, args.tunes, voice_share)
                + loudest_moment_problems(lib, args.tunes, effects, voice_share)
                + hearing_problems(lib, args.tunes, effects))
    for problem in problems:
        print(f"  FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
