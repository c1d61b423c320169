#!/usr/bin/env python3
"""contiene at a terminal of its own, where it edits each line.

    terminale.py --list          the cases: name, labels
    terminale.py CASE -- CMD...  run one case against CMD

Each case runs CMD on a new pseudo-terminal, which is its controlling
terminal, so that Ctrl-C, Ctrl-Z and a resize reach it as they would from a
shell; Ctrl-Z runs it under an interactive bash, which resumes it with fg.
The keys are written as a person types or pastes them, or the instant a
prompt shows, as expect would, or before the program starts, and each case
checks the bytes of the result line that the program writes, and its
status. What a screen shows after a resize is read from tmux. A case that
cannot run here exits with status 77, which CTest counts as skipped.
"""
import fcntl
import os
import pty
import shlex
import resource
import shutil
import signal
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
UP, DOWN, UP_KEYPAD, DOWN_KEYPAD = b"\x1b[A", b"\x1b[B", b"\x1bOA", b"\x1bOB"
CTRL_LEFT, CTRL_RIGHT, ALT_LEFT, ALT_RIGHT = b"\x1b[1;5D", b"\x1b[1;5C", b"\x1b[1;3D", b"\x1b[1;3C"
PAGE_UP, PAGE_DOWN, INSERT, F5 = b"\x1b[5~", b"\x1b[6~", b"\x1b[2~", b"\x1b[15~"
SHIFT_HOME, CTRL_DELETE, ESC = b"\x1b[1;2H", b"\x1b[3;5~", b"\x1b"
CTRL_L, CTRL_N, CTRL_P = b"\x0c", b"\x0e", b"\x10"
BACKSPACE, CTRL_A, CTRL_E, CTRL_U, CTRL_W, CTRL_V = b"\x7f", b"\x01", b"\x05", b"\x15", b"\x17", b"\x16"
CTRL_B, CTRL_F, CTRL_K = b"\x02", b"\x06", b"\x0b"
CTRL_C, CTRL_D, CTRL_Z = b"\x03", b"\x04", b"\x1a"


def fail(message):
    sys.exit(message)


def show(b):
    return repr(b) if len(b) < 200 else f"{len(b)} bytes: {b[:60]!r}...{b[-60:]!r}"


class Terminal:
    """A pseudo-terminal with the program on it, and all that it has shown."""

    def __init__(self, argv, env, stdout=None, typed_before=b"", reading=True):
        """typed_before is written to the terminal before the program
        starts. Without reading, what the program shows is read by now()
        until start() hands it to a thread."""
        self.master, self.slave = pty.openpty()
        self.size(24, 80)
        self.before = termios.tcgetattr(self.slave)
        slave = self.slave
        if typed_before:
            os.write(self.master, typed_before)

        def own_terminal():
            # A signal that dumps core writes none here.
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)

        self.proc = subprocess.Popen(argv, stdin=slave, stdout=stdout or slave, stderr=slave,
                                     env=env, preexec_fn=own_terminal)
        self.shown = bytearray()
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        if reading:
            self.start()

    def start(self):
        self.reader.start()

    def now(self, what):
        """Reads until the screen shows what, with no thread between: the
        keys written next follow it by microseconds."""
        deadline = time.monotonic() + TIMEOUT
        while what not in self.shown:
            if time.monotonic() > deadline:
                fail(f"waited for {what!r}; the screen shows {show(bytes(self.shown))}")
            self.shown += os.read(self.master, 1 << 16)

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
    """A home without ~/.editrc, the terminal and locale of the case; an
    editrc_from names the user's file by EDITRC, "fifo" one made here."""
    env = {k: v for k, v in os.environ.items() if k not in ("EDITRC", "TERM") and
           not k.startswith("LC_")}
    env.update(HOME=case["home"], LANG=case.get("lang", "C.UTF-8"))
    if case.get("editrc_from") == "fifo":
        fifo = os.path.join(case["home"], "fifo")
        if not os.path.exists(fifo):
            os.mkfifo(fifo)
        env["EDITRC"] = fifo
    elif "editrc_from" in case:
        env["EDITRC"] = case["editrc_from"]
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
    start = time.monotonic()
    t.type(case["text"])
    at = t.wait(P2, at)
    # A guard against a cost that grows with the square of the line, not a
    # measure of speed.
    if time.monotonic() - start > case.get("within", TIMEOUT):
        fail(f"the text took {time.monotonic() - start:.1f} s, more than {case['within']} s")
    if case["word"]:
        t.editing()
    t.type(case["word"])
    status = t.end()
    ended(t, status, result(case["want_text"], case["want_word"], case.get("found", True)))
    for b in case.get("never_shown", []):
        if b in t.shown:
            fail(f"the screen shows {b!r}: {show(bytes(t.shown))}")
    at = len(P1)
    for b in case.get("shown_after", []):
        at = t.shown.find(b, at)
        if at < 0:
            fail(f"the screen does not show {b!r} in turn: {show(bytes(t.shown))}")


def ended(t, status, want):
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


def at_once(cmd, case):
    """The keys written the instant the first prompt shows, as expect, a
    paste in a fast terminal or keys typed ahead would: in the terminal's
    canonical mode a line keeps no more than 4,095 bytes and Ctrl-D turns
    into a NUL, so the program must have the terminal before that prompt.
    The moment is short, so the case runs several times."""
    for _ in range(case["times"]):
        t = Terminal(cmd, environment(case), reading=False)
        t.now(P1)
        t.start()
        t.type([case["keys"]])
        status = t.end()
        ended(t, status, result(case["want_text"], b"", True))
        # The editor echoes the text, and the second prompt follows.
        p2 = t.shown.find(P2, len(P1))
        if p2 < 0 or p2 - len(P1) < len(case["want_text"]):
            fail(f"no echo, or no second prompt after it: {show(bytes(t.shown))}")


def before_start(cmd, case):
    """Lines typed before the program starts wait in the terminal's own
    mode, and are taken as it hands them over, a Ctrl-D there ending the
    input as without the editor."""
    t = Terminal(cmd, environment(case), typed_before=case["keys"])
    status = t.end()
    ended(t, status, result(case["want_text"], case["want_word"], True))


def interrupted(cmd, case):
    """Ctrl-C while a line is edited: the program ends by the signal, as
    the shell's status 130 says, with no result line, and the terminal's
    settings are those it found."""
    killed(cmd, case, [CTRL_C], signal.SIGINT)


def killed(cmd, case, keys, s):
    t = Terminal(cmd, environment(case))
    at = t.wait(P1)
    t.editing()
    t.type([b"ciao", LEFT] + keys)
    status = t.end()
    if status != 128 + s:
        fail(f"{s.name}: exit status {status}, want {128 + s}")
    if t.before != t.after:
        fail(f"{s.name}: the terminal's settings were {t.before}, are {t.after}")
    if FOUND in t.shown[at:] or NOT_FOUND in t.shown[at:]:
        fail(f"{s.name}: a result line: {show(bytes(t.shown))}")


# Every signal whose own action ends the process, sent while a line is
# edited, as kill sends it.
DEADLY = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPIPE, signal.SIGVTALRM,
          signal.SIGPROF, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGPOLL, signal.SIGSYS,
          signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGRTMIN, signal.SIGRTMAX]


def signalled(cmd, case):
    """Each of them ends the program by that signal, status 128 + N, and
    leaves the terminal's settings as they were."""
    for s in DEADLY:
        killed(cmd, case, [lambda t, s=s: t.proc.send_signal(s)], s)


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
    # The question and the line, drawn again.
    t.wait(b"ciao mon", t.wait(P1[:-2], at))
    t.type([b"do\r"])
    at = t.wait(P2, at)
    t.editing()
    t.type([b"mondo\r"])
    t.wait(b"stato 0", at)
    t.end()
    if result(b"ciao mondo", b"mondo", True) not in t.shown[at:]:
        fail(f"no result line for ciao mondo: {show(bytes(t.shown))}")


def stopped_then_killed(cmd, case):
    """Ctrl-Z, then bash's kill %1, which sends SIGTERM and SIGCONT to the
    stopped job: it ends by SIGTERM, as cat does, rather than stop again
    on putting the terminal back from the background."""
    # bash notices the job's end only after a moment: wait would return at
    # once, for a job that it still takes for stopped.
    script = '"$@"; echo "fermato $?"; kill %1; sleep 1; jobs; echo "lavori finiti"'
    t = Terminal(["bash", "--norc", "--noprofile", "-i", "-c", script, "sh"] + cmd,
                 environment(case))
    at = t.wait(P1)
    t.editing()
    t.type([b"ciao", CTRL_Z])
    at = t.wait(b"fermato 148", at)
    end = t.wait(b"lavori finiti", at)
    t.end()
    if b"Terminated" not in t.shown[at:end] or b"Stopped" in t.shown[at:end]:
        fail(f"the job did not end by SIGTERM: {show(bytes(t.shown[at:]))}")


def ignored_signal(cmd, case):
    """A signal ignored when the program starts stays ignored: SIGTERM and
    SIGINT (Ctrl-C) change nothing, and the dialogue goes on."""
    env = environment(case)
    t = Terminal([sys.executable, "-c", "import os, signal, sys; "
                  "signal.signal(signal.SIGTERM, signal.SIG_IGN); "
                  "signal.signal(signal.SIGINT, signal.SIG_IGN); "
                  "os.execvp(sys.argv[1], sys.argv[1:])"] + cmd, env)
    at = t.wait(P1)
    t.editing()
    t.type([b"ciao", lambda t: t.proc.send_signal(signal.SIGTERM), CTRL_C, b" mondo\r"])
    t.wait(P2, at)
    t.editing()
    t.type([b"mondo\r"])
    ended(t, t.end(), result(b"ciao mondo", b"mondo", True))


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


def cleared(cmd, case):
    """Ctrl-L clears the screen, and draws again the question above the
    line being edited, at either prompt."""
    t = Terminal(cmd, environment(case))
    at = t.wait(P1)
    t.editing()
    t.type([b"ciao", CTRL_L])
    t.wait(b"ciao", t.wait(P1[:-2], t.wait(b"\x1b[H\x1b[2J", at)))
    t.type([b" mondo\r"])
    at = t.wait(P2, at)
    t.editing()
    t.type([b"mo", CTRL_L])
    t.wait(b"mo", t.wait(P2[:-2], t.wait(b"\x1b[H\x1b[2J", at)))
    t.type([b"ndo\r"])
    ended(t, t.end(), result(b"ciao mondo", b"mondo", True))


def latin1(cmd, case):
    """In a Latin-1 locale, built here with localedef, the keys are read
    and drawn by that set, and reach the text as typed, 0x9E (a C1 control
    there) with the text after it; a byte that the set cannot read would be
    shown as an escape such as \\U+DCE0."""
    folder = os.path.join(case["home"], "locale")
    os.mkdir(folder)
    try:
        built = subprocess.run(["localedef", "-i", "it_IT", "-f", "ISO-8859-1",
                                os.path.join(folder, "it_IT.ISO-8859-1")],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    except OSError as e:
        built = e
    if not isinstance(built, subprocess.CompletedProcess) or built.returncode != 0:
        print(f"no Latin-1 locale can be built here (localedef: {built}): not tried")
        sys.exit(77)
    env = dict(environment(case), LANG="it_IT.ISO-8859-1", LOCPATH=folder)
    t = Terminal(cmd, env)
    at = t.wait(P1)
    t.editing()
    t.type([b"citt\xe0", b"\x7f", b"\xe8", LEFT, b"\xe0", b"\x9ez\r"])
    at = t.wait(P2, at)
    if b"citt\xe0" not in t.shown:
        fail(f"citt\\xe0 not shown: {show(bytes(t.shown))}")
    t.editing()
    t.type([b"\x9ez\r"])
    status = t.end()
    ended(t, status, result(b"citt\xe0\x9ez\xe8", b"\x9ez", True))
    if b"\\U+DC" in t.shown:
        fail(f"a key shown as an escape: {show(bytes(t.shown))}")


class Tmux:
    """A tmux server of the case's own, whose pane runs the program."""

    def __init__(self, folder, cmd, env, columns):
        if shutil.which("tmux") is None:
            print("tmux not found: not tried")
            sys.exit(77)
        self.sock = os.path.join(folder, "tmux")
        conf = os.path.join(folder, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g remain-on-exit on\n")
        # tmux gives the pane a TERM of its own. It may mark the pane dead
        # and not reap the program for long, so the status comes through a
        # file of the shell's.
        self.status_file = os.path.join(folder, "status")
        values = [f"{k}={v}" for k, v in env.items() if k != "TERM"]
        line = ('env -i TERM="$TERM" ' + shlex.join(values + cmd) + "; echo $? > "
                + shlex.quote(self.status_file))
        self.tmux("-f", conf, "new-session", "-d", "-x", str(columns), "-y", "40", line)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.sock] + list(args), check=True,
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL).stdout.decode()

    def rows(self):
        lines = self.tmux("capture-pane", "-p").splitlines()
        return [line.rstrip() for line in lines if line.strip()]

    def wait(self, what, done):
        deadline = time.monotonic() + TIMEOUT
        while not done():
            if time.monotonic() > deadline:
                fail(f"waited for {what}; the screen shows:\n" + "\n".join(self.rows()))
            time.sleep(0.1)

    def close(self):
        subprocess.run(["tmux", "-S", self.sock, "kill-server"], stderr=subprocess.DEVNULL)


def resized(cmd, case):
    """A line of 240 characters on a window of 100 columns, which then
    turns 40 and 120 wide: after each resize the screen shows the question
    and the line once each, row after row, and nothing else of them."""
    text = "".join(chr(ord("a") + i % 26) for i in range(240))
    t = Tmux(case["home"], cmd, environment(case), 100)
    try:
        question = P1[:-2].decode()
        t.wait("the first prompt", lambda: t.rows() == [question])
        t.tmux("send-keys", "-l", text)
        for columns in (100, 40, 120):
            t.tmux("resize-window", "-x", str(columns))
            want = [question] + [text[i:i + columns] for i in range(0, len(text), columns)]
            t.wait(f"{want!r} at {columns} columns", lambda: t.rows() == want)
        t.tmux("send-keys", "Enter")
        t.wait("the second prompt", lambda: P2[:-2].decode() in t.rows())
        t.tmux("send-keys", "-l", "xyz")
        t.tmux("send-keys", "Enter")
        t.wait("the program to end", lambda: os.path.exists(t.status_file)
               and open(t.status_file).read().endswith("\n"))
        with open(t.status_file) as f:
            status = f.read().strip()
        joined = t.tmux("capture-pane", "-p", "-J").splitlines()
        if status != "0" or "xyz" + FOUND.decode() + text not in joined:
            fail(f"status {status}, the screen shows:\n" + "\n".join(joined))
    finally:
        t.close()


def drawn(cmd, case):
    """What the screen shows of a line, read from tmux: the rows below the
    question and the cursor's column once the keys are typed (a piece
    ("k", KEY) is a key of tmux's, ("x", HEX) bytes, else text)."""
    t = Tmux(case["home"], cmd, environment(case), case.get("columns", 80))
    try:
        question = P1[:-2].decode()
        t.wait("the first prompt", lambda: t.rows() == [question])
        for k in case["keys"]:
            if isinstance(k, tuple):
                t.tmux("send-keys", *(["-H"] if k[0] == "x" else []), *k[1].split())
            else:
                t.tmux("send-keys", "-l", k)
            time.sleep(0.05)
        want = [question] + case["rows"]
        t.wait(f"{want!r}", lambda: t.rows() == want)
        x = t.tmux("display-message", "-p", "#{cursor_x}").strip()
        if x != str(case["column"]):
            fail(f"the cursor is at column {x}, want {case['column']}:\n" + "\n".join(t.rows()))
    finally:
        t.close()


def narrow(t):
    t.size(24, 20)


def wide(t):
    t.size(30, 100)


def pause(t):
    """Shorter than the reader waits for the rest of a sequence, longer
    than it waits after a lone Esc."""
    time.sleep(0.3)


def long_pause(t):
    """Longer than the reader waits for the rest of a sequence."""
    time.sleep(0.8)


def long_text(n):
    return bytes(b"abcdefghij"[i % 10] for i in range(n - 4)) + b"fine"


A_GRAVE, EMOJI = "à".encode(), "😀".encode()
LINUX_F = [b"\x1b[[A", b"\x1b[[B", b"\x1b[[C", b"\x1b[[D", b"\x1b[[E"]
MOUSE = b"\x1b[M !!"
OSC_BEL, OSC_ST = b"\x1b]11;rgb:0000/0000/0000\x07", b"\x1b]10;rgb:ffff/ffff/ffff\x1b\\"
DCS, APC = b"\x1bP1$r0m\x1b\\", b"\x1b_a\x1b\\"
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
    # A paste into the middle of the line: each key would redraw the rest.
    "term-paste-middle": dict(text=[b"Z", LEFT, long_text(MIB // 4) + b"\r"], word=[b"fineZ\r"],
                              want_text=long_text(MIB // 4) + b"Z", want_word=b"fineZ",
                              within=20),
    # Letters of two and four bytes, a byte that is none, and a key's
    # sequence inside a paste: the keys before and after it go in whole.
    "term-paste-middle-letters": dict(text=[b"()", LEFT, "x\u00e0\U0001f600y".encode() + LEFT
                                            + "z\u03bb".encode() + b"\xffw\tv\r"],
                                      word=[b"w\tvy\r"],
                                      want_text="(x\u00e0\U0001f600z\u03bb".encode()
                                      + b"\xffw\tvy)", want_word=b"w\tvy"),
    # A count before a paste repeats its first key only; where a key
    # toggles overwriting, a paste overwrites.
    "term-paste-middle-count": dict(text=[b"ab", LEFT, ESC + b"3xyz\r"], word=[b"xy\r"],
                                    want_text=b"axxxyzb", want_word=b"xy"),
    "term-paste-middle-overwrite": dict(editrc="bind ^O em-toggle-overwrite\n",
                                        text=[b"abcd", LEFT * 3, b"\x0f", b"XY\r"], word=[b"XY\r"],
                                        want_text=b"aXYd", want_word=b"XY"),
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
    # Ctrl-V and the key after it in one write: the kernel must not have
    # made that key a signal or a pause already.
    "term-ctrl-v-ctrl-c-one-read": dict(text=[b"a", CTRL_V + CTRL_C, b"b", CTRL_V + b"\x13",
                                              CTRL_V + CTRL_Z, CTRL_V + b"\x1c", b"\r"],
                                        word=[CTRL_V + CTRL_C + b"b\r"],
                                        want_text=b"a\x03b\x13\x1a\x1c", want_word=b"\x03b"),
    # A bracketed paste is text, its ESCs and controls too, in vi's keys
    # and emacs'; a line's end in it is Enter.
    "term-paste-bracketed-vi": dict(editrc="bind -v\n",
                                    text=[b"xy", b"\x1b[200~ab\x1bdd\x1b0Dq\x1b[201~", b"\r"],
                                    word=[b"\x1b[200~b\x1bd\r\x1b[201~"],
                                    want_text=b"xyab\x1bdd\x1b0Dq", want_word=b"b\x1bd"),
    "term-paste-bracketed-esc": dict(text=[b"xy", b"\x1b[200~a\x1b[Db\x04\x03c\x1b[201~", LEFT,
                                           b"Z\r"],
                                     word=[b"Z\r"], want_text=b"xya\x1b[Db\x04\x03Zc",
                                     want_word=b"Z"),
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
    # No history is kept: Up and Down, in every form, only ring the bell.
    "term-up-down": dict(text=[b"ciao", DOWN, DOWN_KEYPAD, CTRL_N, UP, UP_KEYPAD, CTRL_P, b"!\r"],
                         word=[b"o!\r"], want_text=b"ciao!", want_word=b"o!"),
    # Keys that nothing is bound to: their sequences go nowhere.
    "term-unbound-keys": dict(text=[b"ciao", PAGE_UP, PAGE_DOWN, INSERT, F5, SHIFT_HOME,
                                    CTRL_DELETE, b" mondo\r"],
                              word=[b"o m\r"], want_text=b"ciao mondo", want_word=b"o m"),
    "term-word-moves": dict(text=[b"uno due tre", CTRL_LEFT, CTRL_LEFT, b"(", CTRL_RIGHT, b")",
                                  ALT_LEFT, ALT_LEFT, b"{", ALT_RIGHT, b"}\r"],
                            word=[b"(due)\r"], want_text=b"{uno} (due) tre", want_word=b"(due)"),
    # The user's file chooses a keymap; the program's keys hold in it.
    "term-editrc-emacs": dict(editrc="bind -e\n", text=[b"a\tb\r"], word=[CTRL_D],
                              want_text=b"a\tb", want_word=b"", never_shown=[b"^D"]),
    # In vi's insert mode Home, End and Delete edit, a lone ESC goes to the
    # command mode, and there j, which would fetch history, rings the bell.
    "term-editrc-vi": dict(editrc="bind -v\n",
                           text=[b"mondo", HOME, b"ciao ", END, b"!", HOME, DELETE, b"C\r"],
                           word=[b"abc", ESC, b"j", b"0", b"i", b"Z\r"],
                           want_text=b"Ciao mondo!", want_word=b"Zabc", found=False),
    # Alt before a key's sequence, as rxvt and older xterms send it: the
    # key with Alt, which moves a word for Left and Right and rings the bell
    # for Up.
    "term-alt-as-esc": dict(text=[b"uno due", ESC + LEFT, b"X", ESC + UP, ESC + RIGHT, b"Y\r"],
                            word=[b"Xdue\r"], want_text=b"uno XdueY", want_word=b"Xdue"),
    # Sequences that are no key, or that no key of the table sends, go
    # nowhere: the Linux console's F1-F5, a mouse report, a colour's reply
    # (OSC) ended by BEL and by ESC \, DCS, APC, PM and SOS strings, and
    # ESC with intermediates, in emacs' keymap and in vi's insert mode.
    "term-linux-f-keys": dict(text=[b"ab"] + LINUX_F + [b"c\r"], word=[b"abc\r"], want_text=b"abc",
                              want_word=b"abc"),
    "term-mouse-x10": dict(text=[b"ab", MOUSE, b"c\r"], word=[b"c\r"], want_text=b"abc",
                           want_word=b"c"),
    "term-strings": dict(text=[b"ab", OSC_BEL, OSC_ST, DCS, b"c\r"], word=[b"c\r"], want_text=b"abc",
                         want_word=b"c"),
    "term-strings-vi": dict(editrc="bind -v\n", text=[b"ab", OSC_BEL, DCS, APC, b"c\r"],
                            word=[b"ab", MOUSE, LINUX_F[0], b"c\r"], want_text=b"abc",
                            want_word=b"abc"),
    # Alt with a key that also starts a string or a control of the
    # terminal's (Alt-., Alt-], Alt-Space, Alt-P, Alt-() is that key with
    # Alt, at once: the key typed after it is its own.
    "term-alt-punctuation": dict(text=[b"ab", ESC + b".", b"c", ESC + b"]", b"d", ESC + b" ", b"e",
                                       ESC + b"P", b"f", ESC + b"(", b"g\r"],
                                 word=[b"cdefg\r"], want_text=b"abcdefg", want_word=b"cdefg"),
    # A string whose end does not come within the wait is given back as
    # the keys typed, the ESC ] an Alt-] that rings the bell: none dropped.
    "term-string-unended": dict(text=[b"ab", b"\x1b]11;rgb:00", pause, b"c\r"], word=[b"c\r"],
                                want_text=b"ab11;rgb:00c", want_word=b"c"),
    # Esc, then [, then a pause longer than the wait for a sequence's rest:
    # Alt-[, a bell, and the next key its own; so is Alt-[ in one write.
    "term-esc-bracket-pause": dict(text=[b"ab", ESC, b"[", long_pause, b"cd", ESC + b"[",
                                         long_pause, b"ef\r"],
                                   word=[b"cdef\r"], want_text=b"abcdef", want_word=b"cdef"),
    # A VT52's arrows are ESC and a letter, no Alt.
    "term-vt52": dict(term="vt52", text=[b"aa bb", CTRL_A, b"\x1bC", b"X", b"\x1bD\x1bD", b"Y\r"],
                      word=[b"Y\r"], want_text=b"YaXa bb", want_word=b"Y"),
    # vt100's terminfo asks for padding, which the program does not write.
    "term-vt100": dict(term="vt100", text=[b"ciao mondxo", LEFT, BACKSPACE, CTRL_L, b"\r"],
                       word=[b"mondo\r"], want_text=b"ciao mondo", want_word=b"mondo",
                       never_shown=[b"\0"]),
    # A dumb terminal cannot go up a row; the line still arrives whole.
    "term-dumb-wrapped": dict(term="dumb", text=[long_text(200), HOME, b"X", END, b"Y",
                                                 LEFT * 150, BACKSPACE, b"\r"],
                              word=[b"fineY\r"],
                              want_text=b"X" + long_text(200)[:50] + long_text(200)[51:] + b"Y",
                              want_word=b"fineY"),
    # A line feed cannot be part of a line: Ctrl-V Ctrl-J rings the bell.
    "term-ctrl-v-ctrl-j": dict(text=[b"uno", CTRL_V, b"\n", b"due\r"], word=[b"od\r"],
                               want_text=b"unodue", want_word=b"od"),
    # Alt-X, which no key binds, rings the bell and puts nothing in; Esc
    # and then x after a pause are two keys, Esc and x.
    "term-alt-x": dict(text=[b"ciao mondo", b"\x1bx", b"!\r"], word=[b"o!\r"],
                       want_text=b"ciao mondo!", want_word=b"o!"),
    "term-alt-x-apart": dict(text=[b"ciao mondo", ESC, lambda t: time.sleep(0.6), b"x", b"!\r"],
                             word=[b"x!\r"], want_text=b"ciao mondox!", want_word=b"x!"),
    # Alt-Ctrl-L is Ctrl-L: the question is drawn again.
    "term-alt-ctrl-l": dict(text=[b"ciao", b"\x1b\x0c", b" mondo\r"], word=[b"o m\r"],
                            want_text=b"ciao mondo", want_word=b"o m",
                            shown_after=[b"\x1b[H\x1b[2J", P1[:-2], b"ciao"]),
    # In vi's command mode ESC rings the bell, and the key after it is
    # its own.
    "term-vi-esc-esc": dict(editrc="bind -v\n", text=[b"abc", ESC, ESC, b"i", b"XYZ\r"],
                            word=[b"XYZ\r"], want_text=b"abXYZc", want_word=b"XYZ"),
    "term-vi-minus": dict(editrc="bind -v\n", text=[b"abc", ESC, b"-", b"a", b"d\r"],
                          word=[b"cd\r"], want_text=b"abcd", want_word=b"cd"),
    # A binding to a function that the table lacks (a command line, the
    # history, a string) is passed over, and the key keeps its own action
    # (Ctrl-T swaps two characters); one to an action of the table holds.
    "term-editrc-hostile": dict(editrc="bind ^T ed-command\nbind ^G ed-prev-history\n"
                                       "bind -s ^Ya 'zz\\n'\nbind ^X ed-move-to-beg\n",
                                text=[b"ciao", b"\x14", b"\x07", b"\x18", b"X", CTRL_E,
                                      b"\x19", b"a", b"\r"],
                                word=[b"Xc\r"], want_text=b"Xcioaa", want_word=b"Xc"),
    # The user's file is read only where it is a regular file of a sane
    # size: else the program goes on with its own keys.
    "term-editrc-dev-zero": dict(editrc_from="/dev/zero", text=[b"bc", CTRL_A, b"a\r"],
                                 word=[b"ab\r"], want_text=b"abc", want_word=b"ab"),
    "term-editrc-fifo": dict(editrc_from="fifo", text=[b"bc", CTRL_A, b"a\r"], word=[b"ab\r"],
                             want_text=b"abc", want_word=b"ab"),
    # Past 1 MiB a file that chooses vi's keys is not read: Ctrl-A still
    # goes to the start, where vi's insert mode would put it in.
    "term-editrc-huge": dict(editrc="bind -v\n" + ("#" * 79 + "\n") * 13200,
                             text=[b"bc", CTRL_A, b"a\r"], word=[b"ab\r"], want_text=b"abc",
                             want_word=b"ab"),
    # Up to 1 MiB it is read: in vi's insert mode Ctrl-A rings the bell.
    "term-editrc-1mib": dict(editrc="bind -v\n" + "#" * ((1 << 20) - 10) + "\n",
                             text=[b"bc", CTRL_A, b"a\r"], word=[b"\r"],
                             want_text=b"bca", want_word=b""),
    # A combining mark is a character of its own to the moves, and the text
    # holds it where it was typed (term-drawn-combining checks its drawing).
    "term-combining-mark": dict(text=["ab e\u0301 cd".encode(), LEFT * 5, b"Q\r"],
                                word=["Qe\u0301".encode() + b"\r"],
                                want_text="ab Qe\u0301 cd".encode(),
                                want_word="Qe\u0301".encode()),
    # With the editor off the keys' bytes would reach the text.
    "term-editrc-edit-off": dict(editrc="edit off\n", text=[b"abc", LEFT, b"X\r"],
                                 word=[b"X\r"], want_text=b"abXc", want_word=b"X"),
    # Keys that come in one read are each their own, a string's or a
    # control's introducer among them (Alt-], Alt-_, vi's Esc then ^): what
    # does not end as a string ends is given back as the keys typed.
    "term-alt-bracket-x": dict(text=[b"ab", b"\x1b]x", b"\r"], word=[b"bx\r"], want_text=b"abx",
                               want_word=b"bx"),
    "term-alt-underscore-def": dict(text=[b"ab", b"\x1b_def", b"\r"], word=[b"bd\r"],
                                    want_text=b"abdef", want_word=b"bd"),
    "term-vi-esc-caret-quick": dict(editrc="bind -v\n", text=[b"  abc", b"\x1b^iX", b"\r"],
                                    word=[b"Xa\r"], want_text=b"  Xabc", want_word=b"Xa"),
    # A count repeats what it comes before, with emacs' keys and vi's.
    "term-count-ctrl-d": dict(text=[b"abcdef", HOME, ESC + b"3", CTRL_D, b"\r"], word=[b"d\r"],
                              want_text=b"def", want_word=b"d"),
    "term-count-delete": dict(text=[b"abcdef", HOME, ESC + b"3", DELETE, b"\r"], word=[b"d\r"],
                              want_text=b"def", want_word=b"d"),
    "term-count-ctrl-w": dict(text=[b"a b c d", ESC + b"2", CTRL_W, b"\r"], word=[b"b\r"],
                              want_text=b"a b ", want_word=b"b"),
    "term-count-ctrl-v": dict(text=[b"a", ESC + b"3", CTRL_V, b"x", b"\r"], word=[b"xx\r"],
                              want_text=b"axxx", want_word=b"xx"),
    "term-vi-count-x": dict(editrc="bind -v\n", text=[b"abcdef", ESC, b"0", b"3x", b"\r"],
                            word=[b"e\r"], want_text=b"def", want_word=b"e"),
    "term-vi-count-x-dot": dict(editrc="bind -v\n", text=[b"abcdefgh", ESC, b"0", b"3x", b".",
                                                          b"\r"],
                                word=[b"g\r"], want_text=b"gh", want_word=b"g"),
    "term-vi-count-delete": dict(editrc="bind -v\n", text=[b"abcdef", ESC, b"0", b"3", DELETE,
                                                           b"\r"],
                                 word=[b"e\r"], want_text=b"def", want_word=b"e"),
    # A C1 control that begins nothing is kept as its bytes, and what
    # follows it typed as it came (a pasted cp1252 letter, made UTF-8).
    "term-c1-text": dict(text=[b"a", "\u009ebc".encode(), "\u009bxy".encode(), b"\r"],
                         word=[b"xy\r"], want_text="a\u009ebc\u009bxy".encode(),
                         want_word=b"xy"),
    "term-c1-alone": dict(text=[b"a", "\u009b".encode(), b"\r"], word=[b"a\r"],
                          want_text="a\u009b".encode(), want_word=b"a"),
    # The terminal's own replies and reports go nowhere, with no bell:
    # device attributes, a mode report, SGR, urxvt and UTF-8 (1005) mouse
    # reports; rxvt's keys that end in $ are keys, whose sequence is whole.
    "term-replies": dict(text=[b"ab", b"\x1b[?64;1c", b"\x1b[>41;330;0c", b"\x1b[?2004;2$y",
                               b"\x1b[<0;12;5M", b"\x1b[32;12;5M",
                               b"\x1b[M " + "\u014c\u014c".encode(), b"c\r"],
                         word=[b"c\r"], want_text=b"abc", want_word=b"c", never_shown=[b"\a"]),
    "term-rxvt-dollar": dict(text=[b"ab", b"\x1b[23$", b"\x1b[2$", b"\x1b[5$", b"c\r"],
                             word=[b"c\r"], want_text=b"abc", want_word=b"c"),
    # vi's I inserts at the first non-blank; r takes Ctrl-V's key and
    # replaces with it.
    "term-vi-insert-bol": dict(editrc="bind -v\n", text=[b"  abc", ESC, b"I", b"X\r"],
                               word=[b"Xa\r"], want_text=b"  Xabc", want_word=b"Xa"),
    "term-vi-replace-literal": dict(editrc="bind -v\n", text=[b"abc", ESC, b"0", b"r", CTRL_V,
                                                              CTRL_A, b"\r"],
                                    word=[b"bc\r"], want_text=b"\x01bc", want_word=b"bc"),
    # A command that takes a character takes one: a key's sequence there
    # rings the bell and is dropped whole, and Enter still submits.
    "term-vi-f-arrow": dict(editrc="bind -v\n", text=[b"abcabc", ESC, b"0", b"f", LEFT, b"x",
                                                      b"F", DELETE, b"t", END, b"\r"],
                            word=[b"bc\r"], want_text=b"bcabc", want_word=b"bc"),
    # A key of emacs' keymap bound to a vi mode's action: Enter still
    # submits the line.
    "term-editrc-vi-command": dict(editrc="bind ^X vi-command-mode\nbind ^Y vi-replace-char\n",
                                   text=[b"abc", b"\x18", b"\r"], word=[b"b", b"\x19", b"\r"],
                                   want_text=b"abc", want_word=b"b"),
    # A paste into the middle of a line in vi's insert mode: one redraw a
    # read, not the rest of the line per key.
    "term-vi-paste-middle": dict(editrc="bind -v\n", text=[b"Z", LEFT, long_text(MIB // 4) + b"\r"],
                                 word=[b"fineZ\r"], want_text=long_text(MIB // 4) + b"Z",
                                 want_word=b"fineZ", within=20),
    # A key's bytes 300 ms apart, as over a slow link: the rest of a
    # sequence is waited for 500 ms.
    "term-sequence-split": dict(text=[b"ab", b"\x1b[", pause, b"D", b"X\r"], word=[b"X\r"],
                                want_text=b"aXb", want_word=b"X"),
    # A regular file of size 0 that reads on for gigabytes is not read
    # past 1 MiB: the question comes, and the program's keys hold.
    "term-editrc-pagemap": dict(editrc_from="/proc/self/pagemap", text=[b"bc", CTRL_A, b"a\r"],
                                word=[b"ab\r"], want_text=b"abc", want_word=b"ab"),
}
OTHERS = {"term-ctrl-c": interrupted, "term-signals": signalled, "term-ctrl-z-fg": suspended,
          "term-stdout-redirected": redirected, "term-ctrl-l": cleared, "term-latin1": latin1,
          "term-resize-redraw": resized, "term-ctrl-z-kill": stopped_then_killed,
          "term-signal-ignored": ignored_signal}
LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789"
# What the screen shows: a combining mark takes no column, a wide letter
# two, a control is ^X, a byte that is no UTF-8 and a C1 control an escape;
# a wide letter that does not fit at a row's end goes to the next.
DRAWN = {
    "term-drawn-combining": dict(keys=["ae\u0301b", ("k", "Left")], rows=["ae\u0301b"], column=2),
    "term-drawn-wide": dict(keys=["a\u4e2db", ("k", "Left")], rows=["a\u4e2db"], column=3),
    "term-drawn-control": dict(keys=["a", ("k", "C-v"), ("k", "C-a"), "b"], rows=["a^Ab"],
                               column=4),
    "term-drawn-bytes": dict(keys=["a", ("x", "ff"), ("x", "c2 9e"), "b", ("k", "Left")],
                             rows=["a\\U+DCFF\\U+009Eb"], column=15),
    "term-drawn-wrapped": dict(columns=30, keys=["a" * 29 + "\u4e2dx"],
                               rows=["a" * 29, "\u4e2dx"], column=3),
    # Keys and their Enter in one read: the keys drawn before the line is
    # left, a Ctrl-L's clearing too.
    "term-drawn-enter-same-read": dict(keys=["abcdef", ("k", "Home"), ("x", "58 59 5a 0d")],
                                       rows=["XYZabcdef", P2[:-2].decode()], column=0),
    "term-drawn-ctrl-l-enter": dict(keys=["abc", ("x", "0c 0d")],
                                    rows=["abc", P2[:-2].decode()], column=0),
    "term-drawn-middle": dict(columns=30, keys=[LETTERS, ("k", "C-a"), "XY"],
                              rows=["XY" + LETTERS[:28], LETTERS[28:]], column=2),
}
# Keys sent the instant the first prompt shows, and lines typed before the
# program starts: what the program must have read.
AT_ONCE = {
    "term-at-once-8k": dict(keys=long_text(8192) + b"\r" + CTRL_D, want_text=long_text(8192),
                            times=20),
    "term-at-once-1mib": dict(keys=long_text(MIB) + b"\r" + CTRL_D, want_text=long_text(MIB),
                              times=5),
    "term-at-once-ctrl-d": dict(keys=CTRL_D, want_text=b"", times=20),
}
BEFORE_START = {
    "term-before-start": dict(keys=b"ciao mondo\rmondo\r", want_text=b"ciao mondo",
                              want_word=b"mondo"),
    "term-before-start-ctrl-d": dict(keys=b"ciao mondo\r" + CTRL_D, want_text=b"ciao mondo",
                                     want_word=b""),
}


def main(argv):
    runs = {**{k: (dialogue, v) for k, v in CASES.items()},
            **{k: (f, {}) for k, f in OTHERS.items()},
            **{k: (at_once, v) for k, v in AT_ONCE.items()},
            **{k: (drawn, v) for k, v in DRAWN.items()},
            **{k: (before_start, v) for k, v in BEFORE_START.items()}}
    if argv[:1] == ["--list"]:
        for name in runs:
            print(name, "console")
        return
    if len(argv) < 3 or argv[1] != "--" or argv[0] not in runs:
        sys.exit(__doc__)
    run, case = runs[argv[0]]
    with tempfile.TemporaryDirectory(prefix="contiene-terminale-") as home:
        run(argv[2:], dict(case, home=home))


if __name__ == "__main__":
    main(sys.argv[1:])
