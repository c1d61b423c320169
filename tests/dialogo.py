#!/usr/bin/env python3
"""Black-box tests of contiene: bytes on standard input, then the bytes on
standard output and standard error and the exit status are checked.

    dialogo.py --list [--windows] [--project-version V]
                          one line per case for that host: name, labels
    dialogo.py [--windows] [--project-version V] CASE -- CMD...
                          run one case against CMD

--windows expects the Windows build: its line ends are CR LF on output (a
text-mode console), and /? asks for help; the input bytes of every case are
the same on every host. --project-version gives the version that --version
must print.
"""
import os
import resource
import select
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

P1 = b"inserisci la prima parola"
P2 = b"inserisci la parola da cercare"
FOUND = b" e' contenuta in "
NOT_FOUND = b" non e' contenuta in "
READ_ERROR = b"contiene: errore di lettura dell'input"
WRITE_ERROR = b"contiene: errore di scrittura dell'output"
NO_MEMORY = b"contiene: memoria esaurita"

# The causes that follow those messages.
IS_DIRECTORY = b"e' una directory"
NO_SPACE = b"spazio esaurito sul dispositivo"
BAD_FD = b"descrittore di file non valido"
BROKEN_PIPE = b"pipe interrotta"
TOO_LARGE = b"file troppo grande"
WOULD_BLOCK = b"risorsa temporaneamente non disponibile"
REFUSED = b"connessione rifiutata"
RESET = b"connessione chiusa dall'altro capo"
TOO_LONG = b"messaggio troppo lungo"
# Wine fails a read of a directory, and of a closed standard input, with a
# Windows error that the run time turns into EINVAL.
EINVAL = b"argomento non valido"

TIMEOUT = 120
BLOCK = 1 << 16  # the program's read size: lines that straddle it matter

# name, standard input, text, word, whether the word is reported as found.
# Each case runs twice: standard input a pipe, then a regular file.
DIALOGUES = [
    ("contained", b"ciao mondo\nmondo\n", b"ciao mondo", b"mondo", True),
    ("case-differs", b"Ciao\nciao\n", b"Ciao", b"ciao", False),
    ("word-longer-than-text", b"abc\nabcd\n", b"abc", b"abcd", False),
    ("word-is-text", b"abc\nabc\n", b"abc", b"abc", True),
    ("several-occurrences", b"abcabcabc\nbca\n", b"abcabcabc", b"bca", True),
    ("spaces-kept", b"  a b  \n b\n", b"  a b  ", b" b", True),
    ("tabs-kept", b"a\tb\n\tb\n", b"a\tb", b"\tb", True),
    ("sentence-word", b"la casa e' rossa\ncasa e'\n", b"la casa e' rossa", b"casa e'", True),
    ("empty-word", b"ciao\n\n", b"ciao", b"", True),
    ("empty-text", b"\nciao\n", b"", b"ciao", False),
    ("no-input", b"", b"", b"", True),
    ("one-line-no-newline", b"ciao", b"ciao", b"", True),
    ("one-line", b"ciao\n", b"ciao", b"", True),
    ("word-without-newline", b"ciao mondo\nmondo", b"ciao mondo", b"mondo", True),
    ("third-line-ignored", b"a\nb\nc\n", b"a", b"b", False),
    ("crlf-lines", b"ciao mondo\r\nmondo\r\n", b"ciao mondo", b"mondo", True),
    ("lone-cr-kept", b"a\rb\n\rb\n", b"a\rb", b"\rb", True),
    ("cr-cr-lf-keeps-one", b"x\r\r\nx\r\r\n", b"x\r", b"x\r", True),
    ("cr-ending-input-kept", b"ab\nb\r", b"ab", b"b\r", False),
    ("cr-lf-across-blocks", b"a" * (BLOCK - 1) + b"\r\na\r\n", b"a" * (BLOCK - 1), b"a", True),
    ("lf-at-block-end", b"a" * (BLOCK - 1) + b"\nb\n", b"a" * (BLOCK - 1), b"b", False),
    ("nul-bytes", b"a\0b\0\n\0b\n", b"a\0b\0", b"\0b", True),
    ("utf8", "perché no\né\n".encode(), "perché no".encode(), "é".encode(), True),
    # Past the start: a UTF-16 BOM there makes a Windows build read UTF-16.
    ("invalid-utf8", b"a\xff\xfe\x80bc\n\x80b\n", b"a\xff\xfe\x80bc", b"\x80b", True),
    ("high-bytes-differ", b"\xe9\n\xc9\n", b"\xe9", b"\xc9", False),
    ("long-line-found-at-end", b"ab" * (8 << 20) + b"c\nbc\n", b"ab" * (8 << 20) + b"c", b"bc", True),
    # The word, but its last byte, ends the text: a search that read past
    # the text would find it completed there by the string's own NUL.
    ("word-cut-at-end", (b"#" + b"a" * 30 + b"\0") * 256 + b"a" * 31 + b"\n" + b"a" * 31 + b"\0\n",
     (b"#" + b"a" * 30 + b"\0") * 256 + b"a" * 31, b"a" * 31 + b"\0", False),
    ("long-word-not-found", b"a" * (4 << 20) + b"\n" + b"a" * (1 << 20) + b"b\n",
     b"a" * (4 << 20), b"a" * (1 << 20) + b"b", False),
]

# Set from the command line: the host, and the version that the program
# must print.
WINDOWS = False
VERSION = None

# The first lines of the help, the synopsis of the manual pages, and of the
# version.
def help_lines():
    other = b"/? | " if WINDOWS else b""
    return [b"uso: contiene [argomento ...]", b"     contiene -h | --help | " + other + b"--version"]


def version_lines():
    return [b"contiene " + VERSION.encode(), b"Copyright (c) 2026 gli sviluppatori di contiene"]


# Only the first argument is an option, and only in these spellings.
ARGS_IGNORED = [["mondo", "--help", "-"], ["--helpme"], ["-H"], ["--version=1"], ["-"]]


def expected_output(text, word, found, eol):
    verb = FOUND if found else NOT_FOUND
    return P1 + eol + P2 + eol + word + verb + text + eol


def run(cmd, stdin, stdout=subprocess.PIPE, input=None, preexec=None, args=()):
    proc = subprocess.Popen(cmd + list(args), stdin=stdin, stdout=stdout,
                            stderr=subprocess.PIPE, preexec_fn=preexec)
    try:
        out, err = proc.communicate(input, timeout=TIMEOUT)
    except BrokenPipeError:
        out, err = proc.communicate(timeout=TIMEOUT)
    return proc.returncode, out or b"", err


def check(what, got, want):
    if got != want:
        shown = lambda b: repr(b if len(b) < 200 else b[:100] + b"..." + b[-100:])
        sys.exit(f"{what}: got {shown(got)}, want {shown(want)}")


def check_status(what, got, want):
    if got != want:
        sys.exit(f"{what}: exit status {got}, want {want}")


def dialogue(cmd, eol, data, text, word, found, args=()):
    want = expected_output(text, word, found, eol)
    status, out, err = run(cmd, subprocess.PIPE, input=data, args=args)
    check("stdout from a pipe", out, want)
    check("stderr from a pipe", err, b"")
    check_status("from a pipe", status, 0)
    with tempfile.TemporaryFile() as f:
        f.write(data)
        f.seek(0)
        status, out, err = run(cmd, f, args=args)
    check("stdout from a file", out, want)
    check("stderr from a file", err, b"")
    check_status("from a file", status, 0)


def failure(what, status, err, message, eol, cause=None):
    if cause:
        message += b": " + cause
    check(what + ": stderr", err, message + eol)
    check_status(what, status, 1)


def close(fd):
    return lambda: os.close(fd)


def read_failure(what, cmd, eol, stdin, cause, preexec=None):
    """The first prompt, then the message with its cause, and nothing more."""
    status, out, err = run(cmd, stdin, preexec=preexec)
    check("stdout", out, P1 + eol)
    failure(what, status, err, READ_ERROR, eol, cause)


def stdin_directory(cmd, eol):
    d = os.open(tempfile.gettempdir(), os.O_RDONLY)
    try:
        read_failure("stdin a directory", cmd, eol, d, EINVAL if WINDOWS else IS_DIRECTORY)
    finally:
        os.close(d)


def stdin_closed(cmd, eol):
    read_failure("stdin closed", cmd, eol, None, EINVAL if WINDOWS else BAD_FD, close(0))


def stdin_write_only(cmd, eol):
    with tempfile.NamedTemporaryFile() as f:
        fd = os.open(f.name, os.O_WRONLY)
        try:
            read_failure("stdin open for writing only", cmd, eol, fd, BAD_FD)
        finally:
            os.close(fd)


def stdin_non_blocking(cmd, eol):
    """An empty pipe left non-blocking, as another program may leave a
    shared one, fails the read rather than waiting."""
    r, w = os.pipe()
    os.set_blocking(r, False)
    try:
        read_failure("stdin a non-blocking empty pipe", cmd, eol, r, WOULD_BLOCK)
    finally:
        os.close(r)
        os.close(w)


def stdout_full(cmd, eol):
    with open("/dev/full", "wb") as full:
        status, _, err = run(cmd, subprocess.PIPE, stdout=full, input=b"a\na\n")
    failure("stdout /dev/full", status, err, WRITE_ERROR, eol, NO_SPACE)


def prompt_unwritable(cmd, eol):
    """A prompt that cannot be written ends the program at once: standard
    input is a pipe that stays open and empty, so a program that went on to
    read would wait until the test gives up."""
    r, w = os.pipe()
    try:
        with open("/dev/full", "wb") as full:
            proc = subprocess.Popen(cmd, stdin=r, stdout=full, stderr=subprocess.PIPE)
        os.close(r)
        try:
            _, err = proc.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.communicate()
            sys.exit("stdout /dev/full, stdin open: still waiting for input after the failed prompt")
    finally:
        os.close(w)
    failure("stdout /dev/full, stdin open", proc.returncode, err, WRITE_ERROR, eol, NO_SPACE)


def stdout_closed(cmd, eol):
    status, _, err = run(cmd, subprocess.PIPE, stdout=None, input=b"a\na\n",
                         preexec=close(1))
    failure("stdout closed", status, err, WRITE_ERROR, eol, BAD_FD)


def stdout_broken_pipe(cmd, eol):
    """With SIGPIPE ignored, as a shell may leave it, a pipe whose reader
    has gone fails the write."""
    r, w = os.pipe()
    os.close(r)
    try:
        status, _, err = run(cmd, subprocess.PIPE, stdout=w, input=b"a\na\n",
                             preexec=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
    finally:
        os.close(w)
    failure("stdout a broken pipe", status, err, WRITE_ERROR, eol, BROKEN_PIPE)


def stdout_broken_pipe_default(cmd, eol):
    """With SIGPIPE at its default action, a pipe whose reader has gone
    ends the program by that signal, with no message; Windows has no
    SIGPIPE, and there the write fails as with it ignored."""
    r, w = os.pipe()
    os.close(r)
    try:
        status, _, err = run(cmd, subprocess.PIPE, stdout=w, input=b"a\na\n",
                             preexec=lambda: signal.signal(signal.SIGPIPE, signal.SIG_DFL))
    finally:
        os.close(w)
    if WINDOWS:
        failure("stdout a broken pipe, SIGPIPE at its default", status, err, WRITE_ERROR, eol,
                BROKEN_PIPE)
        return
    check("stdout a broken pipe, SIGPIPE at its default: stderr", err, b"")
    check_status("stdout a broken pipe, SIGPIPE at its default", status, -signal.SIGPIPE)


def refused():
    """A UDP socket connected to a port that nobody holds: the answer that
    the port is closed fails the socket's next call."""
    free = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    free.bind(("127.0.0.1", 0))
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.connect(free.getsockname())
    free.close()
    return s


def stdin_refused(cmd, eol):
    with refused() as s:
        s.send(b"a\n")
        read_failure("stdin a UDP socket whose peer is closed", cmd, eol, s.fileno(), REFUSED)


def stdout_refused(cmd, eol):
    with refused() as s:
        status, _, err = run(cmd, subprocess.PIPE, stdout=s.fileno(), input=b"a\na\n")
    failure("stdout a UDP socket whose peer is closed", status, err, WRITE_ERROR, eol, REFUSED)


def stdin_reset(cmd, eol):
    """A TCP connection whose peer closed it with unread bytes, so that it
    sent a reset: the read fails."""
    with socket.create_server(("127.0.0.1", 0)) as server:
        peer = socket.create_connection(server.getsockname())
        ours, _ = server.accept()
        with ours:
            ours.send(b"x")
            time.sleep(0.1)
            peer.close()  # with the byte unread: a reset, not an end
            time.sleep(0.1)
            read_failure("stdin a TCP socket reset by its peer", cmd, eol, ours.fileno(), RESET)


def stdout_datagram(cmd, eol):
    """A result line longer than a datagram may be."""
    a, b = socket.socketpair(socket.AF_UNIX, socket.SOCK_DGRAM)
    with a, b:
        status, _, err = run(cmd, subprocess.PIPE, stdout=a.fileno(),
                             input=b"a" * 300000 + b"\nx\n")
    failure("stdout a datagram socket", status, err, WRITE_ERROR, eol, TOO_LONG)


def stdout_too_large(cmd, eol):
    """Past the file size limit, with SIGXFSZ ignored, the write fails."""
    def preexec():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (10, 10))
    with tempfile.TemporaryFile() as f:
        status, _, err = run(cmd, subprocess.PIPE, stdout=f, input=b"a\na\n", preexec=preexec)
        f.seek(0)
        check("the file", f.read(), P1[:10])
    failure("stdout past the file size limit", status, err, WRITE_ERROR, eol, TOO_LARGE)


def stdout_too_large_default(cmd, eol):
    """Past the file size limit, with SIGXFSZ at its default action, the
    signal ends the program, with no message."""
    def preexec():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        resource.setrlimit(resource.RLIMIT_FSIZE, (10, 10))
    with tempfile.TemporaryFile() as f:
        status, _, err = run(cmd, subprocess.PIPE, stdout=f, input=b"a\na\n", preexec=preexec)
        f.seek(0)
        check("the file", f.read(), P1[:10])
    check("stdout past the file size limit, SIGXFSZ at its default: stderr", err, b"")
    check_status("stdout past the file size limit, SIGXFSZ at its default", status,
                 -signal.SIGXFSZ)


def memory_exhausted(cmd, eol):
    """A line larger than the address space: natively under a limit, in an
    emulated 32-bit process simply larger than it can hold."""
    limit = None if emulated(cmd) else 512 << 20
    def preexec():
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    with tempfile.TemporaryFile() as f:
        f.truncate(4 << 30)  # sparse: a line of NUL bytes with no end
        status, out, err = run(cmd, f, preexec=preexec)
    check("stdout", out, P1 + eol)
    failure("memory exhausted", status, err, NO_MEMORY, eol)


def options():
    """Each option and the first lines it answers with."""
    r = [(["--help"], help_lines()), (["-h"], help_lines()), (["--version"], version_lines())]
    if WINDOWS:
        r.append((["/?"], help_lines()))
    return r


def answers_options(cmd, eol):
    """Each option answers at once, with standard input a pipe held open:
    a program that waited for a line would never end."""
    for args, lines in options():
        proc = subprocess.Popen(cmd + args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        try:
            status = proc.wait(TIMEOUT)  # what it writes fits in a pipe
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            sys.exit(f"{args}: still running after {TIMEOUT} s, waiting for input")
        out, err = proc.stdout.read(), proc.stderr.read()
        proc.stdin.close()
        check(f"{args}: the first lines", out.split(eol)[:len(lines)], lines)
        check(f"{args}: the last line end", out[-len(eol):], eol)
        check(f"{args}: stderr", err, b"")
        check_status(f"{args}", status, 0)


def options_write_error(cmd, eol):
    for args, _ in options():
        with open("/dev/full", "wb") as full:
            status, _, err = run(cmd, subprocess.PIPE, stdout=full, args=args)
        failure(f"{args} to /dev/full", status, err, WRITE_ERROR, eol, NO_SPACE)


def args_ignored(cmd, eol):
    ignored = ARGS_IGNORED if WINDOWS else ARGS_IGNORED + [["/?"]]
    for args in ignored:
        dialogue(cmd, eol, b"ciao mondo\nmondo\n", b"ciao mondo", b"mondo", True, args)


def ctrl_z(cmd, eol):
    """A byte 0x1A ends a redirected input on Windows, whose text-mode run
    time has it so, and what came before it on its line is the last line;
    elsewhere it is a byte like any other."""
    data = b"ab\x1acd\nx\n"
    if WINDOWS:
        dialogue(cmd, eol, data, b"ab", b"", True)
    else:
        dialogue(cmd, eol, data, b"ab\x1acd", b"x", False)


# Files that a Windows user makes every day, as standard input: Notepad's
# "Unicode" and PowerShell 5's > (UTF-16LE with its BOM), UTF-16BE, UTF-8
# with a BOM, and an "ANSI" file in cp1252. name, bytes, and the text and
# word that the Windows build reads from them; the Linux build reads every
# byte as it is.
U16LE = b"\xff\xfe"
U16BE = b"\xfe\xff"
U8BOM = b"\xef\xbb\xbf"
WINDOWS_FILES = [
    ("utf-16le", U16LE + "città mondo\r\nmondo\r\n".encode("utf-16-le"),
     "città mondo".encode(), b"mondo"),
    ("utf-16be", U16BE + "perché no\r\nché\r\n".encode("utf-16-be"),
     "perché no".encode(), "ché".encode()),
    ("utf-16le-long-line", U16LE + ("ψ" * 100000 + "x\r\nψx\r\n").encode("utf-16-le"),
     ("ψ" * 100000 + "x").encode(), "ψx".encode()),
    ("utf-8-bom", U8BOM + b"ciao mondo\r\nciao\r\n", b"ciao mondo", b"ciao"),
    ("utf-8-bom-only-at-start", U8BOM + b"a" + U8BOM + b"\n" + U8BOM + b"\n", b"a" + U8BOM, U8BOM),
    ("cp1252", b"citt\xe0 mondo\r\n\xe0\r\n", b"citt\xe0 mondo", b"\xe0"),
]


def as_bytes(data):
    """The first two lines as the reader takes bytes as they are."""
    lines = data.split(b"\n") + [b"", b""]
    strip = lambda line: line[:-1] if line.endswith(b"\r") else line
    return strip(lines[0]), strip(lines[1])


def windows_file(data, text, word):
    def run(cmd, eol):
        t, w = (text, word) if WINDOWS else as_bytes(data)
        dialogue(cmd, eol, data, t, w, w in t)
    return run


def emulated(cmd):
    return len(cmd) > 1


def interactive(cmd, eol):
    """Each prompt arrives before its read, and each line is answered while
    standard input is still open, as at a terminal."""
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    got = b""

    def expect(want):
        nonlocal got
        while len(got) < len(want):
            ready, _, _ = select.select([proc.stdout], [], [], TIMEOUT)
            if not ready:
                proc.kill()
                sys.exit(f"waited for {want!r}, got {got!r}")
            chunk = os.read(proc.stdout.fileno(), 4096)
            if not chunk:
                break
            got += chunk
        check("stdout so far", got, want)

    expect(P1 + eol)
    proc.stdin.write(b"ciao mondo\n")
    proc.stdin.flush()
    expect(P1 + eol + P2 + eol)
    proc.stdin.write(b"mondo\n")
    proc.stdin.flush()
    expect(expected_output(b"ciao mondo", b"mondo", True, eol))
    proc.stdin.close()
    err = proc.stderr.read()
    check("stdout at the end", got + proc.stdout.read(), expected_output(b"ciao mondo", b"mondo", True, eol))
    check("stderr", err, b"")
    check_status("interactive", proc.wait(TIMEOUT), 0)


def differs(out, pieces):
    """Reads out as it comes against pieces, (bytes, times) each, then its
    end: None when all agree, else what differs, got and wanted, for check."""
    for piece, times in pieces:
        for _ in range(times):
            got = out.read(len(piece))
            if got != piece:
                return "stdout", got, piece
    rest = out.read()
    return ("stdout after the result line", rest, b"") if rest else None


def past_2g(cmd, eol):
    """A word first found at 2^31 is found: the text is streamed and the
    answer compared as it comes, neither being held here."""
    size = 1 << 31
    chunk = b"a" * (1 << 20)
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)

    def feed():
        try:
            for _ in range(size // len(chunk)):
                proc.stdin.write(chunk)
            proc.stdin.write(b"b\nb\n")
            proc.stdin.close()
        except BrokenPipeError:
            pass

    writer = threading.Thread(target=feed)
    writer.start()
    pieces = [(P1 + eol + P2 + eol + b"b" + FOUND, 1), (chunk, size // len(chunk)), (b"b" + eol, 1)]
    wrong = differs(proc.stdout, pieces)
    if wrong:
        proc.kill()
    writer.join()
    if wrong:
        check(*wrong)
    check("stderr", proc.stderr.read(), b"")
    check_status("past 2 GiB", proc.wait(TIMEOUT), 0)


def line_800m(cmd, eol):
    """A line of 800 MiB from a file is answered: more than the 2 GiB of a
    32-bit process hold once the text is both read and written, within the
    4 GiB of one that is large-address-aware on a 64-bit host. The answer is
    compared as it comes, so that it takes no disk."""
    size = 800 << 20
    block = bytes(1 << 20)
    with tempfile.TemporaryFile() as f:
        f.truncate(size)  # sparse: a text of NUL bytes
        f.seek(size)
        f.write(b"\nb\n")
        f.seek(0)
        proc = subprocess.Popen(cmd, stdin=f, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        pieces = [(P1 + eol + P2 + eol + b"b" + NOT_FOUND, 1), (block, size // len(block)), (eol, 1)]
        wrong = differs(proc.stdout, pieces)
        if wrong:
            proc.kill()
            check("stderr", proc.stderr.read(), b"")
            check(*wrong)
        check("stderr", proc.stderr.read(), b"")
        check_status("800 MiB line", proc.wait(TIMEOUT), 0)


# name: (function, labels, hosts). Labels: limit, the address space is
# limited; large, gigabytes and seconds; address-space, more than 2 GiB of it.
# Under wine, wine waits on a non-blocking pipe, and a socket is no file to
# the Windows run time. Wine reports a file's size limit, a reset TCP
# connection and a UDP socket's closed peer with Windows errors that name
# other causes (none, a pipe not connected, a device that fails), so the
# Windows build cannot tell them there.
NATIVE_ONLY = {"stdout-too-large", "stdout-too-large-default", "stdin-non-blocking",
               "stdin-refused", "stdout-refused", "stdin-reset", "stdout-datagram"}
SPECIAL = {
    "args-ignored": (args_ignored, []),
    "options": (answers_options, []),
    "options-write-error": (options_write_error, []),
    "interactive": (interactive, []),
    "ctrl-z-byte": (ctrl_z, []),
    "stdin-directory": (stdin_directory, []),
    "stdin-closed": (stdin_closed, []),
    "stdin-write-only": (stdin_write_only, []),
    "stdin-non-blocking": (stdin_non_blocking, []),
    "stdout-full": (stdout_full, []),
    "prompt-unwritable": (prompt_unwritable, []),
    "stdout-closed": (stdout_closed, []),
    "stdout-broken-pipe": (stdout_broken_pipe, []),
    "stdout-broken-pipe-default": (stdout_broken_pipe_default, []),
    "stdout-too-large": (stdout_too_large, []),
    "stdout-too-large-default": (stdout_too_large_default, []),
    "stdin-refused": (stdin_refused, []),
    "stdout-refused": (stdout_refused, []),
    "stdin-reset": (stdin_reset, []),
    "stdout-datagram": (stdout_datagram, []),
    "memory-exhausted": (memory_exhausted, ["limit"]),
    "found-past-2g": (past_2g, ["large"]),
    "line-800m-from-file": (line_800m, ["address-space"]),
}


def cases():
    table = {name: ((lambda d, t, w, f: lambda cmd, eol: dialogue(cmd, eol, d, t, w, f))(*rest), [])
             for name, *rest in DIALOGUES}
    table.update({"file-" + name: (windows_file(*rest), []) for name, *rest in WINDOWS_FILES})
    table.update(SPECIAL)
    return table


def main(argv):
    table = cases()
    global WINDOWS, VERSION
    eol = b"\n"
    listing = argv[:1] == ["--list"]
    if listing:
        argv = argv[1:]
    while argv and argv[0] in ("--windows", "--project-version"):
        if argv[0] == "--windows":
            WINDOWS = True
            eol = b"\r\n"
            argv = argv[1:]
        else:
            VERSION = argv[1]
            argv = argv[2:]
    if listing:
        for name, (_, labels) in table.items():
            if not (WINDOWS and name in NATIVE_ONLY):
                print(name, ",".join(labels) or "-")
        return
    if len(argv) < 3 or argv[1] != "--" or argv[0] not in table:
        sys.exit(__doc__)
    table[argv[0]][0](argv[2:], eol)


if __name__ == "__main__":
    main(sys.argv[1:])
