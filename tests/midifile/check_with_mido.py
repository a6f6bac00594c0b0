#!/usr/bin/python3
"""Reads every MIDI file quenbar-tool retune writes with Python's mido, a
decoder that is not the project's own, and checks it against the song it came
from: the same tempo map and meta events at the same ticks, the system-exclusive
events kept, every note starting and ending at its tick, and each note sounding
the list's frequency from its bend (MPE, per-channel bend) or from the
single-note tuning change before it (MTS just in time).

usage: check_with_mido.py QUENBAR_TOOL DATA_DIR WORK_DIR
Exits 1 on any finding, and when mido is missing (Debian package python3-mido).
"""

import math
import os
import subprocess
import sys

try:
    import mido
except ImportError:
    print("mido is missing: install the Debian package python3-mido", file=sys.stderr)
    sys.exit(1)

C4 = 261.6255653
JUST5 = [1, 16 / 15, 9 / 8, 6 / 5, 5 / 4, 4 / 3, 45 / 32, 3 / 2, 8 / 5, 5 / 3, 9 / 5, 15 / 8]
JUST7 = [1, 15 / 14, 9 / 8, 7 / 6, 5 / 4, 4 / 3, 7 / 5, 3 / 2, 8 / 5, 5 / 3, 7 / 4, 15 / 8]


def nineteen(channel, key):
    return C4 * 2 ** ((key - 60) / 19)


def just(channel, key):
    ratios = JUST5 if channel == 1 else JUST7 if channel == 2 else None
    if ratios is None:
        return 440 * 2 ** ((key - 69) / 12)
    octave, degree = divmod(key - 60, 12)
    return C4 * 2 ** octave * ratios[degree]


LISTS = {"nineteen-equal.tun": nineteen, "just-two-channels.msf": just}
# Bend range of the notes, and the largest error of the rounding (cents).
METHODS = {"mpe": (48, 0.3), "bend": (2, 0.013), "mts": (None, 0.004)}

findings = []


def check(holds, what):
    if not holds:
        findings.append(what)
    return holds


def absolute(track):
    tick = 0
    for message in track:
        tick += message.time
        yield tick, message


def merged(midi):
    return list(absolute(mido.merge_tracks(midi.tracks)))


def semitones(freq):
    return 69 + 12 * math.log2(freq / 440)


def is_note_on(message):
    return message.type == "note_on" and message.velocity > 0


def is_note_off(message):
    return message.type == "note_off" or (message.type == "note_on" and message.velocity == 0)


def compare(song, out, name, wanted, method):
    rng, tolerance = METHODS[method]
    song_events = merged(song)
    out_events = merged(out)
    check(out.type == 0 and len(out.tracks) == 1, f"{name}: not one track of format 0")
    check(out.ticks_per_beat == song.ticks_per_beat, f"{name}: division {out.ticks_per_beat}")

    def metas(events):
        return [(t, str(m.copy(time=0))) for t, m in events
                if m.is_meta and m.type != "end_of_track"]

    check(metas(out_events) == metas(song_events), f"{name}: meta events differ")
    tempos = [(t, m.tempo) for t, m in out_events if m.type == "set_tempo"]
    check(tempos == [(0, 500000), (192, 400000)], f"{name}: tempo map {tempos}")
    song_sysex = [(t, m.data) for t, m in song_events if m.type == "sysex"]
    out_sysex = [(t, m.data) for t, m in out_events if m.type == "sysex"]
    check(all(s in out_sysex for s in song_sysex), f"{name}: a system-exclusive event is lost")
    check(song_events[-1][0] == out_events[-1][0], f"{name}: ends at {out_events[-1][0]}")

    notes_in = [(t, m.channel + 1, m.note) for t, m in song_events if is_note_on(m)]
    ends_in = sorted(t for t, m in song_events if is_note_off(m))
    notes_out = []
    bends = {}
    retuned = {}
    sounding = {}
    for tick, message in out_events:
        if message.type == "pitchwheel":
            bends[message.channel] = message.pitch
        elif message.type == "sysex" and list(message.data[:6]) == [0x7F, 0x7F, 8, 2, 0, 1]:
            key, xx, yy, zz = message.data[6:10]
            retuned[key] = xx + (yy * 128 + zz) / 16384
        elif is_note_on(message):
            if method != "mts":
                check(sounding.get(message.channel, 0) == 0,
                      f"{name}: two notes at once on channel {message.channel + 1}")
            sounding[message.channel] = sounding.get(message.channel, 0) + 1
            if rng is None:
                heard = retuned.get(message.note, message.note)
            else:
                heard = message.note + bends.get(message.channel, 0) / 8192 * rng
            notes_out.append((tick, message.channel + 1, heard))
        elif is_note_off(message):
            sounding[message.channel] = sounding.get(message.channel, 0) - 1
    ends_out = sorted(t for t, m in out_events if is_note_off(m))
    check(ends_out == ends_in, f"{name}: notes end at {ends_out}, the song at {ends_in}")
    check(all(n == 0 for n in sounding.values()), f"{name}: notes left sounding")
    if not check(len(notes_out) == len(notes_in), f"{name}: {len(notes_out)} notes"):
        return
    for (tick_in, channel, key), (tick_out, out_channel, heard) in zip(notes_in, notes_out):
        check(tick_out == tick_in, f"{name}: channel {channel} key {key} at {tick_out}")
        if method == "mpe":
            check(2 <= out_channel <= 16, f"{name}: a note on channel {out_channel}")
        cents = 100 * (heard - semitones(wanted(channel, key)))
        check(abs(cents) <= tolerance,
              f"{name}: channel {channel} key {key} off by {cents:+.4f} cents")


def main():
    tool, data, work = sys.argv[1:4]
    os.makedirs(work, exist_ok=True)
    song_path = os.path.join(data, "song.mid")
    song = mido.MidiFile(song_path)
    written = 0
    for list_name, wanted in LISTS.items():
        for method in METHODS:
            name = f"{list_name} {method}"
            out_path = os.path.join(work, f"{os.path.splitext(list_name)[0]}-{method}.mid")
            run = subprocess.run([tool, "retune", os.path.join(data, list_name), song_path,
                                  "-o", out_path, "--method", method],
                                 capture_output=True, text=True)
            if not check(run.returncode == 0, f"{name}: exit {run.returncode}: {run.stderr}"):
                continue
            compare(song, mido.MidiFile(out_path), name, wanted, method)
            written += 1
    for finding in findings:
        print(finding, file=sys.stderr)
    print(f"{written} written files read by mido {mido.__version__}, "
          f"{len(findings)} finding(s)")
    sys.exit(1 if findings or written == 0 else 0)


if __name__ == "__main__":
    main()
