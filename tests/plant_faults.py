#!/usr/bin/env python3
"""Plants small faults in the game's code, one at a time, and sees whether the
area's tests catch them: a fault the tests pass with shows a weak test.

    tests/plant_faults.py [--scratch DIR] [--only SUBSTRING] [--list]

Works on a copy of the tree (default /tmp/tr-planted, kept between runs so
that only the changed file is rebuilt), builds only the area's test program
and runs it. The working tree is never touched. Not part of ctest: it takes
minutes, and every fault it lists is meant to fail the tests.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

# (file, text as it stands, the fault, what it breaks). The text must occur
# exactly once in the file.
FAULTS = [
    # src/road
    ("src/road/GroundControl.cpp", "if (z < p - kBehind)", "if (z < p - 2 * kBehind)",
     "ground tiles leapfrog twice as late"),
    ("src/road/WaveControl.cpp", "const double t = kRate * time().deltaTime();",
     "const double t = 0.5 * kRate * time().deltaTime();", "the wave closes in at half its rate"),
    ("src/road/EnemyControl.cpp", "posPlayer, kBehind, kAhead);",
     "posPlayer, kAhead, kAhead);", "traffic kept as far behind as ahead"),
    ("src/road/NoGoodZoneControl.cpp", "    if (!zone.compareTag(\"NoGoodZone\")) return;\n", "",
     "a clash with any trigger, not only clear zones"),
    ("src/road/NoGoodZoneControl.cpp", "if (auto* c = owner->get<CoinControl>()) c->PlacedError();", ";",
     "a coin in a clash stays where it is"),
    ("src/road/Rotate.h", "kDegreesPerSecond = 100.0", "kDegreesPerSecond = 50.0",
     "pick-ups spin at half speed"),
    # src/pickups
    ("src/pickups/PortalEvent.h", "kDelay = 0.5", "kDelay = 0.25", "the portal's delay halved"),
    ("src/pickups/CoinControl.cpp", "    if (_waitRender) return;\n", "", "the coin's clash guard removed"),
    ("src/pickups/CoinControl.cpp", "co_await eng::waitSeconds(1.0);", "co_await eng::waitSeconds(0.5);",
     "a collected coin is back after 1 s, not 1.5 s"),
    ("src/pickups/DisplayBonusControl.cpp", "const double loss = 2.5 / waitTime", "const double loss = 5.0 / waitTime",
     "bonus bars run out twice as fast"),
    ("src/pickups/MagnetEvent.cpp", "mz->magnetOn = true;", "mz->magnetOn = false;",
     "the magnet pick-up leaves its zone off"),
    ("src/pickups/GhostEvent.cpp", "    if (carRenderControl) carRenderControl->GhostOn();\n", "",
     "the car does not look like a ghost"),
    ("src/pickups/BonusPickupControl.cpp", "co_await eng::waitSeconds(1.0);", "co_await eng::waitSeconds(2.0);",
     "a collected bonus comes back a second late"),
    # src/vehicle
    ("src/vehicle/Nitro.cpp", "minForce = addForce * 0.5f;", "minForce = addForce * 0.25f;",
     "nitro's least push halved"),
    ("src/vehicle/Brake.cpp", "wheel->speedInKmH >= m_Car->speedInKmH", "wheel->speedInKmH > m_Car->speedInKmH",
     "ABS lets go one case later"),
    ("src/vehicle/TCSSystem.cpp", "w->currentengineTorquePercen = 0.01f;", "w->currentengineTorquePercen = 0.0f;",
     "traction control cuts the engine to nothing"),
    ("src/vehicle/CarEngine.cpp", "tmpRPM, step + 0.1));", "tmpRPM, step + 0.2));",
     "engine speed follows the wheels twice as fast"),
    ("src/vehicle/Transmission.cpp", "if (currentGear <= 0) return;", "if (currentGear < 0) return;",
     "neutral shifts as if in gear"),
]

TARGETS = {"src/road/": "road_tests", "src/pickups/": "road_tests", "src/vehicle/": "vehicle_tests"}


def target_of(path):
    for prefix, target in TARGETS.items():
        if path.startswith(prefix):
            return target
    raise SystemExit(f"no test program for {path}")


def sync(src, dst):
    """Copies what differs from src into dst, so unchanged files keep their times."""
    for root, dirs, files in os.walk(src):
        dirs[:] = [d for d in dirs if d not in (".git", "build")]
        rel = os.path.relpath(root, src)
        os.makedirs(os.path.join(dst, rel), exist_ok=True)
        for name in files:
            a, b = os.path.join(root, name), os.path.join(dst, rel, name)
            with open(a, "rb") as fa:
                data = fa.read()
            if os.path.exists(b):
                with open(b, "rb") as fb:
                    if fb.read() == data:
                        continue
            shutil.copy2(a, b)


def run(cmd, cwd, quiet=True):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None, text=True)


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser()
    ap.add_argument("--scratch", default="/tmp/tr-planted")
    ap.add_argument("--only", default="")
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    faults = [f for f in FAULTS if args.only in f[0] or args.only in f[3]]
    if args.list:
        for f in faults:
            print(f"{f[0]}: {f[3]}")
        return 0

    tree = os.path.join(args.scratch, "tree")
    os.makedirs(tree, exist_ok=True)
    # The sources as they stand, over the copy (the copy's build stays).
    for part in ("CMakeLists.txt", "cmake", "src", "tests", "bench", "scripts", "data"):
        src = os.path.join(here, part)
        dst = os.path.join(tree, part)
        if os.path.isdir(src):
            sync(src, dst)
        elif os.path.exists(src):
            sync_file = not os.path.exists(dst) or open(src, "rb").read() != open(dst, "rb").read()
            if sync_file:
                shutil.copy2(src, dst)
    build = os.path.join(tree, "build")
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        r = run(["cmake", "-S", ".", "-B", "build", "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"], tree)
        if r.returncode:
            print(r.stdout)
            return 1
    env_jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
    targets = sorted({target_of(f[0]) for f in faults})
    for t in targets:
        r = run(["cmake", "--build", "build", "--target", t, "-j", env_jobs], tree)
        if r.returncode:
            print(r.stdout[-3000:])
            return 1
        r = run([os.path.join(build, "tests", t), "--gtest_brief=1"], tree)
        if r.returncode:
            print(f"{t} fails without any planted fault:\n{r.stdout[-3000:]}")
            return 1

    caught, survived = [], []
    for path, old, new, what in faults:
        file = os.path.join(tree, path)
        text = open(file).read()
        if text.count(old) != 1:
            print(f"SKIP      {path}: {what} (the text to change is not there once)")
            continue
        t = target_of(path)
        start = time.time()
        try:
            open(file, "w").write(text.replace(old, new))
            r = run(["cmake", "--build", "build", "--target", t, "-j", env_jobs], tree)
            if r.returncode:
                print(f"NO BUILD  {path}: {what}")
                continue
            r = run([os.path.join(build, "tests", t), "--gtest_brief=1"], tree)
            failed = [l.split("]", 1)[1].strip() for l in r.stdout.splitlines() if l.startswith("[  FAILED  ]")]
            if r.returncode:
                caught.append(what)
                names = ", ".join(sorted({n.split(" ")[0] for n in failed if "test" not in n}))[:100]
                print(f"caught    {path}: {what}  [{names}]  {time.time() - start:.0f}s")
            else:
                survived.append(what)
                print(f"SURVIVED  {path}: {what}  {time.time() - start:.0f}s")
        finally:
            open(file, "w").write(text)
    print(f"\n{len(caught)} caught, {len(survived)} survived, of {len(faults)} planted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
