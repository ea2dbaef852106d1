#!/usr/bin/env python3
"""Applies a deterministic change set to a tree, for the comparison benchmarks.

Default set: 1 % new files (a quarter of them in new folders), 1 % deleted (one whole folder
among them), 0.5 % size changes with the time kept, 0.5 % time changes with the size kept.
--all-times gives every file a new modified time instead, and nothing else.

Prints "N new, N deleted, N modified" as quorin-cli compare counts them.

    bench/change_tree.py DIR [--seed 1] [--all-times]
"""
import argparse
import os
import random
import time

# 2025-06-01 12:00:00 local time: later than any time gen_tree.py gives.
NEW_TIME = int(time.mktime((2025, 6, 1, 12, 0, 0, 0, 0, -1)))


def walk(tree):
    files, leaves = [], []
    for folder, dirs, names in os.walk(tree):
        dirs.sort()
        names.sort()
        files += [os.path.join(folder, n) for n in names]
        if not dirs and names and folder != tree:
            leaves.append((folder, names))
    return files, leaves


def retime(paths):
    for f in paths:
        os.utime(f, (NEW_TIME, NEW_TIME), follow_symlinks=False)


def change_set(tree, rng):
    files, leaves = walk(tree)
    n = len(files)
    gone_folder, gone_names = rng.choice([l for l in leaves if len(l[1]) < n // 200] or leaves)
    deleted = {os.path.join(gone_folder, x) for x in gone_names}
    rest = [f for f in files if f not in deleted]
    rng.shuffle(rest)
    extra = max(0, n // 100 - len(deleted))
    deleted |= set(rest[:extra])
    rest = rest[extra:]
    resized, retimed = rest[:n // 200], rest[n // 200:n // 100]
    for f in deleted:
        os.remove(f)
    os.rmdir(gone_folder)
    for f in resized:
        st = os.stat(f)
        os.truncate(f, st.st_size + 1)
        os.utime(f, ns=(st.st_atime_ns, st.st_mtime_ns))
    retime(retimed)
    folders = sorted({os.path.dirname(f) for f in files if os.path.exists(os.path.dirname(f))})
    added = n // 100
    for i in range(added):
        if i < added // 4:
            folder = os.path.join(tree, "zz new folder %d" % (i % 50))
            os.makedirs(folder, exist_ok=True)
        else:
            folder = rng.choice(folders)
        open(os.path.join(folder, "bench-new-%07d.dat" % i), "wb").close()
    return added, len(deleted), len(resized) + len(retimed)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dir", help="the tree to change")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("--all-times", action="store_true", help="give every file a new modified time, only that")
    args = parser.parse_args()
    tree = os.path.abspath(args.dir)
    if args.all_times:
        files, _ = walk(tree)
        retime(files)
        counts = (0, 0, len(files))
    else:
        counts = change_set(tree, random.Random(args.seed + 1000))
    print("%d new, %d deleted, %d modified" % counts)


if __name__ == "__main__":
    main()
