#!/usr/bin/env python3
# terminal.py <command> [arguments...]: runs a command on a terminal of its
# own, as a person's shell would (the command leads the terminal's session
# and its foreground process group), and copies what it writes there to
# standard output. SIGUSR1 types Ctrl+C on the terminal (the terminal sends
# SIGINT to the foreground group); SIGUSR2 closes the terminal, as a closed
# terminal window does (the command gets SIGHUP, and its later writes fail).
# Exits with the command's status (128 + the signal that ended it).
import os
import pty
import select
import signal
import sys

requests = []


def remember(signum, _frame):
    requests.append(signum)


signal.signal(signal.SIGUSR1, remember)
signal.signal(signal.SIGUSR2, remember)
pid, master = pty.fork()
if pid == 0:
    # As a shell in a new terminal starts a command: no signal ignored or
    # caught. A command started in the background of a script ignores
    # SIGINT, one started under nohup (or by a service) SIGHUP, and Python
    # ignores SIGPIPE; a shell cannot trap a signal it was started ignoring.
    for number in signal.valid_signals():
        try:
            signal.signal(number, signal.SIG_DFL)
        except (OSError, ValueError):
            pass  # (SIGKILL, SIGSTOP and the C library's own)
    os.execvp(sys.argv[1], sys.argv[1:])

while master is not None:
    while requests:
        if requests.pop(0) == signal.SIGUSR1:
            os.write(master, b"\x03")
        else:
            os.close(master)
            master = None
            break
    if master is None:
        break
    try:
        if not select.select([master], [], [], 0.2)[0]:
            continue
        data = os.read(master, 4096)
    except OSError:
        break
    if not data:
        break
    sys.stdout.buffer.write(data)
    sys.stdout.flush()

while True:
    try:
        _, status = os.waitpid(pid, 0)
        break
    except InterruptedError:
        continue
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
