#!/usr/bin/env bash
# Usage: check-headless-links.sh BINARY...
# Fails when any BINARY would load a library of the window, GPU or text stack (SDL, the X and
# Wayland client libraries, DRM/GBM, OpenGL/GLES/EGL, FreeType, HarfBuzz, ICU), listing for
# each such binary the libraries found. A binary that cannot be inspected fails too.
set -u
forbidden='^(libSDL|libGL|libEGL|libgbm|libdrm|libX|libxcb|libwayland|libxkbcommon|libdecor|libfreetype|libharfbuzz|libicu)'
status=0
for bin in "$@"; do
    if ! out=$(ldd "$bin" 2>&1); then
        echo "$bin: ldd failed: $out"
        status=1
        continue
    fi
    bad=$(printf '%s\n' "$out" | awk '{print $1}' | grep -E "$forbidden" | sort -u | tr '\n' ' ')
    if [ -n "$bad" ]; then
        echo "$(basename "$bin") loads $bad"
        status=1
    fi
done
if [ $status -eq 0 ]; then
    echo "$# headless binaries checked: none loads a window, GPU or font library"
fi
exit $status
