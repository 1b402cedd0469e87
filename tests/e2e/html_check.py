#!/usr/bin/env python3
"""Opens a back-test report in headless Chromium and checks what a reader would see.

  html_check.py REPORT ARTEFACT_DIR [--expect KEY=VALUE ...] [--verdict TEXT] [--text TEXT ...]
                [--name NAME] [--dom-only]

- The report itself: no script, no address outside the file, the report's mark.
- The DOM Chromium renders (--dump-dom): the five charts, their bars, points and table rows as
  expected, the verdict and the given texts.
- Nothing overflows: a copy of the report with a small check script (only in that copy) is
  laid out in frames 390 and 1280 wide; the script measures every SVG text against its chart
  and the page's width and posts what sticks out.
- Printed (to PDF), the top and each chart on a page of its own.
- Screenshots 1280 and 390 wide of the whole page, and the first screen 1280 wide in a
  browser that prefers dark, kept in ARTEFACT_DIR and checked not to be blank (decoded here,
  the share of pixels off the background and the count of colours) and on a ground of the
  scheme asked for.

Chromium is $QV_CHROMIUM or the first of chromium, chromium-browser on PATH. It runs headless
with a fresh profile folder, without network helpers, and without the sandbox only when running
as root (where Chromium refuses to start with it).
"""

import argparse
import html
import html.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

SECTIONS = ["best-of-all", "top-methods", "walk-forward", "numbers", "hit-dates"]

CHECK_SCRIPT = """<script>
window.addEventListener('load', () => {
  const height = document.documentElement.scrollHeight;
  for (const d of document.querySelectorAll('details')) d.open = true;
  const width = document.documentElement.clientWidth;
  const out = [];
  if (document.documentElement.scrollWidth > width)
    out.push('the page is ' + document.documentElement.scrollWidth + ' wide in ' + width);
  for (const e of document.querySelectorAll('body *')) {
    if (e.closest('svg') || e.closest('.table-wrap')) continue;
    const r = e.getBoundingClientRect();
    if (r.width > 0 && (r.left < -0.5 || r.right > width + 0.5))
      out.push(e.tagName + ' "' + e.textContent.slice(0, 40) + '" at ' + r.left.toFixed(1) + '..' + r.right.toFixed(1));
  }
  for (const t of document.querySelectorAll('svg text')) {
    const r = t.getBoundingClientRect(), s = t.ownerSVGElement.getBoundingClientRect();
    if (r.left < s.left - 0.5 || r.right > s.right + 0.5 || r.top < s.top - 0.5 || r.bottom > s.bottom + 0.5)
      out.push('chart text "' + t.textContent + '" at ' + r.left.toFixed(1) + '..' + r.right.toFixed(1) +
               ' beyond its chart ' + s.left.toFixed(1) + '..' + s.right.toFixed(1));
  }
  const texts = document.querySelectorAll('svg text').length;
  parent.postMessage(JSON.stringify({width: width, height: height,
                                     texts: texts, overflow: out}), '*');
});
</script>"""

FRAME_PAGE = """<!DOCTYPE html><html><body style="margin:0">
<iframe id="f" src="{src}" style="width:{width}px;height:2000px;border:0"></iframe>
<pre id="result">waiting</pre>
<script>
window.addEventListener('message', (m) => {{ document.getElementById('result').textContent = m.data; }});
</script></body></html>"""


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def find_chromium():
    named = os.environ.get("QV_CHROMIUM")
    if named:
        return named
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    fail("no chromium: install Debian's chromium package (scripts/setup.sh --for-tests does) or set QV_CHROMIUM")


def run_chromium(chromium, args):
    profile = tempfile.mkdtemp(prefix="qv-chromium-")
    command = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--hide-scrollbars", "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    try:
        done = subprocess.run(command + args, capture_output=True, timeout=120)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    if done.returncode != 0:
        fail("chromium ended with status %d: %s" % (done.returncode, done.stderr.decode(errors="replace")[-2000:]))
    return done.stdout.decode("utf-8", errors="replace")


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children, self.text = tag, dict(attrs), parent, [], []

    def classes(self):
        return (self.attrs.get("class") or "").split()

    def walk(self):
        for c in self.children:
            yield c
            yield from c.walk()

    def find(self, tag, cls=None):
        return [n for n in self.walk() if n.tag == tag and (cls is None or cls in n.classes())]

    def all_text(self):
        return "".join(self.text) + "".join(c.all_text() for c in self.children)


VOID = {"meta", "link", "br", "img", "input", "hr", "col", "area", "base", "wbr", "source"}


class TreeBuilder(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#root", [], None)
        self.current = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.current)
        self.current.children.append(node)
        if tag not in VOID:
            self.current = node

    def handle_startendtag(self, tag, attrs):
        self.current.children.append(Node(tag, attrs, self.current))

    def handle_endtag(self, tag):
        n = self.current
        while n is not self.root and n.tag != tag:
            n = n.parent
        if n is not self.root:
            self.current = n.parent

    def handle_data(self, data):
        self.current.text.append(data)


def parse(text):
    builder = TreeBuilder()
    builder.feed(text)
    return builder.root


def png_pixels(path, most_rows):
    """Width, height and the first most_rows rows of an 8-bit RGB or RGBA PNG as bytes
    (filters undone)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or colour not in (2, 6):
                fail("%s: a PNG of depth %d colour type %d" % (path, depth, colour))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(min(height, most_rows)):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif f == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + previous[i]) >> 1)) & 255
        elif f == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def check_not_blank(path, width, dark=False):
    # The top of the page (the verdict, the facts and the first chart or two) is looked at:
    # decoding every row in Python would take longer than the browser.
    w, h, channels, rows = png_pixels(path, 1500)
    if w != width:
        fail("%s is %d wide, not %d" % (path, w, width))
    counts = {}
    for row in rows[::2]:
        for x in range(0, len(row), channels * 2):
            key = row[x:x + 3]
            counts[key] = counts.get(key, 0) + 1
    total = sum(counts.values())
    background = max(counts.values())
    inked = 1 - background / total
    if len(counts) < 20 or inked < 0.03:
        fail("%s looks blank: %d colours, %.1f %% of the pixels off the background" % (path, len(counts), inked * 100))
    # The page's ground follows the browser's colour scheme.
    ground = max(counts, key=counts.get)
    light = sum(ground) / 3
    if (dark and light > 80) or (not dark and light < 200):
        fail("%s: the ground is %s in a %s browser" % (path, tuple(ground), "dark" if dark else "light"))
    return len(counts), inked, h


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("report")
    parser.add_argument("artefacts")
    parser.add_argument("--expect", action="append", default=[], help="KEY=COUNT, see the checks below")
    parser.add_argument("--verdict", default="")
    parser.add_argument("--text", action="append", default=[], help="a text the page must show")
    parser.add_argument("--name", default="report", help="the file names of the artefacts begin with this")
    parser.add_argument("--dom-only", action="store_true", help="only the file and the rendered DOM")
    a = parser.parse_args()
    expect = {k: int(v) for k, v in (e.split("=", 1) for e in a.expect)}
    chromium = find_chromium()
    os.makedirs(a.artefacts, exist_ok=True)
    source = open(a.report, encoding="utf-8").read()

    # The file: no script, nothing fetched from elsewhere, known as a report.
    lowered = source.lower()
    for banned in ("<script", "http://", "https://", "<link", "<img", "<iframe", "@import", "url("):
        if banned in lowered:
            fail("the report holds " + banned)
    if '<meta name="generator" content="Quorvantixel back test report">' not in source[:4096]:
        fail("the report lacks its mark")

    work = tempfile.mkdtemp(prefix="qv-html-check-")
    try:
        report = os.path.join(work, "report.html")
        shutil.copyfile(a.report, report)
        url = "file://" + report

        # What Chromium renders.
        dom = parse(run_chromium(chromium, ["--dump-dom", url]))
        sections = {s.attrs.get("id"): s for s in dom.find("section")}
        for sid in SECTIONS:
            if sid not in sections:
                fail("no chart " + sid + " in the rendered page")
            s = sections[sid]
            if not s.find("h2") or not s.find("p", "caption") or not s.find("svg") or not s.find("details"):
                fail(sid + " lacks its title, caption, picture or table")

        def rows(sid):
            return len(sections[sid].find("tbody")[0].find("tr"))

        def count(sid, tag, cls):
            return len(sections[sid].find(tag, cls))

        b = sections["best-of-all"]
        if count("best-of-all", "rect", "bar") != rows("best-of-all") or rows("best-of-all") < 3:
            fail("the histogram has %d bars and %d rows" % (count("best-of-all", "rect", "bar"), rows("best-of-all")))
        if expect.get("mark", 1) and len(b.find("line", "mark")) != 1:
            fail("the histogram does not mark the file's best once")
        histories = sum(int(r.find("td")[1].all_text()) for r in b.find("tbody")[0].find("tr"))
        if "trials" in expect and histories != expect["trials"]:
            fail("the histogram counts %d fair histories, not %d" % (histories, expect["trials"]))

        checks = [
            ("top", count("top-methods", "rect", "bar"), "bars of the top methods"),
            ("top", count("top-methods", "line", "own95"), "ticks of the top methods"),
            ("top", rows("top-methods"), "rows of the top methods"),
            ("walk", rows("walk-forward"), "rows of the walk-forward"),
            ("range", count("numbers", "rect", "bar"), "bars of the numbers (times drawn and since last)"),
            ("range", rows("numbers"), "rows of the numbers"),
            ("drawings", rows("hit-dates"), "rows of the hit dates"),
            ("strips", count("hit-dates", "rect", "strip"), "strips of the hit dates"),
        ]
        for key, got, what in checks:
            if key not in expect:
                continue
            want = expect[key] * (2 if what.startswith("bars of the numbers") else 1)
            if got != want:
                fail("%d %s, expected %d" % (got, what, want))
        if "walk" in expect:
            lines = [p for p in sections["walk-forward"].find("polyline") if "hits-line" in p.classes()]
            points = len(lines[0].attrs.get("points", "").split()) if lines else 0
            if points != expect["walk"]:
                fail("the walk-forward line has %d points, expected %d" % (points, expect["walk"]))
        verdicts = dom.find("p", "verdict")
        if a.verdict and (not verdicts or " ".join(verdicts[0].all_text().split()) != " ".join(a.verdict.split())):
            fail("the verdict reads %r" % (verdicts[0].all_text() if verdicts else None))
        page_text = " ".join(dom.all_text().split())
        for t in a.text:
            if t not in page_text:
                fail("the page does not show %r" % t)

        if a.dom_only:
            print("PASS")
            return

        # Nothing sticks out, 390 and 1280 wide.
        checked = os.path.join(work, "checked.html")
        open(checked, "w", encoding="utf-8").write(source.replace("</body>", CHECK_SCRIPT + "</body>", 1))
        heights = {}
        for width in (390, 1280):
            frame = os.path.join(work, "frame%d.html" % width)
            open(frame, "w").write(FRAME_PAGE.format(src="checked.html", width=width))
            out = parse(run_chromium(chromium, ["--window-size=1400,2100", "--virtual-time-budget=10000",
                                                "--dump-dom", "file://" + frame]))
            pre = [p for p in out.find("pre") if p.attrs.get("id") == "result"]
            try:
                result = json.loads(pre[0].all_text())
            except (IndexError, ValueError):
                fail("the check at %d wide reported nothing: %r" % (width, pre[0].all_text() if pre else None))
            if result["width"] > width or result["width"] < width - 20:
                fail("the page was laid out %d wide, not %d" % (result["width"], width))
            if result["texts"] < 50:
                fail("only %d chart texts at %d wide" % (result["texts"], width))
            if result["overflow"]:
                fail("%d wide, sticking out:\n  " % width + "\n  ".join(result["overflow"][:20]))
            heights[width] = result["height"]

        # Printed: the top on a page of its own, and every chart on the next page, whole.
        pdf = os.path.join(work, "printed.pdf")
        run_chromium(chromium, ["--no-pdf-header-footer", "--print-to-pdf=" + pdf, url])
        pages = len(re.findall(rb"/Type\s*/Page(?![a-zA-Z])", open(pdf, "rb").read()))
        if pages != 1 + len(SECTIONS):
            fail("printed on %d pages, not %d" % (pages, 1 + len(SECTIONS)))

        # Screenshots of the whole page, and of its first screen in a browser that prefers dark.
        for width, dark in ((1280, False), (390, False), (1280, True)):
            shot = os.path.join(a.artefacts, "%s-%d%s.png" % (a.name, width, "-dark" if dark else ""))
            if os.path.exists(shot):
                os.remove(shot)
            height = 1200 if dark else min(heights[width] + 16, 16000)
            scheme = ["--force-dark-mode", "--blink-settings=preferredColorScheme=0"] if dark else []
            run_chromium(chromium, scheme + ["--window-size=%d,%d" % (width, height), "--screenshot=" + shot, url])
            if not os.path.exists(shot):
                fail("no screenshot " + shot)
            colours, inked, h = check_not_blank(shot, width, dark)
            print("%s: %d x %d, %d colours, %.1f %% inked" % (shot, width, h, colours, inked * 100))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


if __name__ == "__main__":
    main()
