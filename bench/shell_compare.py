#!/usr/bin/env python3
"""zu's shell mode beside its peers, in one run: keys, start-up and memory.

usage: shell_compare.py [ZU_BINARY] [--rounds N] [--keys N] [--count-keys N] [--starts N]
                        [--cpus N] [--raw-echo PATH] [--skip-callgrind]

Every program runs on a pty (TERM=xterm-256color) in a fresh HOME whose .bashrc sets PS1='# ':

  zu        zu --shell bash
  readline  bash -i (its own line editor)
  rlwrap    rlwrap bash --noediting (when rlwrap is installed)
  echo      the bare echo (bench/raw_echo.cpp): poll, read, write; the terminal's own cost

Keys: after the prompt, letters are typed at the end of the line one at a time, each once the echo
of the one before has come back. The programs take turns in each round, so that the machine's load
falls on all of them alike; the figures are medians over the rounds. Latency is from the write to
the echo; CPU per key is the scheduler's time of every process of the program's session (zu and its
shell, rlwrap and its bash) while the keys were typed.

Instructions per key: zu, bash's readline and rlwrap each run under callgrind twice, typing no key
and then N keys, and are ended with SIGHUP; the difference over N is one key (start-up and the end
cancel out). Only the program in front is counted: the shell behind zu or rlwrap does nothing until
Enter. Unlike the times, the counts repeat from run to run.

Start-up: from the fork to the first prompt on the pty, zu --shell bash against bash -i with the
same rc, alternately, each in a home of its own kept from a warm-up run (zu then loads its files). Memory: zu's peak resident set (VmHWM) at 200x60 after a few commands with
screenfuls of output, beside its bash's."""
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

KEY_INSTRUCTION_TARGET = 0.5   # of readline's
STARTUP_TARGET = 1.3           # of the shell alone
MEMORY_TARGET_KIB = 16 * 1024  # at 200x60
LETTERS = b'abcdefghijklmnopqrstuvwxyz'
PROMPT = b'# '


class Session:
    """A program on a pty of its own, in its own session."""

    def __init__(self, argv, env, cols=80, rows=25, prefix=()):
        self.started = time.perf_counter()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ.clear()
            os.environ.update(env)
            try:
                os.execvp((list(prefix) + argv)[0], list(prefix) + argv)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack('HHHH', rows, cols, 0, 0))
        self.seen = b''

    def read_until(self, text, seconds):
        """Reads output until text is in what was read since the last call; whether it came."""
        end = time.monotonic() + seconds
        got = b''
        while True:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                return False
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                return False
            got += chunk
            self.seen = (self.seen + chunk)[-8192:]
            if text is not None and text in got:
                return True

    def drain(self, seconds):
        self.read_until(None, seconds)

    def type_letter(self, i):
        letter = LETTERS[i % len(LETTERS):i % len(LETTERS) + 1]
        before = time.perf_counter_ns()
        os.write(self.fd, letter)
        if not self.read_until(letter, 5):
            raise RuntimeError(f'key {i} was never echoed; last output {self.seen[-200:]!r}')
        return (time.perf_counter_ns() - before) / 1000

    def session_cpu_ns(self):
        """The time on a CPU of every thread of every process in the program's session."""
        total = 0
        for entry in os.listdir('/proc'):
            if not entry.isdigit():
                continue
            try:
                with open(f'/proc/{entry}/stat') as f:
                    fields = f.read().rsplit(')', 1)[1].split()
                if int(fields[3]) != self.pid:  # the session's id is its leader's pid
                    continue
                for task in os.listdir(f'/proc/{entry}/task'):
                    with open(f'/proc/{entry}/task/{task}/schedstat') as f:
                        total += int(f.read().split()[0])
            except (OSError, IndexError, ValueError):
                continue
        return total

    def peak_kib(self, pid=None):
        with open(f'/proc/{pid or self.pid}/status') as f:
            found = re.search(r'^VmHWM:\s+(\d+) kB', f.read(), re.M)
        return int(found.group(1)) if found else 0

    def end(self):
        for sig in (signal.SIGHUP, signal.SIGKILL):
            try:
                os.kill(self.pid, sig)
            except ProcessLookupError:
                break
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                self.drain(0.01)
                if os.waitpid(self.pid, os.WNOHANG)[0]:
                    os.close(self.fd)
                    return
        try:
            os.waitpid(self.pid, 0)
        except ChildProcessError:
            pass
        os.close(self.fd)


def environment(home):
    return {'HOME': home, 'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'TERM': 'xterm-256color',
            'LANG': 'C.UTF-8', 'LC_ALL': 'C.UTF-8', 'HISTFILE': '/dev/null', 'TMPDIR': home,
            'XDG_DATA_HOME': os.path.join(home, 'data')}


def fresh_home(work, name):
    home = tempfile.mkdtemp(prefix=name + '-', dir=work)
    with open(os.path.join(home, '.bashrc'), 'w') as rc:
        rc.write("PS1='# '\n")
    return home


def programs(zu, raw_echo):
    found = {'zu': ([zu, '--shell', 'bash'], PROMPT), 'readline': (['bash', '-i'], PROMPT)}
    if shutil.which('rlwrap'):
        found['rlwrap'] = (['rlwrap', 'bash', '--noediting'], PROMPT)
    if raw_echo:
        found['echo'] = ([raw_echo], b'echo> ')
    return found


def time_keys(argv, ready, keys, work, name):
    session = Session(argv, environment(fresh_home(work, name)))
    try:
        if not session.read_until(ready, 20):
            raise RuntimeError(f'{name} never showed its prompt: {session.seen[-200:]!r}')
        session.drain(0.2)
        cpu_before = session.session_cpu_ns()
        latencies = [session.type_letter(i) for i in range(keys)]
        cpu_after = session.session_cpu_ns()
    finally:
        session.end()
    return statistics.median(latencies), (cpu_after - cpu_before) / 1000 / keys


def instructions(argv, ready, keys, work, name):
    out = os.path.join(work, f'{name}.{keys}.callgrind')
    session = Session(argv, environment(fresh_home(work, name)),
                      prefix=['valgrind', '-q', '--tool=callgrind', '--callgrind-out-file=' + out])
    try:
        if not session.read_until(ready, 60):
            raise RuntimeError(f'{name} never showed its prompt under callgrind: {session.seen[-200:]!r}')
        session.drain(0.5)
        for i in range(keys):
            session.type_letter(i)
        session.drain(0.5)
    finally:
        session.end()
    with open(out) as f:
        found = re.search(r'^(?:summary|totals): (\d+)', f.read(), re.M)
    if not found:
        raise RuntimeError(f'callgrind counted nothing for {name}')
    return int(found.group(1))


def start_up(argv, home, name):
    session = Session(argv, environment(home))
    try:
        if not session.read_until(PROMPT, 20):
            raise RuntimeError(f'{name} never showed its prompt: {session.seen[-200:]!r}')
        return (time.perf_counter() - session.started) * 1000
    finally:
        session.end()


def memory(zu, work):
    """zu's peak resident set at 200x60 after screenfuls of output, and its bash's."""
    session = Session([zu, '--shell', 'bash'], environment(fresh_home(work, 'memory')), cols=200, rows=60)
    try:
        if not session.read_until(PROMPT, 20):
            raise RuntimeError('zu never showed its prompt')
        for line in (b'seq 1 20000\r', b'ls -lR /usr/share | head -n 5000\r', b'echo done\r'):
            os.write(session.fd, line)
            session.read_until(b'\n' + PROMPT, 30)
        session.drain(0.3)
        shells = [p for p in os.listdir('/proc') if p.isdigit() and parent_of(p) == session.pid]
        return session.peak_kib(), session.peak_kib(int(shells[0])) if shells else 0
    finally:
        session.end()


def parent_of(pid):
    try:
        with open(f'/proc/{pid}/stat') as f:
            return int(f.read().rsplit(')', 1)[1].split()[1])
    except (OSError, IndexError, ValueError):
        return -1


def option(args, name, default, kind=int):
    if name not in args:
        return default
    at = args.index(name)
    value = kind(args[at + 1])
    del args[at:at + 2]
    return value


def ratio_text(value, peer):
    return f'{value / peer:.2f}' if peer else '-'


def report_keys(progs, rounds, keys, work):
    got = {name: {'latency': [], 'cpu': []} for name in progs}
    for _ in range(rounds):
        for name, (argv, ready) in progs.items():
            latency, cpu = time_keys(argv, ready, keys, work, name)
            got[name]['latency'].append(latency)
            got[name]['cpu'].append(cpu)
    med = {name: {k: statistics.median(v) for k, v in figures.items()} for name, figures in got.items()}
    base = med['readline']
    print(f'Keystroke to echo at the end of the line ({rounds} alternating rounds of {keys} keys; medians)')
    print(f'  {"program":10s} {"latency us":>11s} {"of readline":>12s} {"CPU us/key":>11s} {"of readline":>12s}')
    for name in progs:
        print(f'  {name:10s} {med[name]["latency"]:11.0f} {ratio_text(med[name]["latency"], base["latency"]):>12s} '
              f'{med[name]["cpu"]:11.1f} {ratio_text(med[name]["cpu"], base["cpu"]):>12s}')
    verdict = 'met' if med['zu']['latency'] <= base['latency'] else 'NOT met'
    print(f'  latency zu/readline {med["zu"]["latency"] / base["latency"]:.2f}; target: at most 1: {verdict}')
    if 'echo' in med:
        above = med['zu']['cpu'] - med['echo']['cpu']
        readline_above = base['cpu'] - med['echo']['cpu']
        print(f'  CPU above the bare echo: zu {above:.1f} us, readline {readline_above:.1f} us')


def report_instructions(progs, keys, work):
    per_key = {}
    for name in ('zu', 'readline', 'rlwrap'):
        if name not in progs:
            continue
        argv, ready = progs[name]
        none = instructions(argv, ready, 0, work, name)
        typed = instructions(argv, ready, keys, work, name)
        per_key[name] = (typed - none) / keys
    print(f'Instructions per key at the end of the line (callgrind; {keys} keys less none)')
    for name, count in per_key.items():
        print(f'  {name:10s} {count:9.0f}   of readline {ratio_text(count, per_key["readline"])}')
    ratio = per_key['zu'] / per_key['readline']
    verdict = 'met' if ratio <= KEY_INSTRUCTION_TARGET else 'NOT met'
    print(f'  ratio zu/readline {ratio:.2f}; target: at most {KEY_INSTRUCTION_TARGET}: {verdict}')


def report_start_up(zu, starts, work):
    runs = {'zu': [], 'bash': []}
    argvs = {'zu': [zu, '--shell', 'bash'], 'bash': ['bash', '-i']}
    # One home each, kept: the warm-up run leaves zu's files in it (its
    # dictionary and history), so the timed runs load them as a user's do.
    homes = {name: fresh_home(work, name) for name in argvs}
    for name, argv in argvs.items():
        start_up(argv, homes[name], name)
    for _ in range(starts):
        for name, argv in argvs.items():
            runs[name].append(start_up(argv, homes[name], name))
    med = {name: statistics.median(times) for name, times in runs.items()}
    print(f'Start-up to the first prompt ({starts} alternating runs; median, min-max)')
    for name, label in (('zu', 'zu --shell bash'), ('bash', 'bash -i, same rc')):
        print(f'  {label:18s} {med[name]:6.2f} ms  ({min(runs[name]):.2f}-{max(runs[name]):.2f})')
    ratio = med['zu'] / med['bash']
    verdict = 'met' if ratio <= STARTUP_TARGET else 'NOT met'
    print(f'  ratio zu/bash {ratio:.2f}; target: at most {STARTUP_TARGET}: {verdict}')


def report_memory(zu, work):
    zu_kib, bash_kib = memory(zu, work)
    verdict = 'met' if zu_kib <= MEMORY_TARGET_KIB else 'NOT met'
    print('Peak resident memory at 200x60 (VmHWM, after seq 1 20000 and 5,000 lines of ls -lR)')
    print(f'  zu {zu_kib / 1024:.2f} MiB, its bash {bash_kib / 1024:.2f} MiB; target: zu at most 16 MiB: {verdict}')


def main(args):
    rounds = option(args, '--rounds', 5)
    keys = option(args, '--keys', 100)
    count_keys = option(args, '--count-keys', 100)
    starts = option(args, '--starts', 20)
    cpus = option(args, '--cpus', 2)
    raw_echo = option(args, '--raw-echo', '', str)
    skip_callgrind = '--skip-callgrind' in args
    if skip_callgrind:
        args.remove('--skip-callgrind')
    zu = os.path.abspath(args[0] if args else 'build-bench/zu')
    if not os.access(zu, os.X_OK):
        sys.exit('shell_compare.py: no zu binary at ' + zu)
    if not raw_echo:
        beside = os.path.join(os.path.dirname(zu), 'bench', 'raw_echo')
        raw_echo = beside if os.access(beside, os.X_OK) else ''
    available = sorted(os.sched_getaffinity(0))
    if cpus > 0 and len(available) > cpus:
        os.sched_setaffinity(0, available[-cpus:])  # the programs and this driver, as a quiet group
    work = tempfile.mkdtemp(prefix='zu-shell-bench-')
    try:
        progs = programs(zu, raw_echo)
        if 'rlwrap' not in progs:
            print('(rlwrap is not installed: its column is left out)')
        report_keys(progs, rounds, keys, work)
        if not skip_callgrind:
            report_instructions(progs, count_keys, work)
        report_start_up(zu, starts, work)
        report_memory(zu, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main(sys.argv[1:])
