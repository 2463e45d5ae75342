#!/bin/sh
# Runs a test program as on a system without font files: the system's font folder is an empty
# one in a mount namespace of the program's own. Exits 77 (skipped) where no namespace can be made.
[ -d /usr/share/fonts ] || exec "$@"
unshare --mount true 2> /dev/null || exit 77
exec unshare --mount sh -c 'mount -t tmpfs none /usr/share/fonts && exec "$0" "$@"' "$@"
