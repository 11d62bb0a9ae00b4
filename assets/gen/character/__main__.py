"""Writes the character's layers: python3 -B -m character OUTDIR (from assets/gen)."""

import sys

from . import main

sys.exit(main(sys.argv))
