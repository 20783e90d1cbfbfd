"""Reads a tune's text score into plain data for the module writer.

A score is a line-oriented text file ("#" at a line's start or after a space starts a comment):

    title   Stage One
    speed   6            ticks per row
    tempo   150          beats per minute, as trackers count them (a row lasts 2.5 * speed / tempo s)
    bar     16           rows to a bar, for the reader and for counting the melody's bars
    beat    4            rows to a beat (4 when not given): with speed and tempo, the tune's pace
    global  48           the tune's overall volume, 0..64 (64 when not given)
    ends    fade         played once: the last row fades to silence; without it the tune loops,
                         its end running on into its start
    echo    echo melody 3 v20    the channel "echo" plays what "melody" plays, 3 rows later and
                                 at volume 20, through the whole order and round its loop, so
                                 that the echo of the last bar sounds in the first

    instrument lead  square   length=32 volume=40 envelope=0:64,3:50,30:40 sustain=2 fadeout=600 pan=112
    instrument kick  kick     volume=64

    channel melody lead       a channel and the instrument its notes use unless a note names another
    channel beat   kick

    pattern verse
    melody: E5 . G5 . C6:4 | D6 . ^ .
    beat:   [ kick . hat . snare . hat . ]2

    order verse verse

One token is one row: a note (C4 is middle C; C#4 or Db4 for the black keys), "." or "-" for an
empty row, "^" to release the note, or an instrument's name to play it at its own note (drums).
A note or name may add "@instrument" and "v<0-64>" for its volume; any token may add ":<rows>"
for the rows it spans (C5:4 is C5 and three empty rows, .:8 is eight empty rows). "[ ... ]N" repeats the tokens inside N times and "|" is
only a bar line for the reader. A channel may take several lines in one pattern; they join up.
Every channel named in a pattern must fill the same number of rows; unnamed channels stay silent.
"""

import re
from dataclasses import dataclass, field

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
KEY_OFF = "off"
COMMENT = re.compile(r"(^|\s)#.*")      # "#" after a space, so that F#5 stays a note

TOKEN = re.compile(
    r"^(?P<name>[A-G][#b]?\d|[a-z_]+?|\^|\.|-)"
    r"(?:@(?P<inst>[a-z_]+))?(?:v(?P<vol>\d+))?(?::(?P<rows>\d+))?$")


class ScoreError(Exception):
    pass


@dataclass
class Instrument:
    name: str
    wave: str
    options: dict


@dataclass
class Cell:
    """What one row of one channel asks for: a note (semitones from C0), a release, or nothing."""
    note: object = None          # int, KEY_OFF or None
    instrument: str = None
    volume: int = None


@dataclass
class Score:
    title: str = ""
    speed: int = 6
    tempo: int = 125
    bar: int = 16
    beat: int = 4
    global_volume: int = 64
    fades: bool = False
    instruments: list = field(default_factory=list)
    channels: list = field(default_factory=list)        # (name, default instrument)
    patterns: dict = field(default_factory=dict)        # name -> list of rows of Cells
    order: list = field(default_factory=list)
    echoes: list = field(default_factory=list)          # (channel, source channel, rows, volume)


def note_number(name):
    """C0 is 0, C4 (middle C) is 48."""
    semitone = NOTE_NAMES[name[0]]
    if name[1] == "#":
        semitone += 1
    elif name[1] == "b":
        semitone -= 1
    return semitone + 12 * int(name[-1])


def expand_repeats(tokens, where):
    """Unrolls "[ ... ]N" groups, nested or not."""
    stack = [[]]
    for token in tokens:
        if token == "[":
            stack.append([])
        elif token.startswith("]"):
            count = token[1:].lstrip("x")
            if len(stack) < 2 or not count.isdigit():
                raise ScoreError(f"{where}: unmatched or uncounted '{token}'")
            group = stack.pop()
            stack[-1].extend(group * int(count))
        else:
            stack[-1].append(token)
    if len(stack) != 1:
        raise ScoreError(f"{where}: '[' without ']'")
    return stack[0]


def parse_cells(tokens, default_instrument, instruments, where):
    cells = []
    for token in expand_repeats(tokens, where):
        if token == "|":
            continue
        match = TOKEN.match(token)
        if not match:
            raise ScoreError(f"{where}: cannot read '{token}'")
        name, inst, vol, rows = match.group("name", "inst", "vol", "rows")
        span = int(rows or 1)
        if name in (".", "-", "^"):
            first = Cell(note=KEY_OFF) if name == "^" else Cell()
            cells.extend([first] + [Cell() for _ in range(span - 1)])
            continue
        if name[0].isupper():
            note, instrument = note_number(name), inst or default_instrument
        else:
            note, instrument = None, name
        if instrument not in instruments:
            raise ScoreError(f"{where}: no instrument '{instrument}'")
        volume = int(vol) if vol is not None else None
        if volume is not None and volume > 64:
            raise ScoreError(f"{where}: volume {volume} above 64 in '{token}'")
        cells.append(Cell(note=note, instrument=instrument, volume=volume))
        cells.extend(Cell() for _ in range(span - 1))
    return cells


def parse_options(words, where):
    options = {}
    for word in words:
        key, sep, value = word.partition("=")
        if not sep:
            raise ScoreError(f"{where}: expected key=value, got '{word}'")
        options[key] = value
    return options


def parse_score(text, source="score"):
    score = Score()
    instruments = {}
    channel_instruments = {}
    current = None        # (pattern name, {channel: tokens})
    pattern_order = []

    def close_pattern():
        if current is not None:
            score.patterns[current[0]] = build_rows(current, score.channels, instruments, source)

    for number, raw in enumerate(text.splitlines(), 1):
        line = COMMENT.sub("", raw).strip()
        if not line:
            continue
        where = f"{source}:{number}"
        head, _, rest = line.partition(":")
        if current is not None and rest and head.strip() in channel_instruments:
            current[1].setdefault(head.strip(), []).extend(rest.split())
            continue
        words = line.split()
        keyword, args = words[0], words[1:]
        if keyword == "title":
            score.title = " ".join(args)
        elif keyword in ("speed", "tempo", "bar", "beat"):
            setattr(score, keyword, int(args[0]))
        elif keyword == "global":
            score.global_volume = int(args[0])
            if not 0 <= score.global_volume <= 64:
                raise ScoreError(f"{where}: global volume {score.global_volume} outside 0..64")
        elif keyword == "echo":
            if (len(args) != 4 or args[0] not in channel_instruments
                    or args[1] not in channel_instruments or not args[2].isdigit()
                    or not re.fullmatch(r"v\d+", args[3]) or int(args[3][1:]) > 64):
                raise ScoreError(f"{where}: echo needs two known channels, rows and a volume")
            score.echoes.append((args[0], args[1], int(args[2]), int(args[3][1:])))
        elif keyword == "ends":
            if args != ["fade"]:
                raise ScoreError(f"{where}: a tune ends only with 'fade'")
            score.fades = True
        elif keyword == "instrument":
            if len(args) < 2:
                raise ScoreError(f"{where}: instrument needs a name and a wave")
            instruments[args[0]] = Instrument(args[0], args[1], parse_options(args[2:], where))
            score.instruments.append(instruments[args[0]])
        elif keyword == "channel":
            if len(args) != 2 or args[1] not in instruments:
                raise ScoreError(f"{where}: channel needs a name and a known instrument")
            channel_instruments[args[0]] = args[1]
            score.channels.append((args[0], args[1]))
        elif keyword == "pattern":
            close_pattern()
            current = (args[0], {})
            pattern_order.append(args[0])
        elif keyword == "order":
            close_pattern()
            current = None
            score.order.extend(args)
        else:
            raise ScoreError(f"{where}: unknown line '{line}'")
    close_pattern()

    for name in score.order:
        if name not in score.patterns:
            raise ScoreError(f"{source}: order names unknown pattern '{name}'")
    if not score.order:
        raise ScoreError(f"{source}: no order")
    if score.echoes:
        add_echoes(score)
    return score


def add_echoes(score):
    """Fills the echo channels: each order entry becomes its own pattern, since an entry's echo
    depends on what came before it."""
    names = [name for name, _ in score.channels]
    instances = [[list(row) for row in score.patterns[name]] for name in score.order]
    for channel, source, delay, volume in score.echoes:
        to, origin = names.index(channel), names.index(source)
        heard = [row[origin] for rows in instances for row in rows]
        echoed = [Cell(c.note, c.instrument, volume if c.note != KEY_OFF else None)
                  if c.note is not None or c.instrument else Cell() for c in heard]
        echoed = echoed[-delay:] + echoed[:-delay] if delay else echoed
        flat = (row for rows in instances for row in rows)
        for row, cell in zip(flat, echoed):
            row[to] = cell
    score.patterns = {f"{name}@{index}": rows
                      for index, (name, rows) in enumerate(zip(score.order, instances))}
    score.order = list(score.patterns)


def build_rows(pattern, channels, instruments, source):
    """Turns one pattern's channel lines into rows of cells, one cell per channel."""
    name, lines = pattern
    columns = {}
    for channel, default in channels:
        if channel in lines:
            where = f"{source}: pattern {name}, channel {channel}"
            columns[channel] = parse_cells(lines[channel], default, instruments, where)
    lengths = {len(cells) for cells in columns.values()}
    if len(lengths) != 1:
        detail = ", ".join(f"{c}={len(v)}" for c, v in columns.items())
        raise ScoreError(f"{source}: pattern {name} has channels of different lengths ({detail})")
    rows = lengths.pop()
    if not 1 <= rows <= 256:
        raise ScoreError(f"{source}: pattern {name} has {rows} rows (1 to 256 allowed)")
    return [[columns[c][r] if c in columns else Cell() for c, _ in channels] for r in range(rows)]


def beats_per_minute(score):
    """The pace a listener counts: a row lasts 2.5 * speed / tempo seconds."""
    return 60 / (score.beat * 2.5 * score.speed / score.tempo)


def channel_bars(score, channel):
    """The bars one channel plays through the order, each a tuple of its rows' cells."""
    index = [name for name, _ in score.channels].index(channel)
    cells = [row[index] for name in score.order for row in score.patterns[name]]
    keys = [(c.note, c.instrument, c.volume) for c in cells]
    return [tuple(keys[i:i + score.bar]) for i in range(0, len(keys), score.bar)]
