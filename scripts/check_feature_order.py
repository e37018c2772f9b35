#!/usr/bin/env python3
"""Checks the includes between features against the feature order declared in the README.

A feature may include the records and services (anything outside `ui/`) of the features listed before it, and
never another feature's `ui/`. Prints every include that breaks this and exits with 1 when there is one.

    scripts/check_feature_order.py [checkout]
"""

import pathlib
import re
import sys

ORDER_MARK = "- Features, from the bottom up"
INCLUDE = re.compile(r'^\s*#\s*include\s+"features/([a-z0-9_]+)/([^"]+)"', re.MULTILINE)


def declared_order(readme: pathlib.Path) -> list[str]:
    """The backticked names of the README's list item that declares the order, in their order."""
    lines = readme.read_text(encoding="utf-8").splitlines()
    for index, line in enumerate(lines):
        if line.startswith(ORDER_MARK):
            item = [line]
            for following in lines[index + 1:]:
                if not following.startswith("  "):
                    break
                item.append(following)
            # The order is the numbered part of the item: "1. `name`".
            return re.findall(r"\d+\.\s+`([a-z0-9_]+)`", " ".join(item))
    raise SystemExit(f"{readme}: no line starting with '{ORDER_MARK}'")


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    order = declared_order(root / "README.md")
    rank = {name: position for position, name in enumerate(order)}
    features_dir = root / "src" / "features"
    present = sorted(path.name for path in features_dir.iterdir() if path.is_dir())
    problems = []
    for feature in present:
        if feature not in rank:
            problems.append(f"src/features/{feature}/: not in the declared feature order")
    for feature in present:
        for source in sorted((features_dir / feature).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            relative = source.relative_to(root)
            for included, path in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if included == feature:
                    continue
                target = f"features/{included}/{path}"
                if path.startswith("ui/") or "/ui/" in path:
                    problems.append(f"{relative}: includes another feature's screen code {target}")
                elif feature in rank and included in rank and rank[included] > rank[feature]:
                    problems.append(f"{relative}: includes {target} of a later feature")
                elif included not in rank and (features_dir / included).is_dir():
                    problems.append(f"{relative}: includes {target} of a feature outside the order")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
