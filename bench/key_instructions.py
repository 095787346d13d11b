#!/usr/bin/env python3
"""Instructions per key typed at the end of the line, counted by callgrind: zu against bash's readline.

usage: key_instructions.py [ZU_BINARY] [--keys N]      (default build-bench/zu, 100 keys)

Each program runs under callgrind on an 80x25 pty twice: once typing no key and once typing N
letters, each after the echo of the one before, and is then ended with SIGHUP. The difference of
the two counts divided by N is one key, with start-up and the end cancelled out: zu's dictionary
is created before either run, so both load it and both save it on SIGHUP, and callgrind's output
is kept out of zu's drive C:, whose folder the save searches. Unlike times on a shared machine,
the counts repeat from run to run."""
import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

TARGET_RATIO = 0.5
LETTERS = b'abcdefghij'


class Pty:
    def __init__(self, command, callgrind_out):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.environ.update(TERM='xterm-256color', PS1='# ', HISTFILE='/dev/null')
            os.execvp('valgrind', ['valgrind', '-q', '--tool=callgrind',
                                   '--callgrind-out-file=' + callgrind_out] + command)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
        self.seen = b''

    def read_for(self, seconds, until=None):
        """Reads what the program writes; returns early once `until` has been seen."""
        end = time.time() + seconds
        while time.time() < end:
            if not select.select([self.fd], [], [], 0.05)[0]:
                continue
            try:
                self.seen = (self.seen + os.read(self.fd, 65536))[-4096:]
            except OSError:
                return
            if until is not None and until in self.seen:
                return

    def type_key(self, key):
        self.seen = b''
        os.write(self.fd, key)
        self.read_for(2, key)

    def hang_up(self):
        os.kill(self.pid, signal.SIGHUP)
        self.read_for(5)
        try:
            os.waitpid(self.pid, 0)
        except ChildProcessError:
            pass


def instructions(command, ready, keys, callgrind_out):
    program = Pty(command, callgrind_out)
    program.read_for(30, ready)
    program.read_for(0.5)
    for i in range(keys):
        program.type_key(LETTERS[i % len(LETTERS):i % len(LETTERS) + 1])
    program.read_for(0.5)
    program.hang_up()
    with open(callgrind_out) as out:
        found = re.search(r'^(?:summary|totals): (\d+)', out.read(), re.M)
    if not found:
        sys.exit('key_instructions.py: callgrind counted nothing for ' + command[0])
    return int(found.group(1))


def per_key(command, ready, keys, work, name):
    none = instructions(command, ready, 0, os.path.join(work, name + '.none'))
    typed = instructions(command, ready, keys, os.path.join(work, name + '.typed'))
    return (typed - none) / keys


def main(args):
    keys = 100
    if '--keys' in args:
        at = args.index('--keys')
        keys = int(args[at + 1])
        del args[at:at + 2]
    zu = os.path.abspath(args[0] if args else 'build-bench/zu')
    if not os.access(zu, os.X_OK):
        sys.exit('key_instructions.py: no zu binary at ' + zu)
    work = tempfile.mkdtemp()
    root = tempfile.mkdtemp()
    subprocess.run([zu, '--root', root, '--keys', ''], stdout=subprocess.DEVNULL, check=True)
    zu_per_key = per_key([zu, '--root', root], b'C:\\>', keys, work, 'zu')
    readline_per_key = per_key(['bash', '--norc', '--noprofile', '-i'], b'# ', keys, work, 'readline')
    ratio = zu_per_key / readline_per_key
    print(f'Instructions per key typed at the end of the line (callgrind on a pty; {keys} keys, less none)')
    print(f'  zu                        {zu_per_key:8.0f}')
    print(f'  bash --norc -i (readline) {readline_per_key:8.0f}')
    verdict = 'met' if ratio < TARGET_RATIO else 'NOT met'
    print(f'  ratio zu/readline {ratio:.2f}; target: under {TARGET_RATIO}: {verdict}')


if __name__ == '__main__':
    main(sys.argv[1:])
