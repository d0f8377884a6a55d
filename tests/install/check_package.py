#!/usr/bin/python3
"""Builds Frondivia's Debian package with cpack and checks it.

Its control fields must name the package, its version and architecture, the
libraries dpkg-shlibdeps found, the font it loads by name and the Wayland
platform it recommends; it must hold exactly the installed files, under /usr,
with their permissions; its changelog must describe its version; and lintian
must find no error in it, nor any of the warnings fixed once already.

Usage: check_package.py --cpack CPACK --build-dir DIR --app-id ID --version VERSION
Exit status: 0 when every check passed, 1 when one failed, 77 (skipped) when a
tool the checks need is not installed.
"""

import argparse
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile

from installed_files import SKIPPED, installed_files, missing_tool

TOOLS = [
    # (command, Debian package)
    ("dpkg-deb", "dpkg"),
    ("dpkg-shlibdeps", "dpkg-dev"),
    ("lintian", "lintian"),
]

# Packages the package must depend on: found by dpkg-shlibdeps from the program's
# libraries, and those listed by hand: the font (the window asks for it by name)
# and Qt SVG (its image-format plugin, loaded when a drawing is drawn).
DEPENDS = ["libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libgif7",
           "fonts-liberation", "libqt6svg6"]
RECOMMENDS = ["qt6-wayland"]
SECTIONS = {"education", "games"}

# Lintian warnings this package once had and must not have again.
FIXED_WARNINGS = [
    "unstripped-binary-or-object",
    "no-manual-page",
    "no-copyright-file",
    "no-changelog",
    "changelog-not-compressed-with-max-compression",
    "package-contains-timestamped-gzip",
    "control-file-has-bad-permissions",
    "desktop-entry-lacks-main-category",
    "icon-size-and-directory-name-mismatch",
    "non-standard-file-perm",
    "non-standard-executable-perm",
]


def run(argv, **kwargs):
    return subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          **kwargs)


def package_names(field):
    """The package names in a Depends-like field, without versions or alternatives."""
    return {re.split(r"[\s(]", part.strip(), maxsplit=1)[0]
            for part in re.split(r"[,|]", field) if part.strip()}


def check_control(deb, version):
    problems = []
    fields = {}
    for name in ("Package", "Version", "Architecture", "Section", "Depends", "Recommends",
                 "Maintainer", "Description"):
        fields[name] = run(["dpkg-deb", "--field", deb, name]).stdout.strip()
    architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
    expected = [("Package", "frondivia"), ("Version", version), ("Architecture", architecture)]
    for name, wanted in expected:
        if fields[name] != wanted:
            problems.append(f"{name} is {fields[name]!r}, expected {wanted!r}")
    if fields["Section"] not in SECTIONS:
        problems.append(f"Section is {fields['Section']!r}, expected one of {sorted(SECTIONS)}")
    for name, wanted in (("Depends", DEPENDS), ("Recommends", RECOMMENDS)):
        missing = sorted(set(wanted) - package_names(fields[name]))
        if missing:
            problems.append(f"{name} ({fields[name]!r}) lacks {missing}")
    if not re.fullmatch(r"[^<>]+ <[^<>@\s]+@[^<>@\s]+>", fields["Maintainer"]):
        problems.append(f"Maintainer {fields['Maintainer']!r} is not 'Name <address>'")
    if len(fields["Description"].splitlines()) < 2:
        problems.append("Description has no long description")
    return fields, problems


def check_contents(deb, app_id):
    """Regular files under ./usr, with their modes, must be the installed ones."""
    problems = []
    listing = run(["dpkg-deb", "--contents", deb]).stdout
    found = {}
    for line in listing.splitlines():
        mode, owner, _, _, _, path = line.split(None, 5)
        if owner != "root/root":
            problems.append(f"{path} belongs to {owner}, expected root/root")
        if mode.startswith("-"):
            found[path.removeprefix("./")] = mode
    expected = {f"usr/{path}": "-rwxr-xr-x" if program else "-rw-r--r--"
                for path, program in installed_files(app_id).items()}
    for path in sorted(set(expected) - set(found)):
        problems.append(f"the package lacks /{path}")
    for path in sorted(set(found) - set(expected)):
        problems.append(f"the package holds /{path}, which is not expected")
    for path in sorted(set(found) & set(expected)):
        if found[path] != expected[path]:
            problems.append(f"/{path} has mode {found[path]}, expected {expected[path]}")
    return problems


def check_changelog(deb, version, workdir):
    tree = os.path.join(workdir, "tree")
    run(["dpkg-deb", "--extract", deb, tree])
    try:
        with gzip.open(os.path.join(tree, "usr/share/doc/frondivia/changelog.gz"), "rt") as f:
            first = f.readline()
    except OSError as e:
        return [f"cannot read the changelog: {e}"]
    match = re.match(r"frondivia \(([^)]+)\)", first)
    if not match or match.group(1) != version:
        return [f"the changelog's latest entry is {first.strip()!r}, "
                f"expected one for version {version}"]
    return []


def check_lintian(deb):
    result = run(["lintian", "--tag-display-limit", "0", "--info", "--display-info", deb])
    tags = re.findall(r"^([EW]): frondivia: (\S+)", result.stdout, re.MULTILINE)
    problems = [f"lintian: {tag}" for kind, tag in tags
                if kind == "E" or tag in FIXED_WARNINGS]
    print(f"lintian says:\n{result.stdout.strip() or '(nothing)'}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cpack", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--version", required=True)
    args = parser.parse_args()

    if missing_tool(TOOLS):
        return SKIPPED

    with tempfile.TemporaryDirectory(prefix="frondivia-package-") as workdir:
        result = run([args.cpack, "-G", "DEB",
                      "--config", os.path.join(args.build_dir, "CPackConfig.cmake"),
                      "-B", workdir])
        debs = glob.glob(os.path.join(workdir, "*.deb"))
        if result.returncode != 0 or len(debs) != 1:
            print(f"cpack made {len(debs)} packages, expected one:\n{result.stdout}")
            return 1
        deb = debs[0]
        name = os.path.basename(deb)
        fields, problems = check_control(deb, args.version)
        wanted_name = f"frondivia_{args.version}_{fields['Architecture']}.deb"
        if name != wanted_name:
            problems.append(f"the package file is {name}, expected {wanted_name}")
        problems += check_contents(deb, args.app_id)
        problems += check_changelog(deb, args.version, workdir)
        problems += check_lintian(deb)

    for problem in problems:
        print(f"FAILED: {problem}")
    if not problems:
        print(f"{name}: control fields, contents, changelog and lintian are right")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
