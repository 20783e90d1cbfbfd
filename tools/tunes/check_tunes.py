#!/usr/bin/env python3
"""Checks built tunes the way the game's player uses them, through libopenmpt, and measures them.

    check_tunes.py NAME.xm:LIMIT:KIND [...] [--scores DIR] [--wav-dir DIR] [--first-pass-player]

KIND is "once" (played through once), "loop" (repeated), "pause" (repeated, and at least 1 dB
quieter than every level tune) or "level" (a level's tune: repeated, 60 to 120 s long, at least
12 different melody bars in its score, as loud as the other level tunes within 1.5 dB, and
within 2 dB of them above 300 Hz, where a laptop's small speakers play). The level tunes must
sound like different pieces: no two within 8 beats a minute of each other (the pace their
scores give), and no two pitch-class profiles (the tune's energy from 100 Hz to 2 kHz gathered
into the twelve notes of the octave) more alike than 0.90 (cosine). The other tunes, those of
the screens around play, may be no more alike than 0.90 by the same measure either.
Every tune must fit LIMIT bytes, load, last under 180 s, never clip, sit centred (DC offset at
most 0.1 % of full scale) and keep at most 40 % of its energy below 200 Hz, which laptop
speakers do not play. A tune played once must end in silence.
A repeated tune must be as long as the player reckons it (or its repeats drift) and must repeat
as the tune going on: around each join no 50 ms window more than 6 dB below the two seconds
around it, no silence, and what plays after the join must be what the tune plays going on.

The player renders one pass and goes on into the next for a few seconds (CARRIED_SECONDS), then
loops back to that point. --first-pass-player measures a player that repeats the first pass
from silence instead, padded to the reckoned length (how the game played tunes before).
Prints the figures of each tune; exits non-zero if any check fails.
"""

import argparse
import ctypes
import math
import os
import sys
import wave

import numpy as np

from score import beats_per_minute, channel_bars, parse_score

RATE = 44100
CARRIED_SECONDS = 4                  # as the game's tune library carries into the next pass
LONGEST_TUNE_SECONDS = 180
LEVEL_LOOP_SECONDS = (60, 120)
LEVEL_MELODY_BARS = 12
LEVEL_LOUDNESS_SPREAD_DB = 1.5
SMALL_SPEAKER_HZ = 300
LEVEL_TREBLE_SPREAD_DB = 2.0         # above SMALL_SPEAKER_HZ
LEVEL_TEMPO_GAP_BPM = 8
LEVEL_LARGEST_LIKENESS = 0.90
KEY_BAND_HZ = (100, 2000)
BASS_HZ = 200
MOST_BELOW_BASS = 0.40               # of a tune's energy
SCREEN_LARGEST_LIKENESS = 0.90
PAUSE_UNDER_LEVELS_DB = 1.0
LARGEST_DC = 0.001
JOIN_DIP_DB = -6.0
SILENCE_LEVEL = 10 ** (-60 / 20)
LARGEST_JOIN_ERROR = 0.01            # heard against the tune going on, full scale = 1


def load_library():
    lib = ctypes.CDLL("libopenmpt.so.0")
    lib.openmpt_module_create_from_memory2.restype = ctypes.c_void_p
    lib.openmpt_module_create_from_memory2.argtypes = [
        ctypes.c_void_p, ctypes.c_size_t] + [ctypes.c_void_p] * 7 + [ctypes.c_void_p]
    lib.openmpt_module_get_duration_seconds.restype = ctypes.c_double
    lib.openmpt_module_get_duration_seconds.argtypes = [ctypes.c_void_p]
    lib.openmpt_module_ctl_set_text.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]
    lib.openmpt_module_set_repeat_count.argtypes = [ctypes.c_void_p, ctypes.c_int32]
    lib.openmpt_module_read_interleaved_float_stereo.restype = ctypes.c_size_t
    lib.openmpt_module_read_interleaved_float_stereo.argtypes = [
        ctypes.c_void_p, ctypes.c_int32, ctypes.c_size_t, ctypes.POINTER(ctypes.c_float)]
    lib.openmpt_module_destroy.argtypes = [ctypes.c_void_p]
    return lib


def render(lib, data, repeats, frames=None):
    """Frames x 2 floats of the module played `repeats` more times after its first pass (-1:
    for ever), up to `frames`; and the length libopenmpt reckons for one pass, in seconds."""
    buffer = ctypes.create_string_buffer(data, len(data))
    module = lib.openmpt_module_create_from_memory2(buffer, len(data), *([None] * 8))
    if not module:
        return None, 0.0
    try:
        lib.openmpt_module_ctl_set_text(module, b"play.at_end", b"stop")
        lib.openmpt_module_ctl_set_text(module, b"dither", b"0")
        lib.openmpt_module_set_repeat_count(module, repeats)
        duration = lib.openmpt_module_get_duration_seconds(module)
        chunk = 8192
        block = (ctypes.c_float * (2 * chunk))()
        parts, total = [], 0
        while frames is None or total < frames:
            wanted = chunk if frames is None else min(chunk, frames - total)
            count = lib.openmpt_module_read_interleaved_float_stereo(module, RATE, wanted, block)
            if count == 0:
                break
            parts.append(np.frombuffer(bytes(block)[:8 * count], dtype=np.float32).reshape(-1, 2))
            total += count
        return np.concatenate(parts) if parts else np.zeros((0, 2), np.float32), duration
    finally:
        lib.openmpt_module_destroy(module)


def decibels(value):
    return 20 * math.log10(value) if value > 0 else -math.inf


def rms(samples):
    return float(np.sqrt(np.mean(np.square(samples, dtype=np.float64)))) if len(samples) else 0.0


def band_only(samples, low, high):
    """The samples with every frequency outside [low, high) taken out."""
    spectrum = np.fft.rfft(samples, axis=0)
    frequencies = np.fft.rfftfreq(len(samples), 1 / RATE)
    spectrum[(frequencies < low) | (frequencies >= high)] = 0
    return np.fft.irfft(spectrum, len(samples), axis=0)


def channel_spectra(samples):
    """Each channel's spectrum, with each bin's frequency: one transform serves the band levels
    and the mono spectrum alike."""
    return np.fft.rfft(samples, axis=0), np.fft.rfftfreq(len(samples), 1 / RATE)


def band_rms(samples, low, high, spectra=None):
    """The RMS of the samples with every frequency outside [low, high) taken out: band_only's
    level, reckoned from the spectrum (Parseval) without turning it back into samples; from
    channel_spectra's, when given."""
    spectrum, frequencies = spectra or channel_spectra(samples)
    power = np.abs(spectrum) ** 2
    # Every bin but 0 (and n/2 for an even n) stands for its mirror image too.
    weight = np.full(len(frequencies), 2.0)
    weight[0] = 1
    if len(samples) % 2 == 0:
        weight[-1] = 1
    inside = (frequencies >= low) & (frequencies < high)
    energy = (weight[inside, np.newaxis] * power[inside]).sum() / len(samples)
    return float(np.sqrt(energy / samples.size)) if samples.size else 0.0


def mono_power(samples, spectra=None):
    """The power spectrum of the channels' mean, with each bin's frequency; from
    channel_spectra's, when given (the transform of the mean is the mean of the transforms)."""
    spectrum, frequencies = spectra or channel_spectra(samples)
    return np.abs(spectrum.mean(axis=1)) ** 2, frequencies


def pitch_profile(samples, spectrum=None):
    """The energy between KEY_BAND_HZ gathered into the twelve pitch classes, A first; from the
    spectrum mono_power gives, when given."""
    power, frequencies = spectrum or mono_power(samples)
    low, high = KEY_BAND_HZ
    inside = (frequencies >= low) & (frequencies <= high)
    classes = np.round(12 * np.log2(frequencies[inside] / 440)).astype(int) % 12
    return np.bincount(classes, power[inside], 12)


def likeness(a, b):
    return float(a @ b / (np.linalg.norm(a) * np.linalg.norm(b)))


def longest_silence(samples):
    """Longest stretch of near-silence, measured in 10 ms blocks, in seconds."""
    block = RATE // 100
    blocks = len(samples) // block
    peaks = np.abs(samples[:blocks * block]).reshape(blocks, -1).max(axis=1)
    longest = run = 0
    for quiet in peaks < SILENCE_LEVEL:
        run = run + 1 if quiet else 0
        longest = max(longest, run)
    return longest / 100


def join_figures(heard, join):
    """How a listener hears the join at frame `join` of `heard`: the deepest 50 ms window within
    half a second of it, in dB against the two seconds around it, and its silence in seconds."""
    around = heard[max(0, join - RATE):join + RATE]
    level = rms(around)
    window, step = RATE // 20, RATE // 100
    deepest = math.inf
    for start in range(join - RATE // 2, join + RATE // 2 - window + 1, step):
        deepest = min(deepest, decibels(rms(heard[start:start + window])) - decibels(level))
    return deepest, longest_silence(heard[join - RATE // 2:join + RATE // 2])


class Tune:
    """One tune's renders and figures."""

    def __init__(self, lib, path, data, first_pass_player):
        self.name = os.path.basename(path)
        self.size = len(data)
        first, duration = render(lib, data, 0)
        self.loads = first is not None and len(first) > 0
        if not self.loads:
            return
        self.passes = len(first)
        self.reckoned = round(duration * RATE)
        carried = min(CARRIED_SECONDS * RATE, self.reckoned)
        if first_pass_player:
            played = np.zeros((self.reckoned, 2), np.float32)
            played[:min(self.passes, self.reckoned)] = first[:self.reckoned]
            self.pass_audio = played
            self.heard = np.concatenate([played, played])
            self.joins = [self.reckoned]
            self.join_error = 0.0
        else:
            # What the player holds: a pass and the next one's start; it loops back to `carried`.
            going_on, _ = render(lib, data, -1, self.reckoned + carried + RATE)
            held = going_on[:self.reckoned + carried]
            self.pass_audio = going_on[carried:self.reckoned + carried]
            self.heard = np.concatenate([held, going_on[carried:carried + RATE]])
            self.joins = [self.reckoned, self.reckoned + carried]
            self.join_error = float(np.abs(
                self.heard[self.reckoned + carried:] - going_on[self.reckoned + carried:]).max())
        self.first = first
        self.seconds = self.reckoned / RATE
        self.rms_db = decibels(rms(self.pass_audio))
        self.peak = float(np.abs(first).max())
        self.dc = float(np.abs(self.pass_audio.mean(axis=0, dtype=np.float64)).max())
        self.silence = longest_silence(self.pass_audio)
        self.ends_silent = float(np.abs(first[-RATE // 100:]).max()) < 10 ** (-40 / 20)
        spectra = channel_spectra(self.pass_audio)
        spectrum, frequencies = mono_power(self.pass_audio, spectra)
        self.low_share = float(spectrum[frequencies < 250].sum() / spectrum.sum())
        self.bass_share = float(spectrum[frequencies < BASS_HZ].sum() / spectrum.sum())
        self.treble_db = decibels(band_rms(self.pass_audio, SMALL_SPEAKER_HZ, RATE, spectra))
        self.profile = pitch_profile(self.pass_audio, (spectrum, frequencies))
        self.join = [join_figures(self.heard, join) for join in self.joins]

    def summary(self, kind):
        line = (f"{self.name}: {self.size} bytes, {self.seconds:.2f} s, RMS {self.rms_db:.1f} dB, "
                f"peak {decibels(self.peak):.1f} dBFS, DC {100 * self.dc:.2f} %, "
                f"below 250 Hz {100 * self.low_share:.0f} %, "
                f"below {BASS_HZ} Hz {100 * self.bass_share:.0f} %, "
                f"above {SMALL_SPEAKER_HZ} Hz {self.treble_db:.1f} dB, "
                f"longest silence {self.silence:.2f} s")
        if kind != "once":
            dips = ", ".join(f"{dip:.1f} dB/{1000 * silence:.0f} ms" for dip, silence in self.join)
            line += (f", joins (deepest dip/silence) {dips}, after the join off by "
                     f"{self.join_error:.4f}, rendered {self.passes} of {self.reckoned} frames")
        return line


def problems_of(tune, limit, kind, score):
    problems = []
    if tune.size > limit:
        problems.append(f"{tune.size} bytes, over {limit}")
    if tune.seconds >= LONGEST_TUNE_SECONDS:
        problems.append(f"lasts {tune.seconds:.1f} s")
    if tune.peak >= 1.0:
        problems.append(f"clips (peak {tune.peak:.3f})")
    if tune.dc > LARGEST_DC:
        problems.append(f"sits {100 * tune.dc:.2f} % off centre")
    if tune.silence > 2.0:
        problems.append(f"{tune.silence:.1f} s of silence")
    if tune.bass_share > MOST_BELOW_BASS:
        problems.append(f"{100 * tune.bass_share:.0f} % of its energy below {BASS_HZ} Hz, "
                        f"over {100 * MOST_BELOW_BASS:.0f} %")
    if kind == "once":
        if not tune.ends_silent:
            problems.append("is played once but does not end in silence")
        return problems
    if tune.passes != tune.reckoned:
        problems.append(f"renders {tune.passes} frames where {tune.reckoned} are reckoned: "
                        "choose a tempo whose ticks are whole frames at 44100 and 48000 Hz")
    for dip, silence in tune.join:
        if dip < JOIN_DIP_DB:
            problems.append(f"dips {dip:.1f} dB at a join")
        if silence > 0:
            problems.append(f"falls silent for {1000 * silence:.0f} ms at a join")
    if tune.join_error > LARGEST_JOIN_ERROR:
        problems.append(f"repeats off by {tune.join_error:.3f} from the tune going on")
    if kind == "level":
        low, high = LEVEL_LOOP_SECONDS
        if not low <= tune.seconds <= high:
            problems.append(f"loops every {tune.seconds:.1f} s, not {low} to {high}")
        if score is not None:
            distinct = len(set(channel_bars(score, "melody")))
            if distinct < LEVEL_MELODY_BARS:
                problems.append(f"only {distinct} different melody bars")
    return problems


def spread(figures):
    return max(figures) - min(figures) if figures else 0.0


def level_problems(levels):
    """Prints how the level tunes stand to each other; returns what fails."""
    if not levels:
        return []
    problems = []
    loudness = spread([tune.rms_db for tune, _ in levels])
    treble = spread([tune.treble_db for tune, _ in levels])
    print(f"level tunes: loudness spread {loudness:.1f} dB, above {SMALL_SPEAKER_HZ} Hz "
          f"{treble:.1f} dB")
    if loudness > LEVEL_LOUDNESS_SPREAD_DB:
        problems.append(f"level tunes differ by more than {LEVEL_LOUDNESS_SPREAD_DB} dB")
    if treble > LEVEL_TREBLE_SPREAD_DB:
        problems.append(f"level tunes differ by more than {LEVEL_TREBLE_SPREAD_DB} dB above "
                        f"{SMALL_SPEAKER_HZ} Hz")
    pairs = [(a, b) for i, a in enumerate(levels) for b in levels[i + 1:]]
    if all(score is not None for _, score in levels):
        print("  tempi: " + ", ".join(f"{tune.name} {beats_per_minute(score):.1f}"
                                      for tune, score in levels) + " beats a minute")
        for (one, one_score), (other, other_score) in pairs:
            gap = abs(beats_per_minute(one_score) - beats_per_minute(other_score))
            if gap < LEVEL_TEMPO_GAP_BPM:
                problems.append(f"{one.name} and {other.name} are {gap:.1f} beats a minute apart")
    for (one, _), (other, _) in pairs:
        alike = likeness(one.profile, other.profile)
        print(f"  pitch classes of {one.name} and {other.name}: {alike:.2f} alike")
        if alike > LEVEL_LARGEST_LIKENESS:
            problems.append(f"{one.name} and {other.name} share their key and harmony ({alike:.2f})")
    return problems


def screen_problems(screens):
    """The tunes of the screens around play must not sound alike."""
    problems = []
    for i, one in enumerate(screens):
        for other in screens[i + 1:]:
            alike = likeness(one.profile, other.profile)
            print(f"  pitch classes of {one.name} and {other.name}: {alike:.2f} alike")
            if alike > SCREEN_LARGEST_LIKENESS:
                problems.append(f"{one.name} and {other.name} share their key and harmony "
                                f"({alike:.2f})")
    return problems


def pause_problems(pauses, levels):
    if not levels:
        return []
    problems = []
    quietest = min(tune.rms_db for tune, _ in levels)
    for pause in pauses:
        under = quietest - pause.rms_db
        print(f"{pause.name}: {under:.1f} dB under the quietest level tune")
        if under < PAUSE_UNDER_LEVELS_DB:
            problems.append(f"{pause.name} is not {PAUSE_UNDER_LEVELS_DB} dB under the level tunes")
    return problems


def save_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes((np.clip(samples, -1, 1) * 32767).round().astype("<i2").tobytes())


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tunes", nargs="+", help="module path, byte limit and kind: path:limit:kind")
    parser.add_argument("--scores", help="folder of the scores, NAME.txt for NAME.xm")
    parser.add_argument("--wav-dir", help="also save what the player plays, two passes")
    parser.add_argument("--first-pass-player", action="store_true")
    args = parser.parse_args(argv)
    lib = load_library()
    failed = False
    levels, pauses, screens = [], [], []          # levels: (tune, score)
    for entry in args.tunes:
        path, limit, kind = entry.rsplit(":", 2)
        with open(path, "rb") as source:
            tune = Tune(lib, path, source.read(), args.first_pass_player)
        if not tune.loads:
            print(f"{tune.name}: does not load\n  FAIL: libopenmpt cannot load it")
            failed = True
            continue
        score = None
        if args.scores:
            stem = os.path.splitext(tune.name)[0]
            with open(os.path.join(args.scores, stem + ".txt"), encoding="utf-8") as text:
                score = parse_score(text.read(), stem)
        print(tune.summary(kind))
        if score is not None and kind == "level":
            print(f"  {len(set(channel_bars(score, 'melody')))} different melody bars")
        problems = problems_of(tune, int(limit), kind, score)
        for problem in problems:
            print(f"  FAIL: {problem}")
        failed = failed or bool(problems)
        if kind == "level":
            levels.append((tune, score))
        if kind == "pause":
            pauses.append(tune)
        if kind != "level":
            screens.append(tune)
        if args.wav_dir:
            save_wav(os.path.join(args.wav_dir, tune.name + ".wav"), tune.heard)
    problems = (level_problems(levels) + pause_problems(pauses, levels)
                + screen_problems(screens))
    for problem in problems:
        print(f"  FAIL: {problem}")
    failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
