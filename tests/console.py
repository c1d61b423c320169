#!/usr/bin/env python3
"""contiene at a console, typed as a person would.

    console.py --list [--wine]   the cases for a native build, or for wine:
                                 name, labels
    console.py CASE -- CMD...    run one case against CMD

Natively the program runs on a pseudo-terminal of this script's own. Under
wine tmux gives it a terminal, on which wine makes a console: send-keys
types, capture-pane reads the screen.
"""
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time

P1 = "inserisci la prima parola"
P2 = "inserisci la parola da cercare"
FOUND = " e' contenuta in "
PAUSE = "premi invio per chiudere"
TIMEOUT = 60


def fail(message):
    sys.exit(message)


# Native: a pseudo-terminal in its default mode, echo and CR LF on output.

def at_terminal(cmd, steps):
    """Runs cmd on a new pseudo-terminal. steps alternate what the screen
    must show so far and what is typed next; the last is what it shows at
    the end, when the program has ended with status 0."""
    master, slave = pty.openpty()
    proc = subprocess.Popen(cmd, stdin=slave, stdout=slave, stderr=slave, close_fds=True)
    os.close(slave)
    got = b""
    try:
        for i, step in enumerate(steps):
            if i % 2:
                os.write(master, step)
                continue
            deadline = time.monotonic() + TIMEOUT
            while len(got) < len(step):
                ready, _, _ = select.select([master], [], [], max(0, deadline - time.monotonic()))
                if not ready:
                    fail(f"waited for {step!r}, the screen shows {got!r}")
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the program has ended and closed the terminal
                    chunk = b""
                if not chunk:
                    break
                got += chunk
            if got != step:
                fail(f"the screen shows {got!r}, want {step!r}")
        status = proc.wait(TIMEOUT)
    finally:
        if proc.poll() is None:
            proc.kill()
        os.close(master)
    if status != 0:
        fail(f"exit status {status}, want 0")


def pty_dialogue(cmd):
    first = (P1 + "\r\n").encode()
    second = first + b"ciao mondo\r\n" + (P2 + "\r\n").encode()
    end = second + b"mondo\r\n" + ("mondo" + FOUND + "ciao mondo\r\n").encode()
    at_terminal(cmd, [first, b"ciao mondo\n", second, b"mondo\n", end])


def pty_end_of_input(cmd):
    """Ctrl-D at the first prompt ends the input: the answer comes at once,
    with the terminal still open."""
    first = (P1 + "\r\n").encode()
    end = first + (P2 + "\r\n" + FOUND + "\r\n").encode()
    at_terminal(cmd, [first, b"\x04", end])


# Under wine: tmux, a server of the test's own.

class Tmux:
    def __init__(self, folder, command):
        self.sock = os.path.join(folder, "tmux")
        conf = os.path.join(folder, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g remain-on-exit on\n")
        self.tmux("-f", conf, "new-session", "-d", "-x", "160", "-y", "50", command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.sock] + list(args), check=True,
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL).stdout.decode()

    def screen(self):
        """The lines shown since the start, scrolled off or not, but for
        tmux's own note on a pane whose program has ended."""
        lines = self.tmux("capture-pane", "-p", "-S", "-").splitlines()
        return [line.rstrip() for line in lines if not line.startswith("Pane is dead")]

    def type(self, text):
        # tmux takes about a thousand bytes per send-keys.
        for i in range(0, len(text), 1000):
            self.tmux("send-keys", "-l", text[i : i + 1000])

    def enter(self):
        self.tmux("send-keys", "Enter")

    def pane(self, what):
        return self.tmux("display-message", "-p", "#{" + what + "}").strip()

    def wait(self, what, done):
        deadline = time.monotonic() + TIMEOUT
        while not done():
            if time.monotonic() > deadline:
                fail(f"waited for {what}; the screen shows:\n" + "\n".join(self.screen()))
            time.sleep(0.1)

    def wait_screen(self, lines):
        self.wait(f"{lines!r}", lambda: shown(self.screen()) == lines)

    def wait_ready(self):
        """Wine's console reads the terminal raw once it is up; typed before,
        a long line would meet the terminal's line buffer of 4 KiB."""
        tty = self.pane("pane_tty")
        self.wait("the console to take the terminal", lambda: "-icanon" in subprocess.run(
            ["stty", "-F", tty, "-a"], stdout=subprocess.PIPE).stdout.decode())

    def status(self):
        self.wait("the program to end", lambda: self.pane("pane_dead") == "1")
        return int(self.pane("pane_dead_status"))

    def close(self):
        subprocess.run(["tmux", "-S", self.sock, "kill-server"], stderr=subprocess.DEVNULL)


def shown(screen):
    while screen and not screen[-1]:
        screen = screen[:-1]
    return screen


def quoted(words):
    return " ".join("'" + w.replace("'", "'\\''") + "'" for w in words)


def at_console(command, test):
    folder = tempfile.mkdtemp(prefix="contiene-console-")
    t = None
    try:
        t = Tmux(folder, command(folder))
        test(t, folder)
    finally:
        if t:
            t.close()
        shutil.rmtree(folder)


def check_status(t, want):
    status = t.status()
    if status != want:
        fail(f"exit status {status}, want {want}")


DIALOGUE = [P1, "ciao mondo", P2, "mondo", "mondo" + FOUND + "ciao mondo"]


def type_dialogue(t):
    """Answers each prompt once it is on the screen."""
    t.wait_screen([P1])
    t.type("ciao mondo")
    t.enter()
    t.wait_screen([P1, "ciao mondo", P2])
    t.type("mondo")
    t.enter()


def console_own(cmd):
    """Alone on its console the program asks for Enter after the result,
    and only Enter ends it."""
    def test(t, _):
        type_dialogue(t)
        t.wait_screen(DIALOGUE + [PAUSE])
        time.sleep(1)
        if t.pane("pane_dead") != "0":
            fail("ended without waiting for Enter")
        t.enter()
        check_status(t, 0)
    at_console(lambda _: quoted(cmd), test)


def console_shared(cmd):
    """Under cmd the console is shared with a shell: no pause."""
    wine, exe = cmd[0], cmd[1]
    def test(t, _):
        type_dialogue(t)
        check_status(t, 0)
        if shown(t.screen()) != DIALOGUE:
            fail("the screen shows:\n" + "\n".join(t.screen()))
    command = "cd " + quoted([os.path.dirname(exe)]) + " && exec " + quoted(
        [wine, "cmd", "/c", os.path.basename(exe)])
    at_console(lambda _: command, test)


def console_long_line(cmd):
    """A line typed longer than any one read arrives whole; with standard
    output a file there is no pause, and the file holds the three lines."""
    text = "".join("abcdefghij"[i % 10] for i in range(20000))
    word = "jab"
    def test(t, folder):
        t.wait_ready()
        t.type(text)
        t.enter()
        t.type(word)
        t.enter()
        check_status(t, 0)
        with open(os.path.join(folder, "out"), "rb") as f:
            got = f.read()
        want = (P1 + "\r\n" + P2 + "\r\n" + word + FOUND + text + "\r\n").encode()
        if got != want:
            fail(f"standard output holds {len(got)} bytes: {got[:80]!r}...{got[-40:]!r}")
    at_console(lambda folder: "exec " + quoted(cmd) + " > " + quoted([os.path.join(folder, "out")]),
               test)


NATIVE = {"pty-dialogue": pty_dialogue, "pty-end-of-input": pty_end_of_input}
WINE = {"console-own": console_own, "console-shared": console_shared,
        "console-long-line": console_long_line}


def main(argv):
    if argv[:1] == ["--list"]:
        for name in WINE if argv[1:] == ["--wine"] else NATIVE:
            print(name, "console")
        return
    table = {**NATIVE, **WINE}
    if len(argv) < 3 or argv[1] != "--" or argv[0] not in table:
        sys.exit(__doc__)
    table[argv[0]](argv[2:])


if __name__ == "__main__":
    main(sys.argv[1:])
