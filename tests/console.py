#!/usr/bin/env python3
"""contiene at a console, typed as a person would.

    console.py --list [--wine]          the cases for a native build, or for
                                        wine: name, labels
    console.py [--editor] CASE -- CMD   run one case against CMD; with
                                        --editor, CMD edits its lines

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
import termios
import time

P1 = "inserisci la prima parola"
P2 = "inserisci la parola da cercare"
FOUND = " e' contenuta in "
NOT_FOUND = " non e' contenuta in "
PAUSE = "premi invio per chiudere"
TIMEOUT = 60
# Whether the program edits its lines at a terminal: then each line is typed
# once the editor has the terminal, since the terminal itself echoes what is
# typed before, and the editor draws it once more.
EDITOR = False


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
                editing(master)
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


def editing(master):
    deadline = time.monotonic() + TIMEOUT
    while EDITOR and termios.tcgetattr(master)[3] & termios.ICANON:
        if time.monotonic() > deadline:
            fail("the editor does not take the terminal")
        time.sleep(0.01)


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
    # The terminal speaks UTF-8, and so does wine to it.
    ENV = dict(os.environ, LC_ALL="C.UTF-8")

    def __init__(self, folder, command):
        self.sock = os.path.join(folder, "tmux")
        conf = os.path.join(folder, "tmux.conf")
        with open(conf, "w") as f:
            f.write("set -g remain-on-exit on\n")
        self.tmux("-f", conf, "new-session", "-d", "-x", "160", "-y", "50", command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-u", "-S", self.sock] + list(args), check=True,
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                              env=self.ENV).stdout.decode()

    def screen(self):
        """The lines shown since the start, scrolled off or not, but for
        tmux's own note on a pane whose program has ended."""
        lines = self.tmux("capture-pane", "-p", "-S", "-").splitlines()
        return [line.rstrip() for line in lines if not line.startswith("Pane is dead")]

    def type(self, text):
        """At a person's pace, in bursts of 100 characters: wine's console
        turns a burst that it reads cut inside a UTF-8 sequence into two
        U+FFFD, and a loaded machine cut bursts of 500 two-byte letters."""
        for i in range(0, len(text), 100):
            if i:
                time.sleep(0.02)
            self.tmux("send-keys", "-l", text[i : i + 100])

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
        # tmux marks a pane dead when its terminal closes, and knows the
        # status only once it has reaped the process, which can come later.
        self.wait("the program to end", lambda: self.pane("pane_dead") == "1"
                  and (self.pane("pane_dead_status") or self.pane("pane_dead_signal")))
        signal = self.pane("pane_dead_signal")
        if signal:
            fail(f"the program was killed by signal {signal}")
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


def dialogue(text, word, found=True):
    """The screen of a whole dialogue."""
    return [P1, text, P2, word, word + (FOUND if found else NOT_FOUND) + text]


DIALOGUE = dialogue("ciao mondo", "mondo")


def type_dialogue(t, text="ciao mondo", word="mondo"):
    """Answers each prompt once it is on the screen."""
    t.wait_screen([P1])
    t.type(text)
    t.enter()
    t.wait_screen([P1, text, P2])
    t.type(word)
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


def under_cmd(cmd, line, text, word, found=True):
    """Typed under cmd /c LINE, where the console is shared with a shell:
    the answer and what the screen shows, and no pause."""
    wine, exe = cmd[0], cmd[1]
    def test(t, _):
        type_dialogue(t, text, word)
        check_status(t, 0)
        if shown(t.screen()) != dialogue(text, word, found):
            fail("the screen shows:\n" + "\n".join(t.screen()))
    command = "cd " + quoted([os.path.dirname(exe)]) + " && exec " + quoted(
        [wine, "cmd", "/c", line])
    at_console(lambda _: command, test)


def console_shared(cmd):
    under_cmd(cmd, os.path.basename(cmd[1]), "ciao mondo", "mondo")


def console_unicode(cmd):
    """Letters that code page 437 lacks are compared and shown as typed; in
    it both would be '?', and the word found."""
    exe = os.path.basename(cmd[1])
    under_cmd(cmd, exe, "λόγος città", "ψ", found=False)
    under_cmd(cmd, exe, "λόγος città", "όγ")


def console_utf8_codepage(cmd):
    """Under code page 65001 a console's bytes give a NUL for each letter
    past ASCII, and città would hold cittù."""
    under_cmd(cmd, "chcp 65001 >nul & " + os.path.basename(cmd[1]), "città", "cittù",
              found=False)


def to_file(cmd, text, word, found=True):
    """Typed with standard output a file: there is no pause, and the file
    holds the three lines, in UTF-8 with CR LF line ends."""
    def test(t, folder):
        t.wait_ready()
        t.type(text)
        t.enter()
        t.type(word)
        t.enter()
        check_status(t, 0)
        with open(os.path.join(folder, "out"), "rb") as f:
            got = f.read()
        verb = FOUND if found else NOT_FOUND
        want = (P1 + "\r\n" + P2 + "\r\n" + word + verb + text + "\r\n").encode()
        if got != want:
            fail(f"standard output holds {len(got)} bytes: {got[:80]!r}...{got[-40:]!r}")
    at_console(lambda folder: "exec " + quoted(cmd) + " > " + quoted([os.path.join(folder, "out")]),
               test)


def console_long_line(cmd):
    """A line typed longer than any one read arrives whole."""
    to_file(cmd, "".join("abcdefghij"[i % 10] for i in range(20000)), "jab")


def console_request_size(cmd):
    """A line of 40,000 letters typed arrives whole; the trace shows the
    request that lets a console that keeps no more of a line than it asks
    for hold it."""
    text = "".join("abcdefghij"[i % 10] for i in range(40000))
    wine, exe = cmd[0], cmd[1]
    def command(folder):
        return ("WINEDEBUG=trace+console exec " + quoted([wine, exe]) + " > "
                + quoted([os.path.join(folder, "out")]) + " 2> "
                + quoted([os.path.join(folder, "trace")]))
    def test(t, folder):
        t.wait_ready()
        t.type(text)
        t.enter()
        t.type("jab")
        t.enter()
        check_status(t, 0)
        with open(os.path.join(folder, "out"), "rb") as f:
            got = f.read()
        want = (P1 + "\r\n" + P2 + "\r\n" + "jab" + FOUND + text + "\r\n").encode()
        if got != want:
            fail(f"standard output holds {len(got)} bytes: {got[:80]!r}...{got[-40:]!r}")
        with open(os.path.join(folder, "trace"), errors="replace") as f:
            sizes = {line.split(",")[2] for line in f if "ReadConsoleW (" in line}
        if sizes != {"1398100"}:
            fail(f"ReadConsoleW asked for {sorted(sizes)} units, want 1398100")
    at_console(command, test)


# Redirected to the program at a console: the same text in UTF-8 and in code
# page 437, the console's own.
# Also the files a Windows user makes: Notepad's "Unicode" (UTF-16LE with
# its mark) and UTF-16BE, UTF-8 with a mark, and an "ANSI" file in cp1252.
TESTO = "caffè città\r\ncittà\r\n"
REDIRECTED = {"utf8": "caffè città\ncittà\n".encode(),
              "cp437": "caffè città\ncittà\n".encode("cp437"),
              "utf16le": b"\xff\xfe" + TESTO.encode("utf-16-le"),
              "utf16be": b"\xfe\xff" + TESTO.encode("utf-16-be"),
              "utf8bom": b"\xef\xbb\xbf" + TESTO.encode(),
              "cp1252": TESTO.encode("cp1252")}
REDIRECTED_SCREEN = [P1, P2, "città" + FOUND + "caffè città"]


def redirected(cmd, line, screen, out=None):
    """Runs cmd /c LINE at a console, in a folder that holds the files of
    REDIRECTED: the screen it leaves, and with out the file named so, which
    must hold the program's bytes as they are. With a stream redirected,
    wine's cmd now and then never reaps the process it started and hangs
    when it is done, so cmd itself shows the status as its last line, and the
    output file is redirected by the shell, the terminal still the console."""
    wine, exe = cmd[0], cmd[1]
    def command(folder):
        shutil.copy(exe, folder)
        for name, data in REDIRECTED.items():
            with open(os.path.join(folder, name + ".txt"), "wb") as f:
                f.write(data)
        if out:
            return "cd " + quoted([folder]) + " && exec " + quoted([wine, os.path.basename(exe)]) + " " + line
        line_status = line + " & if errorlevel 1 (echo esito 1) else (echo esito 0)"
        return "cd " + quoted([folder]) + " && exec " + quoted([wine, "cmd", "/c", line_status])
    def test(t, folder):
        if out:
            check_status(t, 0)
            got = shown(t.screen())
        else:
            t.wait(f"{line}: the status", lambda: shown(t.screen())[-1:] in (["esito 0"], ["esito 1"]))
            got = shown(t.screen())
            if got.pop() != "esito 0":
                fail(f"{line}: the program ended with a status other than 0")
        if got != screen:
            fail(f"{line}: the screen shows:\n" + "\n".join(t.screen()))
        if out:
            name, data = out
            with open(os.path.join(folder, "out.txt"), "rb") as f:
                got = f.read()
            text, word = data.rstrip(b"\n").split(b"\n")
            want = (P1 + "\r\n" + P2 + "\r\n").encode() + word + FOUND.encode() + text + b"\r\n"
            if got != want:
                fail(f"{line}: the file holds {got!r}, want {want!r}")
    at_console(command, test)


def console_redirected(cmd):
    """Standard input a file, standard output the console: the letters of a
    file in UTF-8 and of one in the console's code page are shown as they
    are; redirected to a file, the output keeps the input's bytes."""
    exe = os.path.basename(cmd[1])
    for name in ("utf8", "cp437"):
        redirected(cmd, f"{exe} < {name}.txt", REDIRECTED_SCREEN)
        redirected(cmd, f"< {name}.txt > out.txt", [], (name, REDIRECTED[name]))


def console_redirected_marks(cmd):
    """A file that begins with a UTF-16 mark of either order, or a UTF-8
    one, shows as its letters, and redirected to a file the output is UTF-8,
    the mark left out. An ANSI file at a console of code page 850 shows its
    bytes as that code page reads them; under code page 1252, as written."""
    exe = os.path.basename(cmd[1])
    for name in ("utf16le", "utf16be", "utf8bom"):
        redirected(cmd, f"{exe} < {name}.txt", REDIRECTED_SCREEN)
        redirected(cmd, f"< {name}.txt > out.txt", [], (name, REDIRECTED["utf8"]))
    redirected(cmd, f"chcp 850 >nul & {exe} < cp1252.txt",
               [P1, P2, "cittÓ" + FOUND + "caffÞ cittÓ"])
    redirected(cmd, f"chcp 1252 >nul & {exe} < cp1252.txt", REDIRECTED_SCREEN)


def console_redirected_utf8_codepage(cmd):
    """Under code page 65001 the UTF-8 file shows as its letters; the bytes
    of code page 437 are no UTF-8, and the console's code page reads each as
    U+FFFD."""
    exe = os.path.basename(cmd[1])
    redirected(cmd, f"chcp 65001 >nul & {exe} < utf8.txt", REDIRECTED_SCREEN)
    redirected(cmd, f"chcp 65001 >nul & {exe} < cp437.txt",
               [P1, P2, "citt\ufffd" + FOUND + "caff\ufffd citt\ufffd"])


def console_unicode_file(cmd):
    """What the console cannot draw, a character past the BMP, reaches a
    file whole; so does a long line of two-byte letters."""
    to_file(cmd, "a😀b città", "😀")
    to_file(cmd, "àè" * 2000, "èè", found=False)


NATIVE = {"pty-dialogue": pty_dialogue, "pty-end-of-input": pty_end_of_input}
WINE = {"console-own": console_own, "console-shared": console_shared,
        "console-long-line": console_long_line, "console-unicode": console_unicode,
        "console-utf8-codepage": console_utf8_codepage,
        "console-unicode-file": console_unicode_file,
        "console-request-size": console_request_size,
        "console-redirected": console_redirected,
        "console-redirected-marks": console_redirected_marks,
        "console-redirected-utf8-codepage": console_redirected_utf8_codepage}


def main(argv):
    if argv[:1] == ["--list"]:
        for name in WINE if argv[1:] == ["--wine"] else NATIVE:
            print(name, "console")
        return
    global EDITOR
    if argv[:1] == ["--editor"]:
        EDITOR = True
        argv = argv[1:]
    table = {**NATIVE, **WINE}
    if len(argv) < 3 or argv[1] != "--" or argv[0] not in table:
        sys.exit(__doc__)
    table[argv[0]](argv[2:])


if __name__ == "__main__":
    main(sys.argv[1:])
