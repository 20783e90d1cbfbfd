#!/usr/bin/env python3
"""Mixes the built tunes and effects as Allegro's mixer plays them in the game, and checks the mix.

    mix_check.py --tunes DIR --sounds DIR [--halved-voices]

The game mixes at full level: a centred voice at volume v reaches the device at v/255 of its own
level, times the master volume (200 of 255); the tunes are rendered TUNE_GAIN_MILLIBEL louder
(src/audio/mix_level.h). The checks:

- the title tune reaches the device within 3 dB of its own level;
- loudness as ffmpeg's ebur128 meter gives it: the first minute of each level tune at
  TARGET_LUFS within LUFS_TOLERANCE, the level tunes within LEVEL_SPREAD_LU of each other, the
  pause at least PAUSE_UNDER_LU under the quietest of them; and ten minutes of the last level
  with its thunder, as the game draws it, at most MOST_TRUE_PEAK_DBTP;
- the loudest moment the game can make does not clip: the last level's tune, the thunder at its
  loudest (255) and the loudest other effect over them, each at its own peak of the same sign
  (the three start independently, so their peaks can meet);
- the effects against the music: their loudest 50 ms between 0.5 and 5 kHz (where the ear and
  small speakers are keenest), at the volume the game plays them, against the median 50 ms of
  that band in a level tune: the footsteps (land, jump) and the jingles each in their window
  over every one of the level tunes, the loudest thunder no more than THUNDER_OVER_DB over the
  storm's tune, and the snore heard over the music (the middle one of the five tunes' medians).

It also says, without failing on it, the peak of everything at once: the storm's tune, the
loudest thunder and every effect, each at its own peak.

--halved-voices measures the library's default mixer instead, which halves each centred voice
(how the game mixed before it asked for the full level).
"""

import argparse
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tunes"))
from check_tunes import RATE, band_only, decibels, load_library, render, rms, save_wav  # noqa: E402

MIX_LEVEL_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src",
                                "audio", "mix_level.h")

MASTER = 200 / 255               # the game's master volume for samples
LOUDEST_THUNDER = 255
DEVICE_LEVEL_DB = -3.0
HEARING_BAND_HZ = (500, 5000)
WINDOW_SECONDS = 0.05
LEVEL_TUNES = [f"mus_stage{n}" for n in range(1, 6)]
STORM_TUNE = "mus_stage5"
PLAYED_AT = {"snore": 50}        # the volume of each effect the game plays below 255
NEVER_PLAYED = {"tap"}
# Each effect's window over the music, in dB; and the quiet ones that must only be heard.
EFFECT_WINDOWS = {"land": (4.0, 6.0), "jump": (4.0, 6.0), "death": (5.0, 8.0),
                  "win": (5.0, 8.0), "oneup": (5.0, 8.0), "checkpoint": (5.0, 8.0)}
HEARD_EFFECTS = ["snore"]
THUNDER_OVER_DB = 3.0
TARGET_LUFS = -18.0
LUFS_TOLERANCE = 1.0
LEVEL_SPREAD_LU = 2.0
PAUSE_UNDER_LU = 2.0
MOST_TRUE_PEAK_DBTP = -1.0
METERED_SECONDS = 60
STORM_SECONDS = 600
# The lightning: a flash every 1 to 300 frames as drawn, never sooner than 20, at volume
# 50 to 304 (played at 255 at most).
FRAMES_A_SECOND = 60
FEWEST_FRAMES_BETWEEN_FLASHES = 20


def tune_gain(header=MIX_LEVEL_HEADER):
    """The factor the game renders its tunes louder by."""
    with open(header, encoding="utf-8") as source:
        millibel = int(re.search(r"TUNE_GAIN_MILLIBEL = (-?\d+);", source.read()).group(1))
    return 10 ** (millibel / 2000)


def meter(samples):
    """Integrated loudness (LUFS) and true peak (dBTP) of stereo samples, by ffmpeg's ebur128."""
    with tempfile.NamedTemporaryFile(suffix=".wav") as wav:
        save_wav(wav.name, samples)
        said = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", wav.name,
                               "-af", "ebur128=peak=true", "-f", "null", "-"],
                              capture_output=True, text=True, check=True).stderr
    summary = said[said.rindex("Summary:"):]
    integrated = float(re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return integrated, peak


def lightning_draws(seed, seconds):
    """The frames of the flashes over `seconds` and each thunder's volume, drawn as the game
    draws them (from its own generator here, the same in kind)."""
    draw = random.Random(seed)
    flashes, frame = [], draw.randrange(300) + 1
    while frame < seconds * FRAMES_A_SECOND:
        volume = min(50 + draw.randrange(255), LOUDEST_THUNDER)
        flashes.append((frame, volume))
        frame += max(draw.randrange(300) + 1, FEWEST_FRAMES_BETWEEN_FLASHES)
    return flashes


def with_thunder(storm, thunder, flashes):
    """The storm's tune with each thunder added at its frame and volume (both at the device)."""
    mixed = storm.copy()
    for frame, volume in flashes:
        start = frame * RATE // FRAMES_A_SECOND
        if start >= len(mixed):
            break
        part = thunder[:len(mixed) - start] * volume / 255
        mixed[start:start + len(part)] += part[:, None]
    return mixed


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


def tune_audio(lib, folder, name, seconds=None):
    """The tune as the game renders it: one pass, or `seconds` of it looping."""
    with open(os.path.join(folder, name + ".xm"), "rb") as source:
        data = source.read()
    if seconds is None:
        audio, _ = render(lib, data, 0)
    else:
        audio, _ = render(lib, data, -1, seconds * RATE)
    return audio * tune_gain()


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
    storm = tune_audio(lib, tunes, STORM_TUNE)
    worst, over = loudest_moment(storm, effects, voice_share)
    print(f"loudest moment ({STORM_TUNE}, thunder at {LOUDEST_THUNDER}, {over} over them): "
          f"peak {decibels(worst):.1f} dBFS at the device")
    print(f"everything at once ({STORM_TUNE}, the loudest thunder, every effect): peak "
          f"{decibels(everything_at_once(storm, effects, voice_share)):+.1f} dBFS at the device")
    return [f"the loudest moment clips ({worst:.2f} of full scale)"] if worst >= 1.0 else []


def everything_at_once(storm, effects, voice_share):
    """The peak at the device of the storm's tune, the loudest thunder and every effect played
    together, each at its own peak of the same sign."""
    played = [samples * (LOUDEST_THUNDER if name == "lightning" else PLAYED_AT.get(name, 255))
              / 255 for name, samples in effects.items() if name not in NEVER_PLAYED]
    return max(max(peaks(storm[:, channel])[side] for channel in (0, 1))
               + sum(peaks(samples)[side] for samples in played)
               for side in (0, 1)) * MASTER * voice_share


def loudness_problems(lib, tunes, effects):
    levels = {name: meter(tune_audio(lib, tunes, name, METERED_SECONDS) * MASTER)[0]
              for name in LEVEL_TUNES}
    pause = meter(tune_audio(lib, tunes, "mus_pause", METERED_SECONDS) * MASTER)[0]
    print(f"loudness of a minute at the device: " + ", ".join(
        f"{name} {lufs:.1f}" for name, lufs in levels.items()) + f", mus_pause {pause:.1f} LUFS")
    problems = [f"{name} plays at {lufs:.1f} LUFS, not {TARGET_LUFS:g} +- {LUFS_TOLERANCE:g}"
                for name, lufs in levels.items() if abs(lufs - TARGET_LUFS) > LUFS_TOLERANCE]
    spread = max(levels.values()) - min(levels.values())
    under = min(levels.values()) - pause
    print(f"level tunes {spread:.1f} LU apart; the pause {under:.1f} LU under the quietest")
    if spread > LEVEL_SPREAD_LU:
        problems.append(f"the level tunes lie {spread:.1f} LU apart")
    if under < PAUSE_UNDER_LU:
        problems.append(f"the pause is only {under:.1f} LU under the quietest level tune")
    storm = with_thunder(tune_audio(lib, tunes, STORM_TUNE, STORM_SECONDS),
                         effects["lightning"], lightning_draws(1, STORM_SECONDS)) * MASTER
    true_peak = meter(storm)[1]
    print(f"{STORM_SECONDS // 60} minutes of {STORM_TUNE} with its thunder: "
          f"true peak {true_peak:.1f} dBTP")
    if true_peak > MOST_TRUE_PEAK_DBTP:
        problems.append(f"the storm peaks at {true_peak:.1f} dBTP")
    return problems


def effect_margin(samples, volume, music):
    """How far an effect's loudest 50 ms in the band lies over the music's level, in dB."""
    return decibels(float(window_levels(samples * volume / 255).max())) - decibels(music)


def window_problems(name, over_each, window):
    """An effect must stand out of every level tune by as much as its window says: `over_each`
    holds its margin over each tune, in dB."""
    lowest, highest = window
    return [f"{name} lies {margin:+.1f} dB over {tune}, not {lowest:+g} to {highest:+g}"
            for tune, margin in over_each.items() if not lowest <= margin <= highest]


def hearing_problems(lib, tunes, effects):
    medians = {name: float(np.median(window_levels(tune_audio(lib, tunes, name).mean(axis=1))))
               for name in LEVEL_TUNES}
    print("level tunes, median 50 ms in 0.5-5 kHz: " + ", ".join(
        f"{name} {decibels(level):.1f}" for name, level in medians.items()) + " dBFS")
    music = float(np.median(list(medians.values())))
    problems = []
    for name, window in EFFECT_WINDOWS.items():
        volume = PLAYED_AT.get(name, 255)
        over_each = {tune: effect_margin(effects[name], volume, level)
                     for tune, level in medians.items()}
        print(f"{name}: {min(over_each.values()):+.1f} to {max(over_each.values()):+.1f} dB over "
              f"the five tunes; wanted {window[0]:+g} to {window[1]:+g}")
        problems += window_problems(name, over_each, window)
    for name in HEARD_EFFECTS:
        margin = effect_margin(effects[name], PLAYED_AT.get(name, 255), music)
        print(f"{name}: {margin:+.1f} dB over the music")
        if margin < 0:
            problems.append(f"{name} sits {-margin:.1f} dB under the music")
    thunder = effect_margin(effects["lightning"], LOUDEST_THUNDER, medians[STORM_TUNE])
    print(f"the loudest thunder: {thunder:+.1f} dB over {STORM_TUNE}")
    if thunder > THUNDER_OVER_DB:
        problems.append(f"the loudest thunder lies {thunder:+.1f} dB over the storm's tune")
    judged = set(EFFECT_WINDOWS) | set(HEARD_EFFECTS) | NEVER_PLAYED | {"lightning"}
    print("the other effects over the music: " + ", ".join(
        f"{name} {effect_margin(samples, 255, music):+.1f} dB"
        for name, samples in effects.items() if name not in judged))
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
                + hearing_problems(lib, args.tunes, effects)
                + (loudness_problems(lib, args.tunes, effects) if voice_share == 1.0 else []))
    for problem in problems:
        print(f"  FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
