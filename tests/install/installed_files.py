"""What installing Frondivia puts where, and what checking it needs: shared by
the install and package tests."""

import shutil

# Exit status that ctest counts as a skip.
SKIPPED = 77

# The sizes of the icon's PNG renderings in the hicolor theme, in pixels.
ICON_SIZES = (48, 64, 128, 256)
# The sizes the window itself hands to the desktop (the top-level CMakeLists.txt).
WINDOW_ICON_SIZES = (48, 64, 128)


def installed_files(app_id):
    """Every file an installation holds, by its path under the installation
    prefix, mapped to whether it is a program (executable)."""
    files = {
        "bin/frondivia": True,
        f"share/applications/{app_id}.desktop": False,
        f"share/metainfo/{app_id}.metainfo.xml": False,
        f"share/icons/hicolor/scalable/apps/{app_id}.svg": False,
        "share/man/man6/frondivia.6.gz": False,
        "share/doc/frondivia/copyright": False,
        "share/doc/frondivia/changelog.gz": False,
    }
    for size in ICON_SIZES:
        files[f"share/icons/hicolor/{size}x{size}/apps/{app_id}.png"] = False
    return files


def missing_tool(tools):
    """Says which of the (command, Debian package) pairs is not installed and
    returns SKIPPED for it; None when every command is there."""
    for command, package in tools:
        if shutil.which(command) is None:
            print(f"SKIPPED: {command} is not installed (Debian package {package})")
            return SKIPPED
    return None
