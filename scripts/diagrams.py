#!/usr/bin/env python3
"""Draws the reference's diagrams as SVG, under docs/pictures/.

    diagrams.py HOSTSIM PLUGIN OUTDIR           write coordinates.svg,
                                                exception-road.svg and
                                                constrain-gnustep.svg into OUTDIR
    diagrams.py --check HOSTSIM PLUGIN OUTDIR   fail when a file there differs

The coordinate space draws the *overhang* setup of docs/reference/descriptions.toml
before and after ConstrainWindowToScreenQVR, with the frame the plugin gives it:
the frame after is read from a hostsim run, so the picture follows the plugin.
constrain-gnustep.svg draws the same for the overhang step of the GNUstep tour
(examples/gnustep-tour.hs) on the Xvfb screen of scripts/gnustep-tour.sh, whose
visible frame GNUstep makes the whole screen: the picture docs/gnustep/constrain.png
shows that display, and this diagram marks where its edges are.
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


def strips(screen, visible, rect, label):
    """The screen's strips outside its visible frame, each named: the menu bar
    above it, the Dock below it."""
    sx, sy, sw, sh = screen
    vx, vy, vw, vh = visible
    menu = (sx, vy + vh, sw, sy + sh - vy - vh)
    dock = (sx, sy, sw, vy - sy)
    parts = []
    for strip, name in ((menu, "menu bar"), (dock, "Dock")):
        if strip[3] > 0:
            parts.append(rect(strip, 'fill="#c9d3e0" stroke="none"'))
            parts.append(label(strip, "← %s strip: %d points high" % (name, strip[3]),
                               dx=sw * SCALE + 6, dy=strip[3] * SCALE / 2 + 4, cls="small"))
    return parts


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
              dy=18)] + strips(SCREEN, visible, rect, label) + [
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


def tour_overhang():
    """The overhang step of the GNUstep tour: its window line (without the name)
    and the Xvfb screen's size it runs on."""
    with open(os.path.join(ROOT, "examples/gnustep-tour.hs")) as f:
        window = re.search(r"^window overhang (.*)$", f.read(), re.MULTILINE)
    with open(os.path.join(ROOT, "scripts/gnustep-tour.sh")) as f:
        screen = re.search(r"-screen 0 (\d+)x(\d+)x", f.read())
    if not window or not screen:
        raise SystemExit("diagrams: no overhang window in examples/gnustep-tour.hs or no Xvfb screen in "
                         "scripts/gnustep-tour.sh")
    return window.group(1).split("#")[0].strip(), (0, 0, int(screen.group(1)), int(screen.group(2)))


def near_edges(frame, screen, near=50):
    """How the frame's edges lie against the screen's, for each edge beyond the
    screen's or less than NEAR points inside it."""
    x, y, w, h = frame
    sx, sy, sw, sh = screen
    beyond = [("left", sx - x), ("bottom", sy - y), ("right", x + w - sx - sw), ("top", y + h - sy - sh)]
    said = []
    for edge, points in beyond:
        if points > 0:
            said.append("its %s edge %d points beyond the screen's: off the display" % (edge, points))
        elif points == 0:
            said.append("its %s edge on the screen's" % edge)
        elif -points < near:
            said.append("its %s edge %d points inside the screen's" % (edge, -points))
    return said


def gnustep_constrain(hostsim, plugin):
    """Before and after, as docs/gnustep/constrain.png shows them, with the
    screen's edge drawn and the part of the window beyond it."""
    options, screen = tour_overhang()
    before = numbers(options, "frame")
    # GNUstep's visible frame under Xvfb is the whole screen (docs/gnustep.md).
    after = constrained(hostsim, plugin, "%s screen %d %d %d %d" % ((options,) + screen))
    scale, margin, gap = 0.3, 40, 60
    panel = screen[2] * scale
    width = int(2 * panel + gap + 2 * margin)
    height = int(screen[3] * scale) + margin + 120

    def box(rect, left):
        x, y, w, h = rect
        return (left + x * scale, margin + (screen[3] - y - h) * scale, w * scale, h * scale)

    def rect(r, left, style):
        return '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" %s/>' % (box(r, left) + (style,))

    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' %
             (width, height, width, height), STYLE, HEAD, '<rect width="100%" height="100%" fill="#fafafa"/>',
             '<defs><clipPath id="screen"><rect x="0" y="0" width="%.1f" height="%.1f"/></clipPath></defs>' %
             (panel, screen[3] * scale)]
    for index, (frame, title) in enumerate([(before, "before"), (after, "after the constraint")]):
        left = margin + index * (panel + gap)
        sx, sy, sw, sh = box(screen, left)
        parts += [
            '<text x="%.1f" y="%.1f">%s: (%d, %d) %d × %d</text>' % ((left, margin - 10, title) + frame),
            rect(screen, left, 'fill="#111"'),
            # the window where it lies, beyond the screen's edge too (not on the display)
            rect(frame, left, 'fill="none" stroke="#dd8f4e" stroke-width="1.5" stroke-dasharray="5 3"'),
            '<g clip-path="url(#screen)" transform="translate(%.1f,%.1f)">' % (sx, sy) +
            '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#dd8f4e"/></g>' %
            tuple(v - o for v, o in zip(box(frame, left), (sx, sy, 0, 0))),
            rect(screen, left, 'fill="none" stroke="#e0b000" stroke-width="3"'),
        ]
        lines = near_edges(frame, screen)
        for number, line in enumerate(lines):
            parts.append('<text x="%.1f" y="%.1f" class="small">%s</text>' %
                         (left, sy + sh + 18 + 14 * number, line))
    moved = []
    for axis, ways in ((0, ("left", "right")), (1, ("down", "up"))):
        if after[axis] != before[axis]:
            moved.append("%d points %s" % (abs(after[axis] - before[axis]), ways[after[axis] > before[axis]]))
    said = (" and ".join(moved) or "not at all") + \
        (", its size kept" if after[2:] == before[2:] else ", to the size %d × %d" % after[2:])
    notes = ["yellow: the edge of the Xvfb screen, (0, 0) %d × %d; GNUstep's visible frame there is the"
             " whole screen," % screen[2:],
             "with no menu bar or Dock strip. Dashed: the window's frame where it lies beyond that edge,"
             " which the display does not show.",
             "The window moved %s." % said]
    for number, note in enumerate(notes):
        parts.append('<text x="%d" y="%.1f" class="small">%s</text>' % (margin, height - 52 + 14 * number, note))
    parts += ["</svg>", ""]
    return "\n".join(parts)


def exception_road():
    """The road of an exception raised while an entry runs. Each branch on which
    the call returns ends at the neutral result; a foreign object's does not
    return."""
    steps = [("AppKit raises", "an NSException in a", "message the entry sends"),
             ("call guard", "the entry's frame", "catches it"),
             ("system log", "A NAME: REASON,", "Info: USERINFO"),
             ("companion part", "NewNSExceptionQVR:", "makes the host object"),
             ("host exception", "raised in the host: the", "program's Catch gets it"),
             ("neutral result", "the call returns it", "(False, 0, Nil, ...)")]
    w, h, gap, top = 160, 70, 34, 30
    width = len(steps) * w + (len(steps) - 1) * gap + 40
    height = 220
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' %
             (width, height, width, height), STYLE, HEAD, '<rect width="100%" height="100%" fill="#fafafa"/>']
    for i, (title, line1, line2) in enumerate(steps):
        x = 20 + i * (w + gap)
        parts.append('<rect class="box" x="%d" y="%d" width="%d" height="%d" rx="6"/>' % (x, top, w, h))
        parts.append('<text x="%d" y="%d" font-weight="bold">%s</text>' % (x + 8, top + 20, title))
        parts.append('<text x="%d" y="%d" class="small">%s</text>' % (x + 8, top + 40, line1))
        parts.append('<text x="%d" y="%d" class="small">%s</text>' % (x + 8, top + 54, line2))
        if i:
            parts.append('<path class="arrow" d="M%d,%d L%d,%d"/>' % (x - gap, top + h // 2, x - 2, top + h // 2))

    def centre(i):
        return 20 + i * (w + gap) + w // 2

    below = top + h + 34
    guard, companion, result = centre(1), centre(3), centre(5)
    parts += [
        # companion off or nil: past the host exception, straight to the neutral result
        '<path class="arrow" d="M%d,%d L%d,%d L%d,%d L%d,%d"/>' % (companion, top + h, companion, below,
                                                                  result, below, result, top + h + 2),
        '<text x="%d" y="%d" class="small">companion part absent, or answering nil: no host exception,</text>' %
        (companion + 8, below + 16),
        '<text x="%d" y="%d" class="small">only the log line; the call still returns its neutral result</text>' %
        (companion + 8, below + 30),
        # a foreign object: no return
        '<path class="arrow" d="M%d,%d L%d,%d"/>' % (guard, top + h, guard, below + 40),
        '<text x="%d" y="%d" class="small">an object that is no NSException: thrown on to the host</text>' %
        (guard + 8, below + 16),
        '<text x="%d" y="%d" class="small">unchanged, not logged; the call does not return</text>' %
        (guard + 8, below + 30),
        '<text x="%d" y="%d" class="small">(a crash there)</text>' % (guard + 8, below + 44),
        "</svg>", ""]
    return "\n".join(parts)


def main(argv):
    check = len(argv) > 1 and argv[1] == "--check"
    args = argv[2:] if check else argv[1:]
    if len(args) != 3:
        sys.stderr.write(__doc__)
        return 2
    hostsim, plugin, outdir = args
    pictures = {"coordinates.svg": coordinates(hostsim, plugin), "exception-road.svg": exception_road(),
                "constrain-gnustep.svg": gnustep_constrain(hostsim, plugin)}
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
