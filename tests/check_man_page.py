#!/usr/bin/env python3
"""A program's manual page agrees with its --help, and man reads it without a warning.

    check_man_page.py PROGRAM MANPAGE

Compared: the usage line ("Utilisation : NAME ...") with the SYNOPSIS, the options that --help
lists under "Options :" (its lines starting with a dash: "  -h, --help", "  --speed MM_PER_S")
with those of the OPTIONS section, in order, and the version of --version with the page's footer.
"""

import os
import re
import subprocess
import sys


def option_names(lines):
    """The names of each option entry, in order: "  -h, --help  ..." gives ("-h", "--help").
    An entry is a line starting with a dash after its indent; its names are the dashed words
    before the first two spaces (so "-f,--format TEXT" gives ("-f", "--format"))."""
    entries = []
    for line in lines:
        head = line.strip().split("  ")[0]
        if line.startswith(" ") and head.startswith("-"):
            entries.append(tuple(re.findall(r"(?:^|[ ,])(--?[A-Za-z][-\w]*)", head)))
    return entries


def section(lines, name):
    """The lines of a man page section, up to the next heading."""
    start = lines.index(name) + 1
    end = next((i for i in range(start, len(lines)) if re.match(r"^[A-Z]", lines[i])), len(lines))
    return lines[start:end]


def main():
    program, page = sys.argv[1], sys.argv[2]
    env = dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    man = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=env,
                         capture_output=True, text=True)
    problems = []
    if man.returncode != 0 or man.stderr:
        problems.append(f"man --warnings: status {man.returncode}\n{man.stderr}")
    rendered = [re.sub(r".\x08", "", line) for line in man.stdout.splitlines()]

    help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True)
    help_lines = help_text.stdout.splitlines()
    usage = next((line for line in help_lines if line.startswith("Utilisation : ")), "")[14:]
    if "Options :" not in help_lines:
        problems.append("--help has no French heading 'Options :'")
    synopsis = " ".join(" ".join(section(rendered, "SYNOPSIS")).split())
    if usage != synopsis:
        problems.append(f"usage line '{usage}' but SYNOPSIS '{synopsis}'")

    from_help = option_names(help_lines)
    from_man = option_names(section(rendered, "OPTIONS"))
    if not from_help or from_help != from_man:
        problems.append(f"--help lists {from_help} but OPTIONS lists {from_man}")

    version = subprocess.run([program, "--version"], capture_output=True, text=True, check=True)
    number = version.stdout.split()[1]
    if not re.search(rf"\b{re.escape(number)}\b", rendered[-1]):
        problems.append(f"--version says {number}, the page's footer '{rendered[-1].strip()}'")

    for problem in problems:
        print(f"{page}: {problem}")
    print(f"{len(problems)} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
