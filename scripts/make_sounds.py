#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/audio/.

Writes one 16-bit mono WAV per sound kind (button click, enemy hit, enemy
destroyed, level victory, level defeat) and, when the system's Vorbis encoder
library (libvorbisenc) can be loaded, the victory fanfare again as OGG Vorbis,
into tests/engine/audio/data/ (the game plays the WAV; the tests read both).
Only the Python standard library is used; the encoder is reached through
ctypes. Every run writes the same bytes, so the files can be committed.

    scripts/make_sounds.py [--out DIR]
"""

import argparse
import ctypes
import ctypes.util
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TWO_PI = 2.0 * math.pi


def tone(freq, seconds, harmonics=(1.0,), attack=0.005, decay=None, vibrato=0.0):
    """A note built from harmonics, with a short attack and an exponential or linear tail."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 + vibrato * math.sin(TWO_PI * 5.5 * t))
        phase += TWO_PI * f / RATE
        s = sum(a * math.sin((k + 1) * phase) for k, a in enumerate(harmonics))
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is None:
            env *= 1.0 - i / n
        else:
            env *= math.exp(-t / decay)
        out.append(s * env)
    return out


def sweep(f0, f1, seconds, decay):
    """A sine whose pitch glides exponentially from f0 to f1."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (i / n)
        phase += TWO_PI * f / RATE
        out.append(math.sin(phase) * math.exp(-t / decay))
    return out


def noise(seconds, decay, rng, smoothing=0.0):
    """Decaying white noise; smoothing in [0, 1) low-passes it."""
    n = int(seconds * RATE)
    out = []
    last = 0.0
    for i in range(n):
        t = i / RATE
        v = rng.uniform(-1.0, 1.0)
        last = smoothing * last + (1.0 - smoothing) * v
        out.append(last * math.exp(-t / decay))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def scale(samples, gain):
    return [s * gain for s in samples]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def normalise(samples, peak=0.85):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade_out(samples, seconds=0.01):
    n = min(len(samples), int(seconds * RATE))
    for i in range(n):
        samples[len(samples) - n + i] *= 1.0 - (i + 1) / n
    return samples


def button_click(rng):
    return mix(tone(1400.0, 0.045, harmonics=(1.0, 0.3), attack=0.001, decay=0.008),
               scale(noise(0.01, 0.002, rng), 0.4))


def enemy_hit(rng):
    return mix(sweep(320.0, 110.0, 0.16, 0.05),
               scale(noise(0.06, 0.012, rng, smoothing=0.5), 0.6))


def enemy_destroyed(rng):
    return mix(sweep(900.0, 90.0, 0.42, 0.12),
               scale(noise(0.35, 0.08, rng, smoothing=0.85), 0.9),
               scale(sweep(1800.0, 300.0, 0.12, 0.03), 0.3))


def miss(rng):
    # A soft, short "thup" with a breath of air: heard, but never mistaken for a hit.
    return mix(tone(210.0, 0.11, harmonics=(1.0, 0.25), attack=0.004, decay=0.035),
               scale(noise(0.08, 0.02, rng, smoothing=0.9), 0.35))


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


BRASS = (1.0, 0.5, 0.33, 0.2, 0.1)


def level_victory(rng):
    # C5 E5 G5, then a held C6.
    notes = [(3, 0.14), (7, 0.14), (10, 0.14), (15, 0.7)]
    parts = []
    for semis, length in notes:
        decay = 0.35 if length > 0.5 else None
        parts.append(tone(note_hz(semis), length, harmonics=BRASS, attack=0.01, decay=decay,
                          vibrato=0.004 if length > 0.5 else 0.0))
    return concat(*parts)


def level_defeat(rng):
    # G4 down by semitones to E4, the last note drooping.
    notes = [(-2, 0.22), (-3, 0.22), (-4, 0.22), (-5, 0.75)]
    parts = []
    for semis, length in notes:
        decay = 0.4 if length > 0.5 else None
        parts.append(tone(note_hz(semis), length, harmonics=(1.0, 0.6, 0.25), attack=0.02,
                          decay=decay, vibrato=0.012 if length > 0.5 else 0.0))
    return concat(*parts)


SOUNDS = [
    ("button_click", button_click),
    ("enemy_hit", enemy_hit),
    ("enemy_destroyed", enemy_destroyed),
    ("level_victory", level_victory),
    ("level_defeat", level_defeat),
    ("miss", miss),
]

# Sounds quieter than the rest, by their peak.
PEAKS = {"miss": 0.4}
# Under every effect: the music's peak, before its source's own volume.
MUSIC_PEAK = 0.5


# The music: 16 bars of 4/4 at 120 beats a minute (32 s) over C, G, Am, F,
# two bars each, twice. A soft bass on the beats, a plucked arpeggio in
# eighths, a hushed tick on the off-beats and, the second time round, a
# simple tune above. At a lower rate than the effects: it holds nothing high.
MUSIC_RATE = 16000
BEAT = 0.5
BARS = 16
CHORDS = [(-9, [3, 7, 10]), (-14, [-2, 2, 5]), (-12, [0, 3, 7]), (-16, [-4, 0, 3])]  # root, triad (from A4)
TUNE = [(15, 2), (14, 1), (12, 1), (10, 4), (14, 2), (12, 2), (10, 2), (7, 2),
        (12, 2), (10, 1), (8, 1), (7, 4), (8, 2), (7, 2), (5, 3), (3, 1)]  # (semitones, beats)
PLUCK = (1.0, 0.45, 0.2, 0.08)
SOFT = (1.0, 0.3, 0.08)


def music_note(freq, seconds, harmonics, attack, decay):
    n = int(seconds * MUSIC_RATE)
    step = TWO_PI * freq / MUSIC_RATE
    out = []
    for i in range(n):
        t = i / MUSIC_RATE
        phase = step * i
        s = sum(a * math.sin((k + 1) * phase) for k, a in enumerate(harmonics))
        out.append(s * min(1.0, t / attack) * math.exp(-t / decay) * min(1.0, (n - i) / (0.01 * MUSIC_RATE)))
    return out


def music(rng):
    length = int(BARS * 4 * BEAT * MUSIC_RATE)
    track = [0.0] * length

    def add(samples, at_seconds, gain):
        start = int(round(at_seconds * MUSIC_RATE))
        for i, v in enumerate(samples):
            track[(start + i) % length] += v * gain

    cache = {}

    def note(semis, seconds, harmonics, attack, decay):
        key = (semis, seconds, harmonics, attack, decay)
        if key not in cache:
            cache[key] = music_note(note_hz(semis), seconds, harmonics, attack, decay)
        return cache[key]

    tick = noise(0.04, 0.008, rng, smoothing=0.3)
    for bar in range(BARS):
        root, triad = CHORDS[(bar // 2) % len(CHORDS)]
        at = bar * 4 * BEAT
        for beat in range(4):
            add(note(root, 0.45, SOFT, 0.01, 0.25), at + beat * BEAT, 0.55)
            add(tick, at + beat * BEAT + BEAT / 2, 0.06)
        pattern = [triad[0], triad[1], triad[2], triad[1] + 12, triad[2], triad[1], triad[0] + 12, triad[2]]
        for k, semis in enumerate(pattern):
            add(note(semis, 0.6, PLUCK, 0.004, 0.18), at + k * BEAT / 2, 0.28)
    at = BARS // 2 * 4 * BEAT
    for semis, beats in TUNE:
        add(note(semis, beats * BEAT + 0.3, SOFT, 0.03, 0.5 + 0.2 * beats), at, 0.3)
        at += beats * BEAT
    return track


def write_wav(path, samples, rate=RATE):
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)


class OggPacket(ctypes.Structure):
    _fields_ = [("packet", ctypes.POINTER(ctypes.c_ubyte)), ("bytes", ctypes.c_long),
                ("b_o_s", ctypes.c_long), ("e_o_s", ctypes.c_long),
                ("granulepos", ctypes.c_int64), ("packetno", ctypes.c_int64)]


class OggPage(ctypes.Structure):
    _fields_ = [("header", ctypes.POINTER(ctypes.c_ubyte)), ("header_len", ctypes.c_long),
                ("body", ctypes.POINTER(ctypes.c_ubyte)), ("body_len", ctypes.c_long)]


def load_library(short, soname):
    for name in (soname, ctypes.util.find_library(short)):
        if not name:
            continue
        try:
            return ctypes.CDLL(name)
        except OSError:
            pass
    return None


def vorbis_libraries():
    ogg = load_library("ogg", "libogg.so.0")
    vorbis = load_library("vorbis", "libvorbis.so.0")
    enc = load_library("vorbisenc", "libvorbisenc.so.2")
    if not (ogg and vorbis and enc):
        return None
    vorbis.vorbis_analysis_buffer.restype = ctypes.POINTER(ctypes.POINTER(ctypes.c_float))
    enc.vorbis_encode_init_vbr.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_long,
                                           ctypes.c_float]
    return ogg, vorbis, enc


def write_ogg(path, samples, libs, quality=0.3, serial=0x51CEF1):
    """Encodes mono samples as OGG Vorbis. The library's state structs are
    opaque here; generous buffers stand in for them."""
    ogg, vorbis, enc = libs

    def opaque():
        return ctypes.create_string_buffer(8192)

    vi, vc, vd, vb, os_ = opaque(), opaque(), opaque(), opaque(), opaque()
    vorbis.vorbis_info_init(vi)
    if enc.vorbis_encode_init_vbr(vi, 1, RATE, quality) != 0:
        vorbis.vorbis_info_clear(vi)
        raise RuntimeError("the Vorbis encoder refused its settings")
    vorbis.vorbis_comment_init(vc)
    vorbis.vorbis_analysis_init(vd, vi)
    vorbis.vorbis_block_init(vd, vb)
    ogg.ogg_stream_init(os_, serial)

    out = bytearray()
    page = OggPage()

    def take_page():
        out.extend(ctypes.string_at(page.header, page.header_len))
        out.extend(ctypes.string_at(page.body, page.body_len))

    headers = [OggPacket(), OggPacket(), OggPacket()]
    vorbis.vorbis_analysis_headerout(vd, vc, *[ctypes.byref(h) for h in headers])
    for h in headers:
        ogg.ogg_stream_packetin(os_, ctypes.byref(h))
    while ogg.ogg_stream_flush(os_, ctypes.byref(page)):
        take_page()

    def drain():
        packet = OggPacket()
        while vorbis.vorbis_analysis_blockout(vd, vb) == 1:
            vorbis.vorbis_analysis(vb, None)
            vorbis.vorbis_bitrate_addblock(vb)
            while vorbis.vorbis_bitrate_flushpacket(vd, ctypes.byref(packet)):
                ogg.ogg_stream_packetin(os_, ctypes.byref(packet))
                while ogg.ogg_stream_pageout(os_, ctypes.byref(page)):
                    take_page()

    block = 1024
    for start in range(0, len(samples), block):
        chunk = samples[start:start + block]
        buffers = vorbis.vorbis_analysis_buffer(vd, len(chunk))
        channel = buffers[0]
        for i, s in enumerate(chunk):
            channel[i] = s
        vorbis.vorbis_analysis_wrote(vd, len(chunk))
        drain()
    vorbis.vorbis_analysis_wrote(vd, 0)
    drain()
    while ogg.ogg_stream_flush(os_, ctypes.byref(page)):
        take_page()

    ogg.ogg_stream_clear(os_)
    vorbis.vorbis_block_clear(vb)
    vorbis.vorbis_dsp_clear(vd)
    vorbis.vorbis_comment_clear(vc)
    vorbis.vorbis_info_clear(vi)
    with open(path, "wb") as f:
        f.write(out)


def main():
    default_out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")
    parser = argparse.ArgumentParser(description="Synthesise the game's sound effects.")
    parser.add_argument("--out", default=default_out, help="folder to write into")
    default_ogg_out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "audio", "data")
    parser.add_argument("--ogg-out", default=default_ogg_out, help="folder of the OGG test sample")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    rendered = {}
    for name, make in SOUNDS:
        samples = fade_out(normalise(make(random.Random(name)), PEAKS.get(name, 0.85)))
        rendered[name] = samples
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print(f"wrote {os.path.normpath(path)} ({len(samples) / RATE:.2f} s)")
    # No fade at the ends: the loop's last sample runs on into its first.
    samples = normalise(music(random.Random("music")), MUSIC_PEAK)
    path = os.path.join(args.out, "music.wav")
    write_wav(path, samples, MUSIC_RATE)
    print(f"wrote {os.path.normpath(path)} ({len(samples) / MUSIC_RATE:.2f} s)")

    libs = vorbis_libraries()
    if libs is None:
        print("libvorbisenc not found: OGG skipped", file=sys.stderr)
        return 0
    # The game plays the WAV; the OGG twin is the audio tests' Vorbis sample.
    path = os.path.join(args.ogg_out, "level_victory.ogg")
    write_ogg(path, rendered["level_victory"], libs)
    print(f"wrote {os.path.normpath(path)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
