#!/usr/bin/env python3
"""Draws the reference's two diagrams as SVG, under docs/pictures/.

    diagrams.py HOSTSIM PLUGIN OUTDIR           write coordinates.svg and
                                                exception-road.svg into OUTDIR
    diagrams.py --check HOSTSIM PLUGIN OUTDIR   fail when a file there differs

The coordinate space draws the *overhang* setup of docs/reference/descriptions.toml
before and after ConstrainWindowToScreenQVR, with the frame the plugin gives it:
the frame after is read from a hostsim run, so the picture follows the plugin.
"""

import os
import re
import subprocess
import sys
import tempfile
import tomllib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCALE = 0.4
SCREEN = (0, 0, 1440, 900)  # the display; the setup's screen line gives its visible frame
STYLE = ("<style>text{font-family:sans-serif;font-size:12px;fill:#222}"
         ".small{font-size:10px} .box{fill:#fff;stroke:#333;stroke-width:1.5}"
         ".arrow{stroke:#333;stroke-width:1.5;fill:none;marker-end:url(#head)}</style>")
HEAD = ('<defs><marker id="head" markerWidth="8" markerHeight="8" refX="7" refY="4" orient="auto">'
        '<path d="M0,0 L8,4 L0,8 z" fill="#333"/></marker></defs>')


def numbers(text, word):
    m = re.search(word + r" (-?\d+) (-?\d+) (-?\d+) (-?\d+)", text)
    return tuple(int(v) for v in m.groups())


def constrained(hostsim, plugin, window_line):
    with tempfile.NamedTemporaryFile("w", suffix=".hs", delete=False) as f:
        f.write("window w %s\nw.ConstrainWindowToScreenQVR(False)\n"
                "print w.GetWindowBoundsQVR(x, y, width, height), x, y, width, height\n" % window_line)
    try:
        out = subprocess.run([hostsim, "run", plugin, f.name], check=True, capture_output=True,
                             text=True).stdout.split()
    finally:
        os.unlink(f.name)
    if len(out) != 5 or out[0] != "0":
        raise SystemExit("diagrams: GetWindowBoundsQVR answered %r after the constraint" % out)
    return tuple(int(v) for v in out[1:])


def coordinates(hostsim, plugin):
    with open(os.path.join(ROOT, "docs/reference/descriptions.toml"), "rb") as f:
        line = tomllib.load(f)["setups"]["overhang"]["window"]
    before = numbers(line, "frame")
    visible = numbers(line, "screen")
    after = constrained(hostsim, plugin, line)
    margin = 70
    width = int(SCREEN[2] * SCALE) + 2 * margin + 260
    height = int(SCREEN[3] * SCALE) + 2 * margin

    def box(rect):  # AppKit's lower-left origin to the picture's upper-left one
        x, y, w, h = rect
        return (margin + x * SCALE, margin + (SCREEN[3] - y - h) * SCALE, w * SCALE, h * SCALE)

    def rect(r, style):
        x, y, w, h = box(r)
        return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" %s/>' % (x, y, w, h, style)

    def label(r, text, dx=4, dy=14, cls=""):
        x, y, _, _ = box(r)
        return '<text x="%.1f" y="%.1f"%s>%s</text>' % (x + dx, y + dy, ' class="%s"' % cls if cls else "", text)

    def legend(row, style, line1, line2):
        x, y = margin + SCREEN[2] * SCALE + 20, margin + SCREEN[3] * SCALE - 150 + row * 60
        return ('<rect x="%.1f" y="%.1f" width="18" height="14" %s/>'
                '<text x="%.1f" y="%.1f">%s</text><text x="%.1f" y="%.1f" class="small">%s</text>' %
                (x, y, style, x + 26, y + 12, line1, x + 26, y + 28, line2))

    ox, oy = margin, margin + SCREEN[3] * SCALE
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' %
        (width, height, width, height), STYLE, HEAD,
        '<rect width="100%" height="100%" fill="#fafafa"/>',
        rect(SCREEN, 'fill="#e8eef7" stroke="#4a6fa5" stroke-width="2"'),
        label(SCREEN, "screen (0, 0) %d × %d" % SCREEN[2:], dx=0, dy=-8),
        rect(visible, 'fill="#d3e4cd" stroke="#5a8f4e" stroke-width="1.5" stroke-dasharray="6 3"'),
        label(visible, "visible frame (%d, %d) %d × %d: the screen without menu bar and Dock" % visible,
              dy=18),
        rect(before, 'fill="#f6c8c0" fill-opacity="0.7" stroke="#b0413e" stroke-width="1.5"'),
        rect(after, 'fill="none" stroke="#1f5fa8" stroke-width="2.5"'),
        legend(0, 'fill="#f6c8c0" stroke="#b0413e"', "the overhang window before:",
               "(%d, %d) %d × %d" % before),
        legend(1, 'fill="none" stroke="#1f5fa8" stroke-width="2.5"', "after ConstrainWindowToScreenQVR:",
               "(%d, %d) %d × %d, inside the visible frame" % after),
        '<circle cx="%.1f" cy="%.1f" r="4" fill="#222"/>' % (ox, oy),
        '<text x="%.1f" y="%.1f">origin (0, 0): lower left</text>' % (ox + 6, oy + 18),
        '<path class="arrow" d="M%.1f,%.1f L%.1f,%.1f"/>' % (ox - 30, oy, ox - 30, oy - 60),
        '<text x="%.1f" y="%.1f" class="small">y up</text>' % (ox - 60, oy - 66),
        '<path class="arrow" d="M%.1f,%.1f L%.1f,%.1f"/>' % (ox, oy + 30, ox + 60, oy + 30),
        '<text x="%.1f" y="%.1f" class="small">x right</text>' % (ox + 66, oy + 34),
        '<text x="%.1f" y="%.1f" class="small">frame = the whole window, title bar included,'
        ' as (x, y) of its lower-left corner, width × height</text>' % (margin, height - 12),
        "</svg>", ""]
    return "\n".join(parts)


def exception_road():
    steps = [("AppKit raises", "an NSException in a", "message the entry sends"),
             ("call guard", "the entry's frame", "catches it"),
             ("system log", "A NAME: REASON,", "Info: USERINFO"),
             ("companion part", "NewNSExceptionQVR:", "makes the host object"),
             ("host exception", "the program can", "catch it")]
    w, h, gap, top = 160, 70, 34, 30
    width = len(steps) * w + (len(steps) - 1) * gap + 40
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="200" viewBox="0 0 %d 200">' %
             (width, width), STYLE, HEAD, '<rect width="100%" height="100%" fill="#fafafa"/>']
    for i, (title, line1, line2) in enumerate(steps):
        x = 20 + i * (w + gap)
        parts.append('<rect class="box" x="%d" y="%d" width="%d" height="%d" rx="6"/>' % (x, top, w, h))
        parts.append('<text x="%d" y="%d" font-weight="bold">%s</text>' % (x + 8, top + 20, title))
        parts.append('<text x="%d" y="%d" class="small">%s</text>' % (x + 8, top + 40, line1))
        parts.append('<text x="%d" y="%d" class="small">%s</text>' % (x + 8, top + 54, line2))
        if i:
            parts.append('<path class="arrow" d="M%d,%d L%d,%d"/>' % (x - gap, top + h // 2, x - 2, top + h // 2))
    companion = 20 + 3 * (w + gap)
    guard = 20 + 1 * (w + gap)
    parts += [
        '<path class="arrow" d="M%d,%d L%d,%d"/>' % (companion + w // 2, top + h, companion + w // 2, top + h + 40),
        '<text x="%d" y="%d" class="small">companion off, or answering nil:</text>' % (companion - 40, top + h + 56),
        '<text x="%d" y="%d" class="small">only logged; the call answers its neutral result</text>' %
        (companion - 40, top + h + 70),
        '<path class="arrow" d="M%d,%d L%d,%d"/>' % (guard + w // 2, top + h, guard + w // 2, top + h + 40),
        '<text x="%d" y="%d" class="small">an object that is no NSException:</text>' % (guard - 10, top + h + 56),
        '<text x="%d" y="%d" class="small">thrown on to the host unchanged (a crash there)</text>' %
        (guard - 10, top + h + 70),
        "</svg>", ""]
    return "\n".join(parts)


def main(argv):
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    if len(args) != 3:
        sys.stderr.write(__doc__)
        return 2
    hostsim, plugin, outdir = args
    pictures = {"coordinates.svg": coordinates(hostsim, plugin), "exception-road.svg": exception_road()}
    stale = []
    for name, text in pictures.items():
        path = os.path.join(outdir, name)
        if check:
            try:
                current = open(path).read()
            except OSError:
                current = None
            if current != text:
                stale.append(path)
        else:
            os.makedirs(outdir, exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if stale:
        sys.stderr.write("diagrams: %s differ from what scripts/diagrams.py draws now; run python3 "
                         "scripts/diagrams.py build/host/hostsim build/plugin/WindowPlugin.so docs/pictures\n"
                         % ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
