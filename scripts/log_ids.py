#!/usr/bin/env python3
"""Lists every stable log id (docs/log_ids.md) from the *_log_ids.h headers under src/.

  scripts/log_ids.py           rewrite docs/log_ids.md
  scripts/log_ids.py --check   fail if the list is stale, an id repeats, a list is never made
                               into its enum, or a warning or error under src/ has no id
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs" / "log_ids.md"
# A subsystem's ids: `#define LIST(X) X(Case, "NAME") ...`, made an enum by TB_LOG_IDS(Enum, LIST).
LIST = re.compile(r"#define (\w+)\(X\)((?:[^\n]*\\\n)*[^\n]*)")
ENTRY = re.compile(r'X\((\w+),\s*"([^"]+)"\)')
MADE = re.compile(r"^TB_LOG_IDS\((\w+),\s*(\w+)\)", re.M)


def read_headers():
    problems, sections, seen = [], [], {}
    for header in sorted(ROOT.glob("src/**/*log_ids.h")):
        text = header.read_text()
        lists = {m[1]: ENTRY.findall(m[2]) for m in LIST.finditer(text)}
        made = {m[2]: m[1] for m in MADE.finditer(text)}
        rel = header.relative_to(ROOT).as_posix()
        enums = []
        for macro, pairs in lists.items():
            enum = made.get(macro)
            if enum is None:
                problems.append(f"{rel}: {macro} is never made into an enum by TB_LOG_IDS")
                continue
            for case, name in pairs:
                if name in seen:
                    problems.append(f"{rel}: {name} is also {seen[name]}")
                seen[name] = f"{enum}::{case}"
            enums.append((enum, pairs))
        sections.append((rel, enums))
    return problems, sections


CALL = re.compile(r"\bLog::(Warning|Error)\(")
# The log's own definitions take the text alone.
NOT_CALLS = {"src/engine/log.h", "src/engine/log.cpp"}


def first_argument(text, start):
    depth, i = 0, start
    while i < len(text):
        c = text[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif c == "," and depth == 0:
            break
        elif c == '"':
            i += 1
            while i < len(text) and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        i += 1
    return text[start:i].strip()


def lines_without_ids():
    problems = []
    for path in sorted(ROOT.glob("src/**/*")):
        rel = path.relative_to(ROOT).as_posix()
        if path.suffix not in (".cpp", ".h") or rel in NOT_CALLS:
            continue
        text = path.read_text()
        for m in CALL.finditer(text):
            arg = first_argument(text, m.end())
            # An id is an enum case, a choice between two, or one passed on by a helper.
            if "Log::" in arg or arg == "id":
                continue
            line = text.count("\n", 0, m.start()) + 1
            problems.append(f"{rel}:{line}: Log::{m[1]} without an id")
    return problems


def render(sections):
    out = ["# Log ids", "",
           "Every log line that tests or tools look for carries one of these ids; the automation",
           "`log` answer shows it as `id`. Written by `scripts/log_ids.py` from the headers; a new",
           "case gets a new name, and a name is never given to another case.", ""]
    for rel, enums in sections:
        out += [f"## `{rel}`", ""]
        for enum, pairs in enums:
            out.append(f"- `{enum}`: " + ", ".join(f"`{name}`" for _, name in pairs))
        out.append("")
    return "\n".join(out)


def main():
    problems, sections = read_headers()
    problems += lines_without_ids()
    text = render(sections)
    if "--check" in sys.argv:
        if not DOC.exists() or DOC.read_text() != text:
            problems.append(f"{DOC.relative_to(ROOT)} is stale: run scripts/log_ids.py")
        for p in problems:
            print(p, file=sys.stderr)
        return 1 if problems else 0
    for p in problems:
        print(p, file=sys.stderr)
    DOC.write_text(text)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
