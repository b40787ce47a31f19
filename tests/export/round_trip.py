#!/usr/bin/env python3
"""Reads the three editor exports back, each with its own format's unescaping,
after a strict JSON / XML parse, and compares every snippet with the catalogue
(`tagwright-cli snippet`, line ends LF) and every builder's defaults with the
window's start (tagwright-driver)."""
import json, os, re, subprocess, sys, xml.etree.ElementTree as ET

cli, driver, work = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(work, exist_ok=True)
failures = []

def run(args, stdin=None):
    return subprocess.run(args, input=stdin, capture_output=True, check=True).stdout.decode("utf-8")

def lf(text):
    return text.replace("\r\n", "\n")

# Expected texts: the catalogue by prefix, the builders from the window.
listing = run([cli, "snippet", "--help"])
prefixes = re.findall(r"^  (\S+) +单选框\d+ ", listing, re.M)
assert len(prefixes) == 82, len(prefixes)
expected = {p: lf(run([cli, "snippet", p])) for p in prefixes}
BUILDERS = {
    "dede-arclist-typelink": "click arcStyleTypelinkRadio\nclick arcBuildButton\nprint homeOutputEdit",
    "dede-arclist-title": "click arcStyleTitleRadio\nclick arcBuildButton\nprint homeOutputEdit",
    "dede-arclist-image": "click arcStyleImageRadio\nclick arcBuildButton\nprint homeOutputEdit",
    "dede-arclist-imageinfo": "click arcStyleImageInfoRadio\nclick arcBuildButton\nprint homeOutputEdit",
    "dede-arclist-info": "click arcStyleInfoRadio\nclick arcBuildButton\nprint homeOutputEdit",
    "dede-channel": "click navBuildButton\nprint homeOutputEdit",
    "dede-list": "click listBuildButton\nprint listOutputEdit",
    "dede-arclist-addfields": "click customBuildButton\nprint customOutputEdit",
    "dede-arclist-slideshow": "click slideBuildButton\nprint slideOutputEdit",
}
def driver_text(line):
    value = line.split(": ", 1)[1]
    return re.sub(r"\\(\\|r|n|t)", lambda m: {"\\": "\\", "r": "\r", "n": "\n", "t": "\t"}[m.group(1)], value)
for prefix, script in BUILDERS.items():
    expected[prefix] = lf(driver_text(run([driver], (script + "\n").encode()).strip("\n").split("\n")[-1]))

def check(fmt, found):
    if set(found) != set(expected):
        failures.append(f"{fmt}: snippets {sorted(set(found) ^ set(expected))}")
    for prefix, (text, description) in found.items():
        if prefix in expected and text != expected[prefix]:
            failures.append(f"{fmt}: {prefix}: {text!r} != {expected[prefix]!r}")
        if not re.search(r" \((首页标签|列表标签|内容标签|幻灯片|自定义字段|SQL调用整理)\)", description):
            failures.append(f"{fmt}: {prefix}: description {description!r}")

# VS Code: strict JSON (no duplicate keys), then the snippet grammar.
def no_duplicates(pairs):
    keys = [k for k, _ in pairs]
    assert len(keys) == len(set(keys)), "duplicate key"
    return dict(pairs)

def vscode_expand(body):
    out, i = [], 0
    def text_until(stops):
        nonlocal i
        s = ""
        while i < len(body) and body[i] not in stops:
            if body[i] == "\\" and i + 1 < len(body) and body[i + 1] in "$}\\":
                s += body[i + 1]; i += 2
            elif body[i] == "$":
                s += placeholder()
            else:
                s += body[i]; i += 1
        return s
    def placeholder():
        nonlocal i
        m = re.match(r"\$(\d+)|\$\{(\d+)\}|\$\{(\d+)([:|])", body[i:])
        assert m, body[i:i + 20]
        i += m.end()
        if not m.group(4):
            return ""
        if m.group(4) == ":":
            value = text_until("}"); i += 1
            return value
        items, item = [], ""
        while body[i] != "|":
            if body[i] == "\\" and body[i + 1] in ",|\\":
                item += body[i + 1]; i += 2
            elif body[i] == ",":
                items.append(item); item = ""; i += 1
            else:
                item += body[i]; i += 1
        items.append(item); assert body[i:i + 2] == "|}"; i += 2
        assert all(items), "empty choice item"
        return items[0]
    return text_until("")

path = os.path.join(work, "tagwright.code-snippets")
run([cli, "export", "--format", "vscode", "-o", path])
with open(path, encoding="utf-8") as f:
    data = json.load(f, object_pairs_hook=no_duplicates)
check("vscode", {e["prefix"]: (vscode_expand("\n".join(e["body"])), e["description"]) for e in data.values()})

# Sublime: every file strict XML; \\ \$ \{ \} escapes, ${N:default}.
def sublime_expand(content):
    out, i = "", 0
    def until(inside):
        nonlocal i
        s = ""
        while i < len(content):
            c = content[i]
            if c == "\\" and i + 1 < len(content) and content[i + 1] in "\\${}":
                s += content[i + 1]; i += 2
            elif c == "$":
                m = re.match(r"\$(\d+)|\$\{(\d+)\}|\$\{(\d+):", content[i:])
                assert m, content[i:i + 20]
                i += m.end()
                if m.group(3):
                    s += until(True); i += 1
            elif inside and c == "}":
                return s
            else:
                s += c; i += 1
        return s
    return until(False)

folder = os.path.join(work, "sublime")
run([cli, "export", "--format", "sublime", "-o", folder])
found = {}
for name in sorted(os.listdir(folder)):
    root = ET.parse(os.path.join(folder, name)).getroot()
    prefix = root.findtext("tabTrigger")
    if name != prefix + ".sublime-snippet":
        failures.append(f"sublime: file {name} holds {prefix}")
    found[prefix] = (sublime_expand(root.findtext("content")), root.findtext("description"))
check("sublime", found)

# JetBrains: strict XML; $$ is $, $NAME$ a variable whose default is a string literal.
def literal(expr):
    m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"', expr)
    assert m, expr
    return re.sub(r"\\(.)", lambda x: {"n": "\n", "t": "\t", "f": "\f"}.get(x.group(1), x.group(1)), m.group(1))

path = os.path.join(work, "tagwright-jetbrains.xml")
run([cli, "export", "--format", "jetbrains", "-o", path])
found = {}
for template in ET.parse(path).getroot().findall("template"):
    defaults = {v.get("name"): literal(v.get("defaultValue")) for v in template.findall("variable")}
    contexts = {o.get("name") for o in template.find("context").findall("option") if o.get("value") == "true"}
    if contexts != {"HTML", "XML", "PHP"}:
        failures.append(f"jetbrains: contexts {contexts}")
    value = re.sub(r"\$(\w*)\$", lambda m: defaults[m.group(1)] if m.group(1) else "$", template.get("value"))
    found[template.get("name")] = (value, template.get("description"))
check("jetbrains", found)

if failures:
    print("\n".join(failures[:20]))
    sys.exit(1)
print(f"round trips: {len(expected)} snippets in 3 formats")
