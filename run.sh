#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Arguments go to kelvane.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh" "$root/build" >&2
exec "$root/build/bin/kelvane" "$@"
