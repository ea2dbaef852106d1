#!/usr/bin/env python3
"""Builds a deterministic folder tree for the benchmarks.

The same --files and --seed always give the same tree: folder shapes (a few huge folders, many
small ones, some deep chains), names with varied extensions and lengths, file sizes (sparse, so
big files cost no disk) and modified times spread over two decades.

    bench/gen_tree.py DIR --files 500000 --seed 1
"""
import argparse
import os
import random
import sys

EXTENSIONS = [".txt", ".dll", ".exe", ".jpg", ".png", ".h", ".cpp", ".py", ".so", ".html", ".js",
              ".json", ".xml", ".log", ".dat", ".mp3", ".pdf", ".docx", ".tar.gz", ""]
EXT_WEIGHTS = [8, 6, 3, 9, 7, 10, 8, 6, 4, 5, 6, 4, 3, 4, 3, 2, 2, 2, 1, 5]
SYLLABLES = ["ka", "lo", "mi", "ne", "qu", "ro", "sa", "te", "vi", "zo", "an", "el", "in", "or",
             "us", "bar", "con", "dex", "fil", "gen", "lib", "mod", "net", "sys", "util"]
START = 946684800   # 2000-01-01
SPAN = 24 * 365 * 86400


def word(rng, low, high):
    return "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(low, high)))


def build_folders(rng, count, max_depth):
    """Parent links of `count` folders; later folders lean towards recent (deeper) parents."""
    folders = [("", 0)]  # (relative path, depth)
    for _ in range(count - 1):
        while True:
            parent, depth = folders[int(len(folders) * (1 - rng.random() ** 3))
                                    if rng.random() < 0.5 else rng.randrange(len(folders))]
            if depth < max_depth:
                break
        name = word(rng, 1, 4)
        if rng.random() < 0.1:
            name = name.capitalize() + " " + word(rng, 1, 2)
        folders.append((os.path.join(parent, f"{name}{len(folders)}"), depth + 1))
    return [f for f, _ in folders]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("dir", help="folder to fill (created; must be empty or missing)")
    parser.add_argument("--files", type=int, default=100000, help="number of files (default 100000)")
    parser.add_argument("--seed", type=int, default=1, help="random seed (default 1)")
    parser.add_argument("--files-per-folder", type=float, default=20.0,
                        help="average files per folder (default 20)")
    parser.add_argument("--max-depth", type=int, default=24, help="deepest folder level (default 24)")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    root = os.path.abspath(args.dir)
    os.makedirs(root, exist_ok=True)
    if os.listdir(root):
        sys.exit(f"{root} is not empty")

    folders = build_folders(rng, max(1, int(args.files / args.files_per_folder)), args.max_depth)
    for f in folders[1:]:
        os.makedirs(os.path.join(root, f), exist_ok=True)

    # Heavy-tailed folder sizes: most folders hold a few files, a few hold thousands.
    weights = [rng.paretovariate(1.1) for _ in folders]
    placed = rng.choices(range(len(folders)), weights=weights, k=args.files)
    used = set()
    for i, index in enumerate(placed):
        folder = folders[index]
        ext = rng.choices(EXTENSIONS, weights=EXT_WEIGHTS)[0]
        name = word(rng, 1, 5) + ext
        if rng.random() < 0.2:
            name = name.upper()
        key = (index, name.lower())
        if key in used:
            name = f"{i}_{name}"
            key = (index, name.lower())
        used.add(key)
        path = os.path.join(root, folder, name)
        size = 0 if rng.random() < 0.05 else min(int(rng.lognormvariate(8, 2.5)), 1 << 34)
        mtime = (START + rng.randrange(SPAN)) * 1_000_000_000 + rng.randrange(1_000_000_000)
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        try:
            if size:
                os.ftruncate(fd, size)
        finally:
            os.close(fd)
        os.utime(path, ns=(mtime, mtime))
    print(f"{root}: {args.files} files in {len(folders)} folders", file=sys.stderr)


if __name__ == "__main__":
    main()
