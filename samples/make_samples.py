#!/usr/bin/env python3
"""Writes the sample results files that come with the program.

Every file is made from a fixed seed, so running this again gives the same bytes:

  python3 samples/make_samples.py           write the files beside this script
  python3 samples/make_samples.py --check   only compare them with what is there

lotto649.txt  a six-number lotto of 1..49, drawn on Wednesdays and Saturdays: 180 drawings, so
              that drawings can be added up to the limit of 200 a file
full649.txt   the same lotto with all its 200 drawings, the most a file may hold
daily3.ca     a three-digit daily game; digits repeat and every 0 is written as 10
decco.txt     a four-card game, one card of each suit, ace 1 .. king 13
"""

import datetime
import pathlib
import sys


class Lcg:
    """A 32-bit linear congruential generator, so the files do not depend on a library's."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def below(self, n):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % n


def date_text(day):
    return f"{day.month}/{day.day}/{day.year % 100:02d}"


def drawing_days(first, weekdays, count):
    day, days = first, []
    while len(days) < count:
        if day.weekday() in weekdays:
            days.append(day)
        day += datetime.timedelta(days=1)
    return days


def lines(days, draw):
    return "".join(date_text(d) + "".join(" " + str(n) for n in draw()) + "\r\n" for d in days)


def lotto649_history(count):
    """The first count drawings of the lotto's 200."""
    rng = Lcg(649)

    def draw():
        balls = list(range(1, 50))
        return sorted(balls.pop(rng.below(len(balls))) for _ in range(6))

    return lines(drawing_days(datetime.date(1991, 1, 2), {2, 5}, 200)[:count], draw)


def daily3():
    rng = Lcg(3)
    return lines(drawing_days(datetime.date(1992, 9, 1), {0, 1, 2, 3, 4, 5}, 200),
                 lambda: [rng.below(10) or 10 for _ in range(3)])


def decco():
    rng = Lcg(4)
    return lines(drawing_days(datetime.date(1992, 11, 2), {0, 1, 2, 3, 4, 5, 6}, 150),
                 lambda: [1 + rng.below(13) for _ in range(4)])


SAMPLES = {
    "lotto649.txt": lambda: lotto649_history(180),
    "full649.txt": lambda: lotto649_history(200),
    "daily3.ca": daily3,
    "decco.txt": decco,
}


def main():
    here = pathlib.Path(__file__).resolve().parent
    check = "--check" in sys.argv[1:]
    differ = []
    for name, make in SAMPLES.items():
        data = make().encode("ascii")
        path = here / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                differ.append(name)
        else:
            path.write_bytes(data)
    if differ:
        print("differs from its generator: " + ", ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
