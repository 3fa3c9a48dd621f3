#!/usr/bin/env python3
"""Writes the symbol library (library/<group>/<name>.npd) that ships with Norvanta and Tovalis.

    tools/make-library.py [library folder]      (default: library/ of this tree)

The files are committed; run this after changing a symbol and commit what it wrote. Only the files of
the symbols below are written; other files of the library are left alone.

Units are those of a part: 0.1 mm, y grows downwards, the part's centre at (0, 0). Connection points of
outlets lie on the 2-mm raster (multiples of 20). Both GUIDs are derived from the part, so regenerating
gives the same files: the first from the library-relative name (a part keeps its identity), the last
from the name and the whole text (drawings keep parts under it, so a changed drawing gets a new one).
"""

import math
import os
import sys
import uuid

# Fixed for ever: changing it would give every part a new identity.
GUID_NAMESPACE = uuid.UUID("6B1F3C52-8E4D-4A7B-9C21-5D0E7F4A8B36")

HEADER = "Norvanta NPD version 1.0"
RASTER = 20
BODY = 3  # line width of bodies, 0.3 mm
PIN = 2  # line width of pins and thin details
BLACK = 0
WHITE = 0xFFFFFF

LINE, RECTANGLE, ELLIPSE, ARC, TRIANGLE, TETRAGON, BEZIER, OUTLET = 2, 3, 4, 5, 13, 14, 10, 20
BRUSH_SOLID, BRUSH_HOLLOW = 0, 1


def encode_line(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace("\r", "&#13;").replace("\n", "&#10;"))


def encode_record_lines(text):
    return [line.replace("&", "&amp;").replace("<", "&lt;").replace("\r", "&#13;")
            for line in text.split("\n")]


def props(width, fill=None):
    # The fifteen property lines: line on, hatch type, hatching on, hatch spacing, hatch width, hatch
    # offsets, fill on, line style, widths, line colour, brush style, fill colour, brush hatch.
    filled = fill is not None
    return [1, 0, 0, 20, 2, 0, 0, 1 if filled else 0, 0, width, width, BLACK,
            BRUSH_SOLID if filled else BRUSH_HOLLOW, fill if filled else WHITE, 0]


def rnd(value):
    return int(math.floor(value + 0.5))


class Part:
    def __init__(self, group, name, type_, value, memo):
        self.group = group
        self.name = name
        self.type = type_
        self.value = value
        self.memo = memo
        self.elements = []
        self.texts = []

    @property
    def library_name(self):
        return self.group + "\\" + self.name + ".npd"

    def ge(self, kind, points, width, fill=None, number=None):
        pts = [(rnd(x), rnd(y)) for x, y in points] + [(0, 0)] * (4 - len(points))
        lines = ["<ge>", str(kind), ",".join(f"{x},{y}" for x, y in pts)]
        lines += [str(v) for v in props(width, fill)]
        lines.append("</objprops>")
        if kind == OUTLET:
            lines.append(str(number))
        lines.append("</ge>")
        self.elements.append(lines)

    def line(self, x1, y1, x2, y2, width=BODY):
        self.ge(LINE, [(x1, y1), (x2, y2)], width)

    def polyline(self, points, width=BODY):
        for a, b in zip(points, points[1:]):
            self.line(*a, *b, width=width)

    def rect(self, left, top, right, bottom, width=BODY, fill=None):
        self.ge(RECTANGLE, [(left, top), (right, bottom)], width, fill)

    def circle(self, cx, cy, r, width=BODY):
        self.ge(ELLIPSE, [(cx - r, cy - r), (cx + r, cy + r)], width)

    def arc(self, cx, cy, r, start, end, width=BODY):
        """Counter-clockwise as seen on the sheet from the angle start to end, in degrees (0 = right,
        90 = up)."""
        def at(angle):
            a = math.radians(angle)
            return (cx + r * math.cos(a), cy - r * math.sin(a))
        self.ge(ARC, [(cx - r, cy - r), (cx + r, cy + r), at(start), at(end)], width)

    def triangle(self, p1, p2, p3, width=BODY, fill=None):
        self.ge(TRIANGLE, [p1, p2, p3], width, fill)

    def tetragon(self, p1, p2, p3, p4, width=BODY):
        self.ge(TETRAGON, [p1, p2, p3, p4], width)

    def bezier(self, p1, c1, c2, p2, width=BODY):
        self.ge(BEZIER, [p1, c1, c2, p2], width)

    def arrow_head(self, tip, towards, length=16, half=6):
        """A filled head with its point at tip, lying along the line from towards to tip."""
        dx, dy = tip[0] - towards[0], tip[1] - towards[1]
        d = math.hypot(dx, dy)
        ux, uy = dx / d, dy / d
        bx, by = tip[0] - ux * length, tip[1] - uy * length
        self.triangle(tip, (bx - uy * half, by + ux * half), (bx + uy * half, by - ux * half), PIN, BLACK)

    def arrow(self, start, tip, length=16, half=6):
        d = math.hypot(tip[0] - start[0], tip[1] - start[1])
        t = (d - length + 2) / d
        self.line(start[0], start[1], start[0] + (tip[0] - start[0]) * t, start[1] + (tip[1] - start[1]) * t,
                  PIN)
        self.arrow_head(tip, start, length, half)

    def dashed(self, x1, y1, x2, y2, on=8, off=6):
        """A dashed line of our own dashes, so that a short linkage shows its dashes at every zoom."""
        length = math.hypot(x2 - x1, y2 - y1)
        count = max(1, round((length + off) / (on + off)))
        step = (length + off) / count
        for i in range(count):
            a, b = i * step / length, (i * step + step - off) / length
            self.line(x1 + (x2 - x1) * a, y1 + (y2 - y1) * a, x1 + (x2 - x1) * b, y1 + (y2 - y1) * b, PIN)

    def outlet(self, number, x, y, x2, y2):
        if x % RASTER or y % RASTER:
            raise ValueError(f"{self.library_name}: outlet {number} at ({x},{y}) is off the raster")
        self.ge(OUTLET, [(x, y), (x2, y2)], PIN, number=number)

    def centred_text(self, text, cx, cy, size):
        """A one-line text (size in tenths of a point, Arial) whose capitals are centred on (cx, cy); a
        part's text stands with the top left corner of its first line at its point."""
        em = size * 254 / 720
        width = sum(ADVANCE[c] for c in text) * em / 1000
        x, y = rnd(cx - width / 2), rnd(cy - CAP_CENTRE * em)
        self.texts.append(["<pdtext>", f"{size},0,0,0,0,Arial", f"{x},{y}", *encode_record_lines(text),
                           "</text>", "</pdtext>"])

    def write(self, folder):
        # Name, type, value and number (of the norm: none).
        fields = [encode_line(text) for text in (self.library_name, self.type, self.value, "")]
        memo = [*encode_record_lines(self.memo), "</text>"]
        body = [line for element in self.elements + self.texts for line in element]
        first = uuid.uuid5(GUID_NAMESPACE, self.library_name)
        last = uuid.uuid5(GUID_NAMESPACE, "\n".join(fields + memo + body))
        lines = [HEADER, "<partdesc>", *fields, "{" + str(first).upper() + "}", "{" + str(last).upper() + "}",
                 *memo, *body, "</partdesc>"]
        path = os.path.join(folder, self.group, self.name + ".npd")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


# Advance widths of Arial (Liberation Sans) in thousandths of the em, and where the middle of a capital
# lies below the top of the line.
ADVANCE = {"&": 667, "1": 556, "=": 584, "\u2265": 549, "M": 833, "G": 778}
CAP_CENTRE = 0.905 - 0.716 / 2

PARTS = []


def part(group, name, type_, value, memo):
    p = Part(group, name, type_, value, memo)
    PARTS.append(p)
    return p


# Two-terminal parts stand upright: outlet 1 at the top, outlet 2 at the bottom.

def two_pins(p, reach, body):
    p.outlet(1, 0, -reach, 0, -body)
    p.outlet(2, 0, reach, 0, body)


def passive():
    g = "Passive"
    p = part(g, "Resistor", "R", "10k", "Resistor, IEC rectangle.")
    p.rect(-20, -60, 20, 60)
    two_pins(p, 100, 60)

    # Outlets: 1 and 3 the ends, 2 the wiper.
    p = part(g, "Potentiometer", "R", "10k", "Potentiometer: ends 1 and 3, wiper 2.")
    p.rect(-20, -60, 20, 60)
    p.outlet(1, 0, -100, 0, -60)
    p.outlet(2, 60, 0, 38, 0)
    p.outlet(3, 0, 100, 0, 60)
    p.arrow_head((21, 0), (38, 0), 17, 7)

    p = part(g, "Resistor variable", "R", "10k", "Variable (adjustable) resistor.")
    p.rect(-20, -60, 20, 60)
    two_pins(p, 100, 60)
    p.arrow((-36, 44), (38, -42))

    p = part(g, "Capacitor", "C", "100n", "Capacitor, non-polarised.")
    p.line(-40, -10, 40, -10, 4)
    p.line(-40, 10, 40, 10, 4)
    two_pins(p, 60, 10)

    # Outlet 1 is the positive plate.
    p = part(g, "Capacitor polarised", "C", "10u", "Polarised (electrolytic) capacitor, + at outlet 1.")
    p.rect(-40, -14, 40, -8, PIN)
    p.rect(-40, 8, 40, 14, PIN, BLACK)
    p.line(-30, -36, -14, -36, PIN)
    p.line(-22, -44, -22, -28, PIN)
    p.outlet(1, 0, -60, 0, -14)
    p.outlet(2, 0, 60, 0, 14)

    p = part(g, "Capacitor variable", "C", "10p..100p", "Variable capacitor.")
    p.line(-40, -10, 40, -10, 4)
    p.line(-40, 10, 40, 10, 4)
    two_pins(p, 60, 10)
    p.arrow((-36, 36), (40, -38))

    def windings(p):
        for i in range(4):
            top = -60 + 30 * i
            p.arc(0, top + 15, 15, 270, 90)

    p = part(g, "Inductor", "L", "10u", "Inductor (coil), IEC semicircles.")
    windings(p)
    two_pins(p, 100, 60)

    p = part(g, "Inductor with core", "L", "10m", "Inductor with a magnetic core.")
    windings(p)
    p.line(-12, -60, -12, 60, PIN)
    p.line(-20, -60, -20, 60, PIN)
    two_pins(p, 100, 60)

    p = part(g, "Fuse", "F", "1 A", "Fuse.")
    p.rect(-16, -50, 16, 50)
    p.line(0, -50, 0, 50, PIN)
    two_pins(p, 100, 50)

    p = part(g, "Crystal", "Y", "16 MHz", "Quartz crystal.")
    p.line(-36, -26, 36, -26)
    p.line(-36, 26, 36, 26)
    p.rect(-26, -16, 26, 16)
    two_pins(p, 60, 26)

    p = part(g, "Transformer", "T", "230 V / 12 V", "Transformer with iron core: primary 1-2, "
             "secondary 3-4.")
    for i in range(4):
        top = -60 + 30 * i
        p.arc(-40, top + 15, 15, 270, 90)
        p.arc(40, top + 15, 15, 90, 270)
    p.line(-6, -64, -6, 64, PIN)
    p.line(6, -64, 6, 64, PIN)
    p.outlet(1, -40, -100, -40, -60)
    p.outlet(2, -40, 100, -40, 60)
    p.outlet(3, 40, -100, 40, -60)
    p.outlet(4, 40, 100, 40, 60)


# Diodes point downwards: outlet 1 the anode (top), outlet 2 the cathode (bottom).

def diode_body(p, fill=BLACK):
    p.triangle((-28, -24), (28, -24), (0, 24), PIN, fill)
    p.outlet(1, 0, -60, 0, -24)
    p.outlet(2, 0, 60, 0, 24)


def semiconductors():
    g = "Semiconductors"
    p = part(g, "Diode", "D", "1N4148", "Diode: anode 1, cathode 2.")
    diode_body(p)
    p.line(-28, 24, 28, 24)

    p = part(g, "Diode Zener", "D", "BZX55C5V1", "Zener diode: anode 1, cathode 2.")
    diode_body(p)
    p.polyline([(-36, 32), (-28, 24), (28, 24), (36, 16)])

    p = part(g, "Diode Schottky", "D", "BAT54", "Schottky diode: anode 1, cathode 2.")
    diode_body(p)
    p.polyline([(-20, 32), (-28, 32), (-28, 24), (28, 24), (28, 16), (20, 16)])

    p = part(g, "LED", "D", "red", "Light-emitting diode: anode 1, cathode 2.")
    diode_body(p)
    p.line(-28, 24, 28, 24)
    p.arrow((28, -8), (58, -38))
    p.arrow((28, 12), (58, -18))

    p = part(g, "Photodiode", "D", "BPW34", "Photodiode: anode 1, cathode 2.")
    diode_body(p)
    p.line(-28, 24, 28, 24)
    p.arrow((66, -46), (36, -16))
    p.arrow((66, -26), (36, 4))

    # Bipolar transistors: 1 base, 2 collector, 3 emitter.
    def bjt(p, emitter_top):
        p.circle(6, 0, 42, PIN)
        p.line(-14, -28, -14, 28, 5)
        p.outlet(1, -60, 0, -14, 0)
        ey = -1 if emitter_top else 1
        p.line(-14, -14 * ey, 20, -36 * ey)
        p.line(-14, 14 * ey, 20, 36 * ey)
        p.outlet(2, 20, -80 * ey, 20, -36 * ey)
        p.outlet(3, 20, 80 * ey, 20, 36 * ey)
        return ey

    p = part(g, "Transistor NPN", "Q", "BC547", "NPN transistor: base 1, collector 2, emitter 3.")
    bjt(p, False)
    p.arrow_head((17, 34), (-14, 14), 17, 7)

    p = part(g, "Transistor PNP", "Q", "BC557", "PNP transistor: base 1, collector 2 (bottom), "
             "emitter 3 (top).")
    bjt(p, True)
    p.arrow_head((-8, -18), (20, -36), 17, 7)

    # Enhancement MOSFETs: 1 gate, 2 drain, 3 source; the bulk is tied to the source.
    def mosfet(p):
        p.circle(6, 0, 42, PIN)
        p.outlet(1, -60, 20, -24, 20)
        p.line(-24, -26, -24, 20)
        for top in (-32, -8, 16):
            p.line(-12, top, -12, top + 16, 5)
        p.line(-12, -24, 20, -24)
        p.line(-12, 24, 20, 24)
        p.line(-12, 0, 20, 0)
        p.line(20, 0, 20, 24)
        p.outlet(2, 20, -80, 20, -24)
        p.outlet(3, 20, 80, 20, 24)

    p = part(g, "MOSFET N-channel", "Q", "2N7000", "N-channel enhancement MOSFET: gate 1, drain 2, "
             "source 3.")
    mosfet(p)
    p.arrow_head((-10, 0), (20, 0), 15, 7)

    p = part(g, "MOSFET P-channel", "Q", "BS250", "P-channel enhancement MOSFET: gate 1, drain 2, "
             "source 3.")
    mosfet(p)
    p.arrow_head((14, 0), (-12, 0), 15, 7)

    # 1 inverting input, 2 non-inverting input, 3 output, 4 positive and 5 negative supply.
    p = part(g, "Operational amplifier", "U", "TL071", "Operational amplifier: inputs 1 (-) and 2 (+), "
             "output 3, supplies 4 (V+) and 5 (V-).")
    p.triangle((-60, -70), (-60, 70), (70, 0))
    p.outlet(1, -100, -40, -60, -40)
    p.outlet(2, -100, 40, -60, 40)
    p.outlet(3, 100, 0, 70, 0)
    p.outlet(4, 0, -80, 0, -38)
    p.outlet(5, 0, 80, 0, 38)
    p.line(-50, -40, -32, -40, PIN)
    p.line(-50, 40, -32, 40, PIN)
    p.line(-41, 31, -41, 49, PIN)


# Sources: outlet 1 is the positive terminal (or where the current leaves).

def sources():
    g = "Sources"
    p = part(g, "Battery", "G", "9 V", "Battery of two cells, + at outlet 1.")
    for y in (-20, 8):
        p.line(-40, y, 40, y, PIN)
        p.rect(-20, y + 10, 20, y + 16, PIN, BLACK)
    p.line(0, -4, 0, 8, PIN)
    p.line(-40, -36, -26, -36, PIN)
    p.line(-33, -43, -33, -29, PIN)
    p.outlet(1, 0, -60, 0, -20)
    p.outlet(2, 0, 60, 0, 24)

    p = part(g, "Voltage source DC", "G", "12 V", "DC voltage source, + at outlet 1.")
    p.circle(0, 0, 40)
    p.line(-8, -18, 8, -18, PIN)
    p.line(0, -26, 0, -10, PIN)
    p.line(-8, 18, 8, 18, PIN)
    two_pins(p, 100, 40)

    p = part(g, "Voltage source AC", "G", "230 V", "AC voltage source.")
    p.circle(0, 0, 40)
    p.bezier((-24, 0), (-12, -30), (-12, -30), (0, 0), PIN)
    p.bezier((0, 0), (12, 30), (12, 30), (24, 0), PIN)
    two_pins(p, 100, 40)

    p = part(g, "Current source", "G", "1 mA", "Current source; the current leaves at outlet 1.")
    p.circle(0, 0, 40)
    p.arrow((0, 26), (0, -26), 16, 7)
    two_pins(p, 100, 40)


# Supply symbols have one outlet, at the top for earths and at the bottom for the rail.

def supply():
    g = "Supply"
    p = part(g, "Ground", "GND", "GND", "Ground (0 V) of the circuit.")
    p.outlet(1, 0, -40, 0, 0)
    p.rect(-30, 0, 30, 8, PIN, BLACK)

    p = part(g, "Earth", "E", "E", "Earth.")
    p.outlet(1, 0, -40, 0, 0)
    p.line(-30, 0, 30, 0)
    p.line(-20, 10, 20, 10)
    p.line(-10, 20, 10, 20)

    p = part(g, "Protective earth", "PE", "PE", "Protective earth.")
    p.outlet(1, 0, -60, 0, -12)
    p.circle(0, 0, 32, PIN)
    p.line(0, -32, 0, -12)
    p.line(-18, -12, 18, -12)
    p.line(-12, -2, 12, -2)
    p.line(-6, 8, 6, 8)

    p = part(g, "Chassis", "E", "CHASSIS", "Chassis or frame connection.")
    p.outlet(1, 0, -40, 0, 0)
    p.line(-30, 0, 30, 0)
    for x in (-30, 0, 30):
        p.line(x, 0, x - 14, 18)

    p = part(g, "Supply rail", "VCC", "+5 V", "Supply rail; the value names the voltage.")
    p.outlet(1, 0, 40, 0, 0)
    p.line(-30, 0, 30, 0, 4)


# Contacts stand upright in the rest position; the moving contact is hinged at the bottom outlet.

def switches():
    g = "Switches and relays"

    def make(p):
        p.outlet(1, 0, -100, 0, -40)
        p.outlet(2, 0, 100, 0, 40)
        p.line(0, 40, -30, -44)

    p = part(g, "Make contact", "K", "", "Make contact (normally open): 1 fixed, 2 moving.")
    make(p)

    p = part(g, "Break contact", "K", "", "Break contact (normally closed): 1 fixed, 2 moving.")
    p.outlet(1, 0, -100, 0, -40)
    p.outlet(2, 0, 100, 0, 40)
    p.line(0, -40, 26, -40, PIN)
    p.line(0, 40, 30, -50)

    p = part(g, "Change-over contact", "K", "", "Change-over contact: 1 common, 2 break (normally "
             "closed), 3 make (normally open).")
    p.outlet(1, 0, 100, 0, 40)
    p.outlet(2, -40, -100, -40, -40)
    p.outlet(3, 20, -100, 20, -40)
    p.line(-40, -40, -18, -40, PIN)
    p.line(0, 40, -24, -52)

    p = part(g, "Push button", "S", "", "Push button, make contact: 1 fixed, 2 moving.")
    make(p)
    p.dashed(-15, -2, -60, -2)
    p.polyline([(-52, -18), (-60, -18), (-60, 14), (-52, 14)], PIN)

    p = part(g, "Switch", "S", "", "Switch, manually operated make contact: 1 fixed, 2 moving.")
    make(p)
    p.dashed(-15, -2, -60, -2)
    p.line(-60, -18, -60, 14, PIN)

    p = part(g, "Relay coil", "K", "24 V", "Relay coil: A1 outlet 1, A2 outlet 2.")
    p.rect(-40, -20, 40, 20)
    two_pins(p, 60, 20)


def electromechanical():
    g = "Electromechanical"
    p = part(g, "Lamp", "H", "24 V", "Lamp (signal lamp).")
    p.circle(0, 0, 30)
    d = rnd(30 / math.sqrt(2))
    p.line(-d, -d, d, d, PIN)
    p.line(-d, d, d, -d, PIN)
    two_pins(p, 60, 30)

    p = part(g, "Motor", "M", "24 V", "Motor.")
    p.circle(0, 0, 44)
    p.centred_text("M", 0, 0, 160)
    two_pins(p, 100, 44)

    p = part(g, "Generator", "G", "24 V", "Generator.")
    p.circle(0, 0, 44)
    p.centred_text("G", 0, 0, 160)
    two_pins(p, 100, 44)

    # Outlets on the left, 1 the upper one.
    p = part(g, "Loudspeaker", "B", "8 \u03a9", "Loudspeaker.")
    p.rect(-20, -30, 0, 30)
    p.tetragon((0, -30), (30, -60), (30, 60), (0, 30))
    p.outlet(1, -60, -20, -20, -20)
    p.outlet(2, -60, 20, -20, 20)

    p = part(g, "Microphone", "B", "electret", "Microphone.")
    p.circle(10, 0, 30)
    p.line(-20, -34, -20, 34)
    p.outlet(1, -60, -20, -20, -20)
    p.outlet(2, -60, 20, -20, 20)

    p = part(g, "Buzzer", "H", "5 V", "Buzzer.")
    p.arc(0, 10, 30, 0, 180)
    p.line(-30, 10, 30, 10)
    p.outlet(1, -20, 60, -20, 10)
    p.outlet(2, 20, 60, 20, 10)


# Connectors: the outlet is on the left, where the wire comes in.

def connectors():
    g = "Connectors"
    p = part(g, "Connector pin", "X", "pin", "One pin of a connector (plug).")
    p.outlet(1, -40, 0, 0, 0)
    p.rect(0, -6, 30, 6, PIN, BLACK)

    p = part(g, "Connector socket", "X", "socket", "One contact of a connector (socket).")
    p.outlet(1, -40, 0, 10, 0)
    p.arc(26, 0, 16, 90, 270)

    p = part(g, "Terminal", "X", "", "Terminal (screw or clamp).")
    p.outlet(1, -40, 0, -10, 0)
    p.circle(0, 0, 10, PIN)

    p = part(g, "Test point", "TP", "", "Test point.")
    p.outlet(1, 0, 40, 0, 12)
    p.circle(0, 0, 12, PIN)


# Gates in IEC rectangles with their function: inputs 1 and 2 (one for the inverter), then the output.

def logic():
    g = "Logic"
    gates = [
        ("AND gate", "&", False, 2, "74HC08"),
        ("NAND gate", "&", True, 2, "74HC00"),
        ("OR gate", "\u22651", False, 2, "74HC32"),
        ("NOR gate", "\u22651", True, 2, "74HC02"),
        ("XOR gate", "=1", False, 2, "74HC86"),
        ("Inverter", "1", True, 1, "74HC04"),
    ]
    for name, function, inverted, inputs, value in gates:
        p = part(g, name, "U", value, f"{name[0].upper()}{name[1:]} (one gate of {value}).")
        p.rect(-30, -40, 30, 40)
        p.centred_text(function, 0, -22, 90)
        rows = [-20, 20] if inputs == 2 else [0]
        for i, y in enumerate(rows):
            p.outlet(i + 1, -80, y, -30, y)
        if inverted:
            p.circle(38, 0, 8, PIN)
            p.outlet(len(rows) + 1, 80, 0, 46, 0)
        else:
            p.outlet(len(rows) + 1, 80, 0, 30, 0)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "library")
    for build in (passive, semiconductors, sources, supply, switches, electromechanical, connectors, logic):
        build()
    names = [p.library_name.lower() for p in PARTS]
    if len(set(names)) != len(names):
        raise SystemExit("two parts share a name")
    for p in PARTS:
        p.write(folder)
    print(f"{len(PARTS)} parts written to {os.path.normpath(folder)}")


if __name__ == "__main__":
    main()
