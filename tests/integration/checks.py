"""Runs qvxcheck-cli and reads what it printed: the TSV verdict on stdout and the
--verbose trace on stderr."""

import dataclasses
import os
import re
import subprocess

from agents import REPO

CLI = os.environ.get("QVXCHECK_CLI", str(REPO / "build" / "native" / "qvxcheck-cli"))

CHECK_OK = 0
CHECK_NO_ANSWER = -1
CHECK_MIBS_MISSING = -2
CHECK_NO_PRINTER_NAME = -4
CHECK_NO_SERIAL_NUMBER = -5
CHECK_NO_MAC_ADDRESS = -6
CHECK_NO_ENTERPRISE_MIB = -7

# The questions in the order asked; the seventh only when the first interface has no address.
QUESTIONS = [
    ("GetNext", "1.3.6.1.4.1"),
    ("GetNext", "1.3.6.1.2.1.25"),
    ("GetNext", "1.3.6.1.2.1.43"),
    ("Get", "1.3.6.1.2.1.43.5.1.1.16.1"),
    ("Get", "1.3.6.1.2.1.43.5.1.1.17.1"),
    ("Get", "1.3.6.1.2.1.2.2.1.6.1"),
    ("Get", "1.3.6.1.2.1.2.2.1.6.2"),
]

MAC_ORDER = (3, 0, 5, 1, 4, 2)
MAC_MASKS = (0x5A, 0xC3, 0x96, 0x3C, 0xA5, 0x69)


def scrambled(mac_hex):
    """The twelve digits that the line shows for a MAC given as twelve hex digits:
    place i holds stored octet MAC_ORDER[i] XOR MAC_MASKS[i]."""
    mac = bytes.fromhex(mac_hex)
    return "".join(f"{mac[index] ^ mask:02X}" for index, mask in zip(MAC_ORDER, MAC_MASKS))


def expected_line(enterprise, name, serial, mac_hex):
    return f"{enterprise}:{name}:{serial}:{scrambled(mac_hex)}"


@dataclasses.dataclass
class Question:
    kind: str
    oid: str
    request_id: int
    details: list  # the indented lines that follow the question's line


@dataclasses.dataclass
class CheckRun:
    address: str
    exit_status: int
    stdout: str
    stderr: str
    code: int = None
    line: str = None
    questions: list = dataclasses.field(default_factory=list)

    def asked(self):
        return [(q.kind, q.oid) for q in self.questions]

    def trace_of(self, number):
        return "\n".join(self.questions[number - 1].details)


QUESTION_LINE = re.compile(r"^(\S+) question (\d+): (GetNext|Get) ([0-9.]+) \(request-id (\d+)\)$")
# With several communities, each is traced before its question 1; the questions count anew.
COMMUNITY_LINE = re.compile(r"^(\S+) community (\d+) of (\d+)$")


def parse(run):
    for line in run.stdout.splitlines():
        address, code, identification = line.split("\t")[:3]
        if address == run.address:
            run.code, run.line = int(code), identification
    for line in run.stderr.splitlines():
        community = COMMUNITY_LINE.match(line)
        if community and community.group(1) == run.address:
            run.questions = []
            continue
        match = QUESTION_LINE.match(line)
        if match and match.group(1) == run.address:
            assert int(match.group(2)) == len(run.questions) + 1, line
            run.questions.append(Question(match.group(3), match.group(4), int(match.group(5)), []))
        elif line.startswith("  ") and run.questions:
            run.questions[-1].details.append(line.strip())
    return run


def start(address, arguments=(), environment=None):
    env = dict(os.environ)
    env.pop("QVXCHECK_COMMUNITY", None)
    env.update(environment or {})
    command = [str(CLI), "--format=tsv", "--verbose", *arguments, address]
    return address, subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, encoding="utf-8",
                                     errors="replace")


def finish(started):
    address, process = started
    stdout, stderr = process.communicate(timeout=120)
    return parse(CheckRun(address, process.returncode, stdout, stderr))


def run_checks(calls):
    """Runs one check per (address, arguments, environment) at the same time, so
    that agents which stay silent cost their fifteen seconds only once."""
    started = [start(*call) for call in calls]
    return [finish(one) for one in started]


def run_check(address, arguments=(), environment=None):
    return run_checks([(address, arguments, environment)])[0]


def start_wine(test):
    """A wineserver and Wine's services of the test's own, started here with
    nothing to inherit: a server that a program starts writes its own
    diagnostics (a dump of pending I/O when an interrupted program ends) into
    the program's stderr, and services it starts hold its pipes open. Ended when
    the test ends."""
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-p"], **quiet)
    test.addCleanup(subprocess.run, ["wineserver", "-k"], **quiet)
    subprocess.run(["wineboot", "-i"], timeout=300, **quiet)


def run_plain(arguments, environment=None):
    """The program without the suite's default options, for usage errors."""
    env = dict(os.environ)
    env.pop("QVXCHECK_COMMUNITY", None)
    env.update(environment or {})
    return subprocess.run([str(CLI), *arguments], env=env, capture_output=True, text=True,
                          timeout=120)


def windows_program(test):
    """The Windows console program named by QVXCHECK_WINDOWS_CLI, with a
    wineserver of the test's own (start_wine); skips the test without one."""
    program = os.environ.get("QVXCHECK_WINDOWS_CLI")
    if not program:
        test.skipTest("QVXCHECK_WINDOWS_CLI names no Windows build")
    start_wine(test)
    return program


def string_table(name):
    """A text of check/texts.h (the dialog's string table), as the program
    writes it in UTF-8: its C escapes are octets of code page 1252."""
    source = (REPO / "check" / "texts.h").read_text(encoding="ascii")
    literal = re.search(rf'^#define {name} "((?:[^"\\]|\\.)*)"$', source, re.M).group(1)
    octets = re.sub(rb"\\([0-7]{1,3})", lambda m: bytes([int(m.group(1), 8)]), literal.encode("ascii"))
    return octets.replace(b'\\"', b'"').replace(b"\\\\", b"\\").decode("cp1252")
