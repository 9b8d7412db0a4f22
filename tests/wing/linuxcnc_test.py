#!/usr/bin/python3
# filtrac-wing's G-code of every flavour (controller, feed mode, axes) through LinuxCNC's own
# interpreter, the `gcode` module of Debian's linuxcnc-uspace: every line is accepted, and every
# cutting move, timed as its controller times it, runs the faster face at the cut speed, or,
# slowed for the towers, the faster tower at their limit.
#
#   linuxcnc_test.py FILTRAC_WING EXAMPLES_FOLDER
import math
import os
import re
import subprocess
import sys
import tempfile

import gcode

filtrac_wing, examples = (os.path.abspath(a) for a in sys.argv[1:3])

# The sample job's geometry, which the times are checked against.
SPEED = 4
TOWERS = 1000
LEFT_FACE, RIGHT_FACE = 200, 800


class Canon:
    """Records what the interpreter asks of the machine: each feed move's end and rate."""

    def __init__(self):
        self.line = 0
        self.rate = 0
        # Every move in order: (line, (x y z a b c u v w) in mm and degrees, the rate as the
        # interpreter gives it, None for a rapid move).
        self.moves = []

    def __getattr__(self, name):  # every other call of the interpreter is accepted as it is
        return lambda *args: None

    def get_external_length_units(self):
        return 1.0  # a machine in mm (the interpreter still speaks inches to its canon)

    def get_external_angular_units(self):
        return 1.0

    def get_axis_mask(self):
        return 0x1FF  # all nine axes

    def get_block_delete(self):
        return False

    def get_tool(self, index):
        return (-1,) + (0.0,) * 12 + (0,)

    def next_line(self, state):
        self.line = state.sequence_number

    def set_feed_rate(self, rate):
        self.rate = rate  # inches (or degrees) per minute

    def straight_feed(self, *position):
        self.moves.append((self.line, millimetres(position), self.rate))

    def straight_traverse(self, *position):
        self.moves.append((self.line, millimetres(position), None))


INCH = 25.4


def millimetres(position):
    """X Y Z and U V W from the interpreter's inches, A B C as they are."""
    return tuple(v if 3 <= i < 6 else v * INCH for i, v in enumerate(position))


ORDER = "XYZABCUVW"  # the interpreter's order of the axes


def controller_length(controller, delta):
    """The length of a move that the controller divides by its feed rate (GRBL, the four axes';
    LinuxCNC, X Y Z's when any moves, else U V W's, else A B C's), and whether LinuxCNC gives
    its rate in degrees (A B C alone)."""
    if controller == "grbl":
        return math.sqrt(sum(d * d for d in delta.values())), False
    for group in ("XYZ", "UVW", "ABC"):
        length = math.sqrt(sum(delta.get(a, 0) ** 2 for a in group))
        if length > 0:
            return length, group == "ABC"
    return 0, False


def check(controller, feed, axes, limit, folder):
    sample = open(os.path.join(examples, "wing.filtrac.toml"), encoding="utf-8").read()
    sample = sample.replace("max_tower_speed = 10", "max_tower_speed = %g" % limit)
    project = re.sub(r"\[gcode\].*", "", sample, flags=re.S)
    project += '[gcode]\ncontroller = "%s"\nfeed = "%s"\n' % (controller, feed)
    if axes:
        project += 'axes = "%s"\n' % axes
    project = project.replace('profile = "', 'profile = "%s/' % examples)
    toml = os.path.join(folder, "p.toml")
    with open(toml, "w", encoding="utf-8") as f:
        f.write(project)
    program = os.path.join(folder, "p.ngc")
    run = subprocess.run([filtrac_wing, toml, "-o", program], capture_output=True, text=True)
    if run.returncode != 0:
        return 0, 0, ["filtrac-wing: " + run.stderr.strip()]
    text = open(program, encoding="utf-8").read()
    lines = text.splitlines()
    letters = axes or ("XYUV" if controller == "linuxcnc" else "XYZA")
    problems = []
    if (lines[0] == "%") != (controller == "linuxcnc"):
        problems.append("%% lines: %r" % lines[0])

    canon = Canon()
    canon.parameter_file = os.path.join(folder, "rs274ngc.var")  # the interpreter writes it
    open(canon.parameter_file, "a").close()
    result, last = gcode.parse(program, canon, "G21", "")
    if result > gcode.MIN_ERROR:
        problems.append("line %d refused: %s" % (last, gcode.strerror(result)))
    g1 = [i + 1 for i, l in enumerate(lines) if l.startswith("G1 ")]
    feeds = [line for line, _, rate in canon.moves if rate is not None]
    if feeds != g1:
        problems.append("%d feed moves for %d G1 lines" % (len(feeds), len(g1)))

    at = dict.fromkeys(letters, 0.0)
    slowed = 0
    for line, position, rate in canon.moves:
        to = {a: position[ORDER.index(a)] for a in letters}
        if rate is None:
            at = to
            continue
        delta = {a: to[a] - at[a] for a in letters}
        # G93 reaches the machine as the rate LinuxCNC makes of it, by its own length; GRBL
        # divides 60 / F the same way. G94 passes F itself.
        rule = controller if feed == "units-per-minute" else "linuxcnc"
        length, degrees = controller_length(rule, delta)
        minutes = length / (rate if degrees else rate * INCH)
        tower = [(to[letters[0]] - at[letters[0]], to[letters[1]] - at[letters[1]]),
                 (to[letters[2]] - at[letters[2]], to[letters[3]] - at[letters[3]])]
        faces = []
        for z in (LEFT_FACE, RIGHT_FACE):
            f = z / TOWERS
            faces.append(math.hypot(tower[0][0] + f * (tower[1][0] - tower[0][0]),
                                    tower[0][1] + f * (tower[1][1] - tower[0][1])))
        speed = max(faces) / (minutes * 60)
        tower_speed = max(math.hypot(*t) for t in tower) / (minutes * 60)
        near = lambda v, target: abs(v - target) <= 1e-3 * target
        if not (near(speed, SPEED) and tower_speed <= limit * (1 + 1e-3) or
                near(tower_speed, limit) and speed <= SPEED * (1 + 1e-3)):
            problems.append("line %d: the faster face at %.4f mm/s, the faster tower at %.4f" %
                            (line, speed, tower_speed))
        slowed += speed < SPEED * (1 - 1e-3)
        at = to
    return len(feeds), slowed, problems


failed = False
with tempfile.TemporaryDirectory() as folder:
    for controller in ("grbl", "linuxcnc"):
        for feed in ("inverse-time", "units-per-minute"):
            for axes in ("", "XYZA", "XYUV", "XYBC"):
                # The sample's towers, then towers slow enough for some moves to be slowed.
                for limit in (10, 4.5):
                    moves, slowed, problems = check(controller, feed, axes, limit, folder)
                    name = "%s %s %s, towers at %g mm/s" % (controller, feed,
                                                             axes or "(default axes)", limit)
                    if moves < 50:
                        problems.append("only %d feed moves" % moves)
                    if (slowed > 0) != (limit < 10):
                        problems.append("%d moves slowed" % slowed)
                    print("%s: %d moves, %d slowed%s" % (name, moves, slowed,
                                                         ", FAILED" if problems else ""))
                    for p in problems[:10]:
                        print("  " + p)
                    failed = failed or bool(problems)
sys.exit(1 if failed else 0)
