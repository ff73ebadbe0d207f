#!/usr/bin/env python3
"""Makes a scratch Debian root to install a .deb into, offline: the machine's essential packages
and the .deb's dependencies, recursively, each unpacked from apt's cache of downloaded packages
where it is there, else copied from the files this machine has installed for it; and dpkg's
database saying that just those packages are installed. `chroot ROOT dpkg -i` then checks the
.deb's dependencies against that root, not against the machine.

    scratch-root.py ROOT PACKAGE.deb"""
import os
import re
import shutil
import subprocess
import sys

STATUS = "/var/lib/dpkg/status"
INFO = "/var/lib/dpkg/info"
CACHE = "/var/cache/apt/archives"


def stanzas(path):
    """The installed packages of dpkg's status file, by name: (fields, the stanza's text)."""
    installed = {}
    for text in open(path, encoding="utf-8").read().split("\n\n"):
        fields, key = {}, None
        for line in text.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if fields.get("Status", "").endswith(" installed"):
            installed[fields["Package"]] = (fields, text.strip())
    return installed


def alternatives(field):
    """A Depends field as lists of package names, one list a clause ("a | b")."""
    clauses = []
    for clause in field.split(","):
        names = [re.sub(r"[\s(].*", "", part.strip()).split(":")[0] for part in clause.split("|")]
        clauses.append([n for n in names if n])
    return [c for c in clauses if c]


def closure(installed, wanted):
    provides = {}
    for name, (fields, _) in installed.items():
        for clause in alternatives(fields.get("Provides", "")):
            provides.setdefault(clause[0], []).append(name)
    chosen, queue = set(), list(wanted)
    while queue:
        clause = queue.pop()
        names = clause if isinstance(clause, list) else [clause]
        if any(n in chosen for n in names):
            continue
        pick = next((n for n in names if n in installed), None) or next(
            (p for n in names for p in provides.get(n, [])), None)
        if pick is None:
            raise SystemExit(f"scratch-root: nothing installed here gives {' | '.join(names)}")
        chosen.add(pick)
        fields = installed[pick][0]
        queue += alternatives(fields.get("Pre-Depends", "")) + alternatives(fields.get("Depends", ""))
    return chosen


def cached_deb(fields):
    version = fields["Version"].replace(":", "%3a")
    for arch in (fields.get("Architecture", "all"), "all"):
        path = os.path.join(CACHE, f"{fields['Package']}_{version}_{arch}.deb")
        if os.path.exists(path):
            return path
    return None


def info_files(fields):
    name, arch = fields["Package"], fields.get("Architecture", "all")
    for stem in (f"{name}:{arch}", name):
        found = [f for f in os.listdir(INFO) if f.startswith(stem + ".")]
        if found:
            return found
    return []


def copy_installed(fields, root):
    """The files dpkg lists for an installed package, as they are on this machine."""
    listing = next((f for f in info_files(fields) if f.endswith(".list")), None)
    if listing is None:
        return
    for path in open(os.path.join(INFO, listing), encoding="utf-8").read().splitlines():
        target = root + path
        if os.path.isdir(path) and not os.path.islink(path):
            os.makedirs(target, exist_ok=True)
        elif os.path.lexists(path) and not os.path.lexists(target):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(path, target, follow_symlinks=False)


def main():
    root, deb = os.path.abspath(sys.argv[1]), sys.argv[2]
    installed = stanzas(STATUS)
    depends = subprocess.run(["dpkg-deb", "--field", deb, "Depends"], capture_output=True, text=True,
                             check=True).stdout
    essential = [name for name, (fields, _) in installed.items() if fields.get("Essential") == "yes"]
    # dpkg and the shell it runs maintainer scripts with, besides the essential set.
    chosen = closure(installed, essential + ["dpkg", "dash"] + alternatives(depends))
    os.makedirs(os.path.join(root, "var/lib/dpkg/info"), exist_ok=True)
    # A merged /usr, as the machine has it (debootstrap makes these links, no package does).
    for top in ("bin", "sbin", "lib", "lib32", "lib64", "libx32"):
        if os.path.islink("/" + top) and not os.path.lexists(os.path.join(root, top)):
            os.makedirs(os.path.join(root, "usr", top), exist_ok=True)
            os.symlink(os.readlink("/" + top), os.path.join(root, top))
    for sub in ("var/lib/dpkg/updates", "var/lib/dpkg/triggers", "tmp", "proc", "dev"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    unpacked = copied = 0
    for name in sorted(chosen):
        fields = installed[name][0]
        deb_file = cached_deb(fields)
        if deb_file:
            # As dpkg unpacks: into the merged /usr's links, not over them.
            tar = subprocess.Popen(["dpkg-deb", "--fsys-tarfile", deb_file], stdout=subprocess.PIPE)
            subprocess.run(["tar", "-x", "--keep-directory-symlink", "-C", root], stdin=tar.stdout, check=True)
            if tar.wait() != 0:
                raise SystemExit(f"scratch-root: {deb_file} cannot be read")
            unpacked += 1
        else:
            copy_installed(fields, root)
            copied += 1
        for f in info_files(fields):
            shutil.copy2(os.path.join(INFO, f), os.path.join(root, "var/lib/dpkg/info", f))
    with open(os.path.join(root, "var/lib/dpkg/status"), "w", encoding="utf-8") as out:
        out.write("\n\n".join(installed[name][1] for name in sorted(chosen)) + "\n")
    for name in ("available", "diversions", "statoverride"):
        open(os.path.join(root, "var/lib/dpkg", name), "a").close()
    os.chmod(os.path.join(root, "tmp"), 0o1777)
    print(f"scratch-root: {len(chosen)} packages ({unpacked} from apt's cache, {copied} from this machine's files)")


if __name__ == "__main__":
    main()
