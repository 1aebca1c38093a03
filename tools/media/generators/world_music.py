"""The sectors' music: short loops played by the sector files' MUSIK records, synthesised here
and encoded as real OGG Vorbis and MP3."""
import math

from kvmedia.wav import write_wav

RATE = 22050

# name, target, beats per minute, chords (MIDI root + intervals), melody (MIDI, 0 = rest), timbre
TRACKS = [
    ("Holzfaellerdorf", "Data/SFX/Musik/Holzfaellerdorf.ogg", 104,
     [(48, (0, 4, 7)), (53, (0, 4, 7)), (55, (0, 4, 7)), (48, (0, 4, 7))],
     [72, 74, 76, 79, 76, 74, 72, 0, 77, 76, 74, 72, 74, 76, 72, 0], (1.0, 0.5, 0.25)),
    ("Wald", "Data/SFX/Musik/Wald.mp3", 72,
     [(45, (0, 3, 7)), (41, (0, 4, 7)), (43, (0, 4, 7)), (45, (0, 3, 7))],
     [69, 0, 72, 71, 69, 0, 67, 64, 65, 0, 67, 69, 64, 0, 0, 0], (1.0, 0.2, 0.05)),
    ("Fichtenburg", "Data/SFX/Musik/Fichtenburg.ogg", 88,
     [(50, (0, 3, 7)), (48, (0, 4, 7)), (46, (0, 4, 7)), (50, (0, 3, 7))],
     [62, 65, 69, 67, 65, 64, 62, 0, 69, 72, 70, 69, 67, 65, 62, 0], (1.0, 0.6, 0.4)),
]


def _freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


TABLE = 2048


def _wavetable(timbre):
    return [sum(a * math.sin(2 * math.pi * (k + 1) * i / TABLE) for k, a in enumerate(timbre))
            for i in range(TABLE)]


def _tone(buf, start, length, note, volume, timbre, attack, release):
    # One period of the timbre, read at the note's speed: fast enough for pure Python.
    table = _wavetable(timbre)
    step = _freq(note) * TABLE / RATE
    end = min(len(buf), start + length)
    for n in range(start, end):
        t = n - start
        env = min(1.0, t / attack, (end - n) / release)
        buf[n] += volume * env * table[int(t * step) % TABLE]


def _track(bpm, chords, melody, timbre):
    beat = int(RATE * 60 / bpm)
    bar = 4 * beat
    total = bar * len(chords)
    buf = [0.0] * total
    for i, (root, intervals) in enumerate(chords):
        for iv in intervals:  # a soft chord held over the bar
            _tone(buf, i * bar, bar, root + iv, 0.07, (1.0, 0.1), beat // 2, beat // 2)
        _tone(buf, i * bar, bar, root - 12, 0.12, (1.0, 0.3), beat // 8, beat)  # bass
    step = total // len(melody)
    for i, note in enumerate(melody):
        if note:
            _tone(buf, i * step, step, note, 0.16, timbre, RATE // 100, step // 2)
    peak = max(abs(s) for s in buf) or 1.0
    return [s * 0.8 / peak for s in buf]


def generate(out):
    for name, target, bpm, chords, melody, timbre in TRACKS:
        # Encoding is the slow part: only again when the track's notes changed.
        recipe = out.work(f"music/{name}.recipe")
        signature = repr((bpm, chords, melody, timbre, RATE))
        if out.path(target).exists() and recipe.exists() and recipe.read_text() == signature:
            continue
        wav = write_wav(out.work(f"music/{name}.wav"), _track(bpm, chords, melody, timbre), RATE)
        if target.endswith(".ogg"):
            out.encode_ogg(wav, target)
        else:
            out.encode_mp3(wav, target)
        recipe.write_text(signature)
