#!/usr/bin/env python3
"""Writes the characters and effects of the restaurant into content/:

  Prefab/Cashier/Cashier.json        the zombie cook
  Prefab/Customer/Customer.json      the customer, carrying four looks (one shown per customer)
  Prefab/Particle/*.json             FxEarn, FxFly, FX_gold, RoundSmoke, fx_dirty, fx_Soul
  anim/Cashier.json, anim/Customer.json, anim/Eyes.json, anim/FxEarn.json, anim/FxFly.json

Run from anywhere: python3 tools/characters/characters.py [content folder]. The output is
the same for the same script (no time, no randomness), so a rerun without changes leaves git
clean. Edit this script and rerun it rather than editing the JSON by hand.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cook  # noqa: E402
import customer  # noqa: E402
import effects  # noqa: E402
from rig import write_json  # noqa: E402


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content")
    content = os.path.normpath(content)
    written = [
        write_json(content, "Prefab/Cashier/Cashier.json", cook.build_template()),
        write_json(content, "anim/Cashier.json", cook.build_controller()),
        write_json(content, "anim/Customer.json", customer.build_controller()),
        write_json(content, "anim/Eyes.json", customer.eyes_controller()),
        write_json(content, "anim/FxEarn.json", effects.fx_earn_controller()),
        write_json(content, "anim/FxFly.json", effects.fx_fly_controller()),
        write_json(content, "Prefab/Particle/FxEarn.json", effects.fx_earn()),
        write_json(content, "Prefab/Particle/FxFly.json", effects.fx_fly()),
        write_json(content, "Prefab/Particle/FX_gold.json", effects.fx_gold()),
        write_json(content, "Prefab/Particle/RoundSmoke.json", effects.round_smoke()),
        write_json(content, "Prefab/Particle/fx_dirty.json", effects.fx_dirty()),
        write_json(content, "Prefab/Particle/fx_Soul.json", effects.fx_soul()),
    ]
    written.append(write_json(content, "Prefab/Customer/Customer.json",
                              customer.build_template()))
    for path in written:
        print(os.path.relpath(path, content))


if __name__ == "__main__":
    main()
