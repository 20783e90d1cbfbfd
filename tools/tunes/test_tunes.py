"""Tests of the score reader and the module writer's packing."""

import struct
import unittest

from types import SimpleNamespace

import numpy as np

from score import KEY_OFF, ScoreError, beats_per_minute, channel_bars, parse_score
from check_tunes import (RATE, band_only, band_rms, channel_spectra, join_figures,
                         level_problems, likeness, mono_power, pause_problems, pitch_profile,
                         problems_of, rms)
from write_xm import make_sample, module_bytes, pack_row

HEADER = """
speed 6
tempo 125
instrument lead square length=32
instrument kick kick
channel melody lead
channel beat kick
"""


class ScoreReading(unittest.TestCase):
    def rows(self, body, pattern="p"):
        return parse_score(HEADER + body).patterns[pattern]

    def test_tokens_become_rows(self):
        rows = self.rows("pattern p\nmelody: C4 F#5:3 ^ Bb4@leadv20 . | kick\norder p")
        melody = [row[0] for row in rows]
        self.assertEqual([c.note for c in melody], [48, 66, None, None, KEY_OFF, 58, None, None])
        self.assertEqual(melody[5].volume, 20)
        self.assertEqual(melody[7].instrument, "kick")

    def test_repeats_nest_and_lines_join(self):
        rows = self.rows("pattern p\nbeat: [ kick [ . ]2 ]3\nbeat: kick:3\norder p")
        self.assertEqual([r[1].instrument for r in rows], ["kick", None, None] * 4)

    def test_comment_needs_a_space_so_sharps_survive(self):
        rows = self.rows("pattern p\nmelody: C#4 D#4 # two sharps\norder p")
        self.assertEqual([r[0].note for r in rows], [49, 51])

    def test_mistakes_are_reported(self):
        cases = {
            "uneven channels": "pattern p\nmelody: C4 .\nbeat: kick\norder p",
            "unknown instrument": "pattern p\nmelody: C4@piano\norder p",
            "unread token": "pattern p\nmelody: H4\norder p",
            "loud volume": "pattern p\nmelody: C4v65\norder p",
            "open repeat": "pattern p\nmelody: [ C4\norder p",
            "unknown pattern": "pattern p\nmelody: C4\norder q",
            "no order": "pattern p\nmelody: C4",
            "global volume above 64": "global 65\npattern p\nmelody: C4\norder p",
            "unknown ending": "ends abruptly\npattern p\nmelody: C4\norder p",
            "echo of no channel": "echo melody sky 2 v10\npattern p\nmelody: C4\norder p",
        }
        for name, body in cases.items():
            with self.subTest(name), self.assertRaises(ScoreError):
                parse_score(HEADER + body)


    def test_melody_bars_are_counted_through_the_order(self):
        score = parse_score(HEADER + "bar 2\npattern p\nmelody: C4 . D4 .\n"
                                     "pattern q\nmelody: C4 . E4 .\norder p q p")
        bars = channel_bars(score, "melody")
        self.assertEqual(len(bars), 6)
        self.assertEqual(len(set(bars)), 3)

    def test_an_echo_follows_its_channel_round_the_loop(self):
        score = parse_score(HEADER + "channel echo lead\necho echo melody 2 v12\n"
                                     "pattern p\nmelody: C4 ^ . D4\npattern q\nmelody: E4 . . .\n"
                                     "order p q")
        echo = [row[2] for name in score.order for row in score.patterns[name]]
        self.assertEqual([c.note for c in echo], [None, None, 48, KEY_OFF, None, 50, 52, None])
        self.assertEqual(echo[0].note, None, "the last rows' rests carry over as rests")
        self.assertEqual({c.volume for c in echo if isinstance(c.note, int)}, {12})
        self.assertEqual(len(score.patterns), 2)


def patterns_of(module):
    """The packed rows of every pattern, in file order."""
    count = struct.unpack_from("<H", module, 70)[0]
    at, found = 336, []
    for _ in range(count):
        size = struct.unpack_from("<H", module, at + 7)[0]
        found.append(module[at + 9:at + 9 + size])
        at += 9 + size
    return found


class ModuleWriting(unittest.TestCase):
    def test_packing_skips_empty_fields(self):
        self.assertEqual(pack_row([[0, 0, 0, 0, 0]]), b"\x80")
        self.assertEqual(pack_row([[49, 1, 0, 0, 0]]), b"\x83\x31\x01")
        self.assertEqual(pack_row([[49, 1, 0x30, 0x0A, 0x0F]]), bytes([49, 1, 0x30, 0x0A, 0x0F]))

    def test_only_the_final_order_entry_fades(self):
        score = parse_score(HEADER + "ends fade\npattern p\nmelody: C4 C4\n"
                                     "pattern q\nmelody: D4 D4\norder p q p")
        module = module_bytes(score)
        song_length, _, channels, patterns = struct.unpack_from("<HHHH", module, 64)
        self.assertEqual((song_length, channels, patterns), (3, 2, 3))
        self.assertEqual(list(module[80:83]), [0, 1, 2])     # the last p is a faded copy
        faded = module[336:]
        for _ in range(2):                                     # skip the two plain patterns
            faded = faded[9 + struct.unpack_from("<H", faded, 7)[0]:]
        size = struct.unpack_from("<H", faded, 7)[0]
        last_row = faded[9:9 + size][-8:]                      # two channels, note+inst+fx+param
        self.assertEqual(last_row, bytes([0x9B, 49, 1, 0x0A, 0x0F, 0x98, 0x0A, 0x0F]))

    def test_a_looping_tune_runs_on_unfaded_at_its_own_volume(self):
        score = parse_score(HEADER + "global 40\npattern p\nmelody: C4 C4\n"
                                     "pattern q\nmelody: D4 D4\norder q p q")
        module = module_bytes(score)
        self.assertEqual(list(module[80:83]), [0, 1, 0])    # no copy of the last pattern
        first, second = patterns_of(module)
        self.assertEqual(first[:5], bytes([0x9B, 51, 1, 0x10, 40]))  # q sets it first
        self.assertNotIn(0x0A, first + second)               # no volume slide anywhere
        self.assertNotIn(0x10, second)

    def test_every_instrument_is_centred(self):
        score = parse_score(HEADER + "instrument thin pulse length=32\n"
                                     "instrument hat hat\ninstrument snare snare\n"
                                     "pattern p\nmelody: C4\norder p")
        for instrument in score.instruments:
            with self.subTest(instrument.name):
                data = make_sample(instrument)["data"]
                self.assertAlmostEqual(sum(data) / len(data), 0.0, places=6)


class JoinMeasure(unittest.TestCase):
    """The join as a listener hears it, on two seconds of a steady tone around frame 44100."""

    def tone(self):
        import numpy as np
        t = np.arange(2 * RATE) / RATE
        wave = 0.3 * np.sin(2 * np.pi * 440 * t)
        return np.stack([wave, wave], axis=1)

    def test_a_tone_going_on_has_no_dip(self):
        dip, silence = join_figures(self.tone(), RATE)
        self.assertGreater(dip, -1.0)
        self.assertEqual(silence, 0)

    def test_a_gap_or_a_fade_at_the_join_is_heard(self):
        import numpy as np
        gap = self.tone()
        gap[RATE - 1300:RATE] = 0                        # about 30 ms of silence
        faded = self.tone()
        faded[RATE - 4410:RATE] *= np.linspace(1, 0, 4410)[:, None]   # a 100 ms fade out
        # too short for a 50 ms window to fall wholly in it, the gap is heard as silence
        self.assertGreater(join_figures(gap, RATE)[1], 0)
        self.assertLess(join_figures(faded, RATE)[0], -6.0)


class Pace(unittest.TestCase):
    def test_the_pace_counts_the_rows_of_a_beat(self):
        for speed, tempo, beat, expected in [(6, 125, 4, 125.0), (5, 125, 4, 150.0),
                                             (8, 150, 3, 150.0), (11, 250, 4, 136.4)]:
            score = parse_score(HEADER + f"speed {speed}\ntempo {tempo}\nbeat {beat}\n"
                                "pattern p\nmelody: C4\norder p")
            self.assertAlmostEqual(beats_per_minute(score), expected, places=1)


def chord(*frequencies, seconds=1.0):
    t = np.arange(int(seconds * RATE)) / RATE
    wave = sum(0.1 * np.sin(2 * np.pi * f * t) for f in frequencies)
    return np.stack([wave, wave], axis=1)


C_MAJOR = (261.63, 329.63, 392.00)
F_SHARP_MAJOR = (369.99, 466.16, 554.37)
A_MINOR = (220.00, 261.63, 329.63)


class Likeness(unittest.TestCase):
    def test_a_chord_falls_into_its_own_pitch_classes(self):
        profile = pitch_profile(chord(*C_MAJOR))
        self.assertEqual(sorted(profile.argsort()[-3:]), [3, 7, 10])   # C, E and G, A first

    def test_the_same_harmony_is_alike_a_distant_one_is_not(self):
        c = pitch_profile(chord(*C_MAJOR))
        self.assertGreater(likeness(c, pitch_profile(chord(*(2 * f for f in C_MAJOR)))), 0.99)
        self.assertGreater(likeness(c, pitch_profile(chord(*A_MINOR))), 0.5)
        self.assertLess(likeness(c, pitch_profile(chord(*F_SHARP_MAJOR))), 0.1)


class Spectra(unittest.TestCase):
    """The treble level and the mono spectrum are reckoned from one transform of both channels:
    they must equal the level of the filtered samples and the transform of the channels' mean."""

    def test_one_transform_gives_the_band_level_and_the_mono_spectrum(self):
        noise = np.random.default_rng(3).standard_normal((4411, 2)).astype(np.float32)
        for samples in (noise, noise[:4410]):   # an odd and an even length
            spectra = channel_spectra(samples)
            filtered = rms(band_only(samples, 300, RATE))
            self.assertAlmostEqual(band_rms(samples, 300, RATE), filtered, places=6)
            self.assertAlmostEqual(band_rms(samples, 300, RATE, spectra), filtered, places=6)
            power, _ = mono_power(samples, spectra)
            np.testing.assert_allclose(power, np.abs(np.fft.rfft(samples.mean(axis=1))) ** 2,
                                       rtol=1e-4, atol=1e-6 * power.max())


def level(name, bpm, rms_db=-22.0, treble_db=-24.0, harmony=C_MAJOR):
    tune = SimpleNamespace(name=name, rms_db=rms_db, treble_db=treble_db,
                           profile=pitch_profile(chord(*harmony, seconds=0.5)))
    return tune, SimpleNamespace(beat=4, speed=6, tempo=bpm)


class LevelTunesTogether(unittest.TestCase):
    def problems(self, *levels):
        import contextlib
        import io
        with contextlib.redirect_stdout(io.StringIO()):
            return level_problems(list(levels))

    def test_distinct_pieces_pass(self):
        self.assertEqual(self.problems(level("a", 120), level("b", 128, harmony=F_SHARP_MAJOR)), [])

    def test_each_shortfall_is_named(self):
        cases = [
            ("beats a minute apart", [level("a", 120), level("b", 127, harmony=F_SHARP_MAJOR)]),
            ("key and harmony", [level("a", 120), level("b", 140)]),
            ("more than 1.5 dB", [level("a", 120, rms_db=-20.0),
                                  level("b", 140, rms_db=-21.6, harmony=F_SHARP_MAJOR)]),
            ("above 300 Hz", [level("a", 120, treble_db=-22.0),
                              level("b", 140, treble_db=-24.1, harmony=F_SHARP_MAJOR)]),
        ]
        for expected, levels in cases:
            with self.subTest(expected):
                problems = self.problems(*levels)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(expected, problems[0])

    def test_the_pause_sits_a_decibel_under_the_quietest_level_tune(self):
        import contextlib
        import io
        levels = [level("a", 120, rms_db=-21.0), level("b", 140, rms_db=-22.0)]
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(pause_problems([SimpleNamespace(name="p", rms_db=-23.0)], levels), [])
            self.assertEqual(len(pause_problems([SimpleNamespace(name="p", rms_db=-22.5)], levels)), 1)


class BassShare(unittest.TestCase):
    """Small speakers play nothing under 200 Hz: no tune, a level's or a screen's, may keep more
    than 40 % of its energy there."""

    @staticmethod
    def tune(bass_share):
        # A tune sound in every other way: 70 s, quiet, centred, joined without a dip.
        return SimpleNamespace(size=1000, seconds=70.0, peak=0.5, dc=0.0, silence=0.0,
                               ends_silent=True, passes=70 * RATE, reckoned=70 * RATE,
                               join=[(-1.0, 0.0)], join_error=0.0, bass_share=bass_share)

    def test_every_kind_of_tune_keeps_its_bass_in_bounds(self):
        for kind in ("once", "loop", "pause", "level"):
            for share, fails in [(0.40, False), (0.45, True)]:
                with self.subTest(kind=kind, share=share):
                    problems = problems_of(self.tune(share), 10000, kind, None)
                    self.assertEqual(len(problems), int(fails), problems)
                    self.assertTrue(all("below 200 Hz" in problem for problem in problems))


if __name__ == "__main__":
    unittest.main()
