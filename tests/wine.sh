#!/bin/sh
# Starts or stops the wine server that the tests of a Windows build share.
# A wine that starts on its own spawns services that inherit, and keep open,
# the pipes of whoever started it; a persistent server, warmed up once with
# every stream on /dev/null, keeps them away from the tests' pipes.
set -e
case "$1" in
start)
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    "$2" "$3" </dev/null >/dev/null 2>&1 || true
    ;;
stop)
    wineserver -k || true
    ;;
*)
    echo "usage: wine.sh start WINE PROGRAM | stop" >&2
    exit 2
    ;;
esac
