#!/usr/bin/env python3
"""contiene at a terminal of its own, where it edits each line.

    terminale.py --list          the cases: name, labels
    terminale.py CASE -- CMD...  run one case against CMD

Each case runs CMD on a new pseudo-terminal, which is its controlling
terminal, so that Ctrl-C, Ctrl-Z and a resize reach it as they would from a
shell; Ctrl-Z runs it under an interactive bash, which resumes it with fg.
The keys are written as a person types or pastes them, and each case checks
the bytes of the result line that the program writes, and its status.
"""
import fcntl
import os
import pty
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

P1 = b"inserisci la prima parola\r\n"
P2 = b"inserisci la parola da cercare\r\n"
FOUND = b" e' contenuta in "
NOT_FOUND = b" non e' contenuta in "
TIMEOUT = 120

LEFT, RIGHT, HOME, END, DELETE = b"\x1b[D", b"\x1b[C", b"\x1b[H", b"\x1b[F", b"\x1b[3~"
BACKSPACE, CTRL_A, CTRL_E, CTRL_U, CTRL_W, CTRL_V = b"\x7f", b"\x01", b"\x05", b"\x15", b"\x17", b"\x16"
CTRL_B, CTRL_F, CTRL_K = b"\x02", b"\x06", b"\x0b"
CTRL_C, CTRL_D, CTRL_Z = b"\x03", b"\x04", b"\x1a"


def fail(message):
    sys.exit(message)


def show(b):
    return repr(b) if len(b) < 200 else f"{len(b)} bytes: {b[:60]!r}...{b[-60:]!r}"


class Terminal:
    """A pseudo-terminal with the program on it, and all that it has shown."""

    def __init__(self, argv, env, stdout=None):
        self.master, self.slave = pty.openpty()
        self.size(24, 80)
        self.before = termios.tcgetattr(self.slave)
        slave = self.slave

        def own_terminal():
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(argv, stdin=slave, stdout=stdout or slave, stderr=slave,
                                     env=env, preexec_fn=own_terminal)
        self.shown = bytearray()
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        while True:
            try:
                chunk = os.read(self.master, 1 << 16)
            except OSError:
                chunk = b""
            with self.lock:
                if not chunk:
                    self.closed = True
                    self.lock.notify_all()
                    return
                self.shown += chunk
                self.lock.notify_all()

    closed = False

    def size(self, rows, cols):
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def type(self, keys):
        """Each piece in one write, as a paste or a key arrives, a moment
        apart, as a person's keys are."""
        for k in keys:
            if callable(k):
                k(self)
                continue
            view = memoryview(k)
            while view:
                view = view[os.write(self.master, view):]
            time.sleep(0.05)

    def editing(self):
        """Waits until the editor has the terminal. Typed before, in the
        terminal's own mode, a Ctrl-D would reach it as a NUL byte."""
        deadline = time.monotonic() + TIMEOUT
        while termios.tcgetattr(self.slave)[3] & termios.ICANON:
            if time.monotonic() > deadline:
                fail("the terminal stays in canonical mode")
            time.sleep(0.01)

    def wait(self, what, since=0):
        """Waits until the screen shows what past offset since; gives the
        offset past it."""
        deadline = time.monotonic() + TIMEOUT
        with self.lock:
            while True:
                i = self.shown.find(what, since)
                if i >= 0:
                    return i + len(what)
                if self.closed or time.monotonic() > deadline:
                    fail(f"waited for {what!r}; the screen shows {show(bytes(self.shown))}")
                self.lock.wait(1)

    def end(self):
        """The exit status as a shell reports it."""
        try:
            status = self.proc.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail(f"still running; the screen shows {show(bytes(self.shown))}")
        self.after = termios.tcgetattr(self.slave)
        os.close(self.slave)
        self.reader.join(TIMEOUT)
        os.close(self.master)
        return 128 - status if status < 0 else status


def environment(case):
    """A home without ~/.editrc, the terminal and locale of the case."""
    env = {k: v for k, v in os.environ.items() if k not in ("EDITRC", "TERM") and
           not k.startswith("LC_")}
    env.update(HOME=case["home"], LANG=case.get("lang", "C.UTF-8"))
    if case.get("term", "xterm") is not None:
        env["TERM"] = case.get("term", "xterm")
    return env


def result(text, word, found):
    return word + (FOUND if found else NOT_FOUND) + text + b"\r\n"


def dialogue(cmd, case):
    """Types the text and the word, each once its prompt is shown; the
    screen must end with the result line, the status be 0 and the
    terminal's settings those it found."""
    if "editrc" in case:
        with open(os.path.join(case["home"], ".editrc"), "w") as f:
            f.write(case["editrc"])
    t = Terminal(cmd, environment(case))
    at = t.wait(P1)
    t.editing()
    t.type(case["text"])
    at = t.wait(P2, at)
    if case["word"]:
        t.editing()
    t.type(case["word"])
    status = t.end()
    want = result(case["want_text"], case["want_word"], case.get("found", True))
    if status != 0:
        fail(f"exit status {status}, want 0; the screen shows {show(bytes(t.shown))}")
    if not t.shown.endswith(want):
        fail(f"the screen ends {show(bytes(t.shown[-len(want) - 40:]))}, want {show(want)}")
    # What is echoed of a long line is more than it; a line cut short would
    # not be found in the result, so this is the check of its bytes.
    if t.shown.count(want) != 1:
        fail("the result line shows more than once")
    if t.before != t.after:
        fail(f"the terminal's settings were {t.before}, are {t.after}")


def interrupted(cmd, case):
    """Ctrl-C while a line is edited: the program ends by the signal, as
    the shell's status 130 says, with no result line, and the terminal's
    settings are those it found."""
    t = Terminal(cmd, environment(case))
    at = t.wait(P1)
    t.editing()
    t.type([b"ciao", LEFT, CTRL_C])
    status = t.end()
    if status != 130:
        fail(f"exit status {status}, want 130")
    if t.before != t.after:
        fail(f"the terminal's settings were {t.before}, are {t.after}")
    if FOUND in t.shown[at:] or NOT_FOUND in t.shown[at:]:
        fail(f"a result line: {show(bytes(t.shown))}")


def suspended(cmd, case):
    """Ctrl-Z stops it under a shell; fg resumes it with the line as it
    was. (The shell puts back the terminal's settings of a stopped job
    itself, so they tell nothing here.)"""
    script = '"$@"; echo "fermato $?"; fg >/dev/null; echo "stato $?"'
    t = Terminal(["bash", "--norc", "--noprofile", "-i", "-c", script, "sh"] + cmd,
                 environment(case))
    at = t.wait(P1)
    t.editing()
    t.type([b"ciao mon", CTRL_Z])
    at = t.wait(b"fermato 148", at)
    t.editing()
    t.type([b"do\r"])
    at = t.wait(P2, at)
    t.editing()
    t.type([b"mondo\r"])
    t.wait(b"stato 0", at)
    t.end()
    if result(b"ciao mondo", b"mondo", True) not in t.shown[at:]:
        fail(f"no result line for ciao mondo: {show(bytes(t.shown))}")


def redirected(cmd, case):
    """With standard output a file the terminal is read as ever: it echoes,
    and the keys go into the text as the terminal gives them."""
    out = os.path.join(case["home"], "out")
    with open(out, "wb") as f:
        t = Terminal(cmd, environment(case), stdout=f)
        t.type([b"ab", LEFT, b"c\r", b"c\r"])
        status = t.end()
    with open(out, "rb") as f:
        got = f.read()
    want = P1.replace(b"\r", b"") + P2.replace(b"\r", b"") + b"c" + FOUND + b"ab\x1b[Dc\n"
    if status != 0 or got != want:
        fail(f"status {status}, standard output {show(got)}, want {show(want)}")
    if b"ab^[[Dc\r\n" not in t.shown:
        fail(f"the terminal did not echo: {show(bytes(t.shown))}")


def narrow(t):
    t.size(24, 20)


def wide(t):
    t.size(30, 100)


def long_text(n):
    return bytes(b"abcdefghij"[i % 10] for i in range(n - 4)) + b"fine"


A_GRAVE, EMOJI = "à".encode(), "😀".encode()
MIB = 1 << 20

# name: the keys of the text and the word, and the lines that the program
# must have read. A piece of keys is written at once.
CASES = {
    "term-dialogue": dict(text=[b"ciao\tmondo\r"], word=[b"mondo\r"], want_text=b"ciao\tmondo",
                          want_word=b"mondo"),
    "term-line-5000": dict(text=[b"a" * 4999 + b"Z\r"], word=[b"Z\r"],
                           want_text=b"a" * 4999 + b"Z", want_word=b"Z"),
    "term-line-1mib": dict(text=[long_text(MIB) + b"\r"], word=[b"fine\r"],
                           want_text=long_text(MIB), want_word=b"fine"),
    "term-left-backspace": dict(text=[b"ciao mondxo", LEFT, BACKSPACE, b"\r"], word=[b"mondo\r"],
                                want_text=b"ciao mondo", want_word=b"mondo"),
    "term-backspace-letter": dict(text=["città".encode() + A_GRAVE, BACKSPACE, b"\r"],
                                  word=[b"t" + A_GRAVE + A_GRAVE, BACKSPACE, b"\r"],
                                  want_text="città".encode(), want_word=b"t" + A_GRAVE),
    "term-backspace-emoji": dict(text=[b"a" + EMOJI + EMOJI + b"b", BACKSPACE, BACKSPACE, b"\r"],
                                 word=[EMOJI + b"\r"], want_text=b"a" + EMOJI, want_word=EMOJI),
    "term-home-typing": dict(text=[b"mondo", HOME, b"ciao ", b"\r"], word=[b"o m\r"],
                             want_text=b"ciao mondo", want_word=b"o m"),
    "term-right-end-delete": dict(text=[b"xciao mndo", HOME, DELETE, RIGHT * 6, b"o", END, b"!\r"],
                                  word=[b"mondo!\r"], want_text=b"ciao mondo!",
                                  want_word=b"mondo!"),
    "term-ctrl-a-e": dict(text=[b"mondo", CTRL_A, b"ciao ", CTRL_E, b"!\r"], word=[b"ciao\r"],
                          want_text=b"ciao mondo!", want_word=b"ciao"),
    # Ctrl-D in a line deletes the character under the cursor, and at its
    # end nothing.
    "term-ctrl-b-f-k-d": dict(text=[b"ciao mxondo!!", CTRL_B * 2, CTRL_K, CTRL_A, CTRL_F * 6, CTRL_D,
                                    CTRL_E, CTRL_D, b"\r"], word=[b"mondo\r"],
                              want_text=b"ciao mondo", want_word=b"mondo"),
    "term-ctrl-u": dict(text=[b"xyz mondo", LEFT * 5, CTRL_U, b"ciao ", b"\r"],
                        word=[b"sbagliata", CTRL_U, b"mondo\r"], want_text=b"ciao mondo",
                        want_word=b"mondo"),
    "term-ctrl-w": dict(text=[b"ciao foo/bar  ", CTRL_W, b"mondo\r"], word=[b"ciao x", CTRL_W, b"\r"],
                        want_text=b"ciao mondo", want_word=b"ciao "),
    "term-ctrl-v-nul": dict(text=[b"a", CTRL_V, b"\0", b"b\r"], word=[CTRL_V, b"\0\r"],
                            want_text=b"a\0b", want_word=b"\0"),
    "term-ctrl-v-ctrl-c": dict(text=[b"a", CTRL_V, CTRL_C, b"b", CTRL_V, CTRL_W, b"\r"],
                               word=[b"\r"], want_text=b"a\x03b\x17", want_word=b""),
    "term-not-utf8": dict(text=[b"a\xffb\xe2\x82c\xc3\r"], word=[b"\x82c\xc3\r"],
                          want_text=b"a\xffb\xe2\x82c\xc3", want_word=b"\x82c\xc3"),
    "term-c-locale-greek": dict(lang="C", text=["λόγος".encode(), BACKSPACE, b"\r"],
                                word=["όγ".encode() + b"\r"], want_text="λόγο".encode(),
                                want_word="όγ".encode()),
    "term-dumb": dict(term="dumb", text=[b"ciao mondxo", LEFT, BACKSPACE, b"\r"],
                      word=[b"mondo\r"], want_text=b"ciao mondo", want_word=b"mondo"),
    "term-unknown": dict(term="nessuno-lo-conosce", text=[b"ciao mondxo", LEFT, BACKSPACE, b"\r"],
                         word=[b"mondo\r"], want_text=b"ciao mondo", want_word=b"mondo"),
    "term-unset": dict(term=None, text=[b"ciao mondxo", LEFT, BACKSPACE, b"\r"], word=[b"mondo\r"],
                       want_text=b"ciao mondo", want_word=b"mondo"),
    "term-resize": dict(text=[b"0123456789" * 5, narrow, BACKSPACE, b"x", wide, b"\r"],
                        word=[b"8x\r"], want_text=b"0123456789" * 4 + b"012345678x",
                        want_word=b"8x"),
    # Without it Ctrl-X starts a sequence of keys, which "ciao" does not end.
    "term-editrc": dict(editrc="bind ^X ed-move-to-beg\n", text=[b"mondo", b"\x18", b"ciao \r"],
                        word=[b"ciao\r"], want_text=b"ciao mondo", want_word=b"ciao"),
    "term-ctrl-d-first": dict(text=[CTRL_D], word=[], want_text=b"", want_word=b""),
}
OTHERS = {"term-ctrl-c": interrupted, "term-ctrl-z-fg": suspended,
          "term-stdout-redirected": redirected}


def main(argv):
    if argv[:1] == ["--list"]:
        for name in list(CASES) + list(OTHERS):
            print(name, "console")
        return
    if len(argv) < 3 or argv[1] != "--" or argv[0] not in {**CASES, **OTHERS}:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="contiene-terminale-") as home:
        if argv[0] in OTHERS:
            OTHERS[argv[0]](argv[2:], dict(home=home))
        else:
            dialogue(argv[2:], dict(CASES[argv[0]], home=home))


if __name__ == "__main__":
    main(sys.argv[1:])
