"""The probes for an agent that leaves SNMPv1 "public" unanswered: the SNMPv2c
GetNext on enterprises and the SNMPv3 discovery, built and read by the
program's own code (tests/support/probe_wire.cpp), sent to an agent of each
kind that drops SNMPv1 "public", beside what Net-SNMP's own tools get there;
then the check itself against each, with what it finds and sends, and with
several communities."""

import concurrent.futures
import os
import pathlib
import re
import select
import socket
import subprocess
import tempfile
import time
import unittest

import agents
import checks
import snmp_wire
from checks import CHECK_MIBS_MISSING, CHECK_NO_ANSWER, CHECK_OK, QUESTIONS
from test_netsnmp import Capture

PROBE_WIRE = pathlib.Path(checks.CLI).parent / "tests" / "probe-wire"

V2C_ONLY = "127.0.48.1"
V3_ONLY = "127.0.48.2"
OTHER_COMMUNITY = "127.0.48.3"  # snmpd
SNMPSIM_OTHER_COMMUNITY = "127.0.48.4"
SNMPSIM_PUBLIC = "127.0.48.5"
SILENT = "127.0.48.6"
SECRET = "Dr8ck-intern"
SNMPSIM_COMMUNITY = "buero-2"
SNMPSIM_ENGINE_ID = "80001f880471767873696d"  # text engine id "qvxsim"
SAMPLE_PRINTER = agents.REPO / "tests" / "data" / "sample-printer.snmprec"

# The readers' results (snmp/probes.h).
PROBE_ANSWER = 1
PROBE_OTHER_VERSION = -2

V2C_REQUEST_ID = 0x1234
MSG_ID = 0x12345678
V3_REQUEST_ID = 7
SILENCE_SECONDS = 1.0

# Whether each agent answers SNMPv1 "public", the SNMPv2c probe with "public",
# and the SNMPv3 discovery.
ANSWERS = {
    V2C_ONLY: (False, True, False),
    V3_ONLY: (False, False, True),
    OTHER_COMMUNITY: (False, False, True),
    SNMPSIM_OTHER_COMMUNITY: (False, False, True),
}


def probe_wire(*arguments):
    result = subprocess.run([str(PROBE_WIRE), *map(str, arguments)], capture_output=True,
                            text=True, check=True)
    return result.stdout.split()


def v2c_probe(community):
    return bytes.fromhex("".join(probe_wire("v2c", community, V2C_REQUEST_ID)))


def v3_probe():
    return bytes.fromhex("".join(probe_wire("v3", MSG_ID, V3_REQUEST_ID)))


def exchange_all(sends):
    """Sends each (address, datagram) at once, each from a connected socket of its
    own, so that a refusal would show; returns for each the datagram that came
    back first and after how many milliseconds, or None after SILENCE_SECONDS."""
    sockets = []
    started = time.monotonic()
    for address, datagram in sends:
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.connect((address, 161))
        s.send(datagram)
        sockets.append(s)
    answers = [None] * len(sockets)
    waiting = set(range(len(sockets)))
    try:
        while waiting:
            left = started + SILENCE_SECONDS - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([sockets[i] for i in waiting], [], [], left)
            for s in ready:
                index = sockets.index(s)
                answers[index] = (s.recv(65535), (time.monotonic() - started) * 1000)
                waiting.discard(index)
    finally:
        for s in sockets:
            s.close()
    return answers


def net_snmp(address, options, oid):
    """snmpget with one attempt of a second: (exit status, the value or the last
    line of the error)."""
    with tempfile.TemporaryDirectory(prefix="qvx-net-snmp-") as state:
        result = subprocess.run(
            ["snmpget", "-t", "1", "-r", "0", "-Ovq", *options, address, oid],
            env=dict(os.environ, MIBS="", SNMP_PERSISTENT_DIR=state),
            capture_output=True, text=True)
    if result.returncode == 0:
        return 0, result.stdout.strip()
    return result.returncode, result.stderr.strip().splitlines()[-1]


def engine_id_by(address, *options):
    """snmpEngineID.0 as Net-SNMP reads it, in hex digits."""
    status, value = net_snmp(address, ("-Ox", *options), "1.3.6.1.6.3.10.2.1.1.0")
    assert status == 0, value
    return "".join(re.findall(r"[0-9A-F]{2}", value))


def engine_ids():
    """Each SNMPv3 agent's engine id, as Net-SNMP reads it or as snmpsimd was told."""
    return {
        V3_ONLY: engine_id_by(V3_ONLY, *V3_CREDENTIALS),
        OTHER_COMMUNITY: engine_id_by(OTHER_COMMUNITY, "-v1", "-c", SECRET),
        SNMPSIM_OTHER_COMMUNITY: SNMPSIM_ENGINE_ID.upper(),
    }


V3_CREDENTIALS = ("-v3", "-l", "authPriv", "-u", agents.V3_USER, "-a", "SHA", "-A",
                  agents.V3_PASSPHRASE, "-x", "AES", "-X", agents.V3_PASSPHRASE)


running = []


def setUpModule():
    if not PROBE_WIRE.is_file():
        raise unittest.SkipTest(f"{PROBE_WIRE} is missing: build the native preset")
    try:
        running.append(agents.snmpd_v2c_only(V2C_ONLY))
        running.append(agents.snmpd_v3_only(V3_ONLY))
        running.append(agents.Snmpd(OTHER_COMMUNITY, [], communities=(SECRET,)))
        sample = SAMPLE_PRINTER.read_text(encoding="utf-8")
        running.extend(agents.start_snmpsims([
            (SNMPSIM_OTHER_COMMUNITY, sample, SNMPSIM_COMMUNITY, SNMPSIM_ENGINE_ID),
            (SNMPSIM_PUBLIC, sample)]))
        running.append(agents.Silent([SILENT]))
    except Exception:
        agents.stop_all(running)
        raise


def tearDownModule():
    agents.stop_all(running)


class Probes(unittest.TestCase):
    def test_probes_are_the_messages_of_their_layout(self):
        for community in ("public", SECRET):
            with self.subTest(community=community):
                self.assertEqual(v2c_probe(community).hex(" "), snmp_wire.message(
                    0xA1, V2C_REQUEST_ID, [("1.3.6.1.4.1", b"\x05\x00")], community,
                    version=1).hex(" "))
        self.assertEqual(v3_probe().hex(" "), snmp_wire.discovery(MSG_ID, V3_REQUEST_ID).hex(" "))

    def test_each_agent_answers_only_the_probes_it_serves(self):
        v1_public = snmp_wire.request(0xA1, "1.3.6.1.4.1", V2C_REQUEST_ID)
        sends = []
        for address in ANSWERS:
            sends += [(address, v1_public), (address, v2c_probe("public")), (address, v3_probe())]
        answers = exchange_all(sends)
        engine_ids = self.engine_ids()
        for index, (address, datagram) in enumerate(sends):
            kind = ("SNMPv1", "SNMPv2c", "SNMPv3")[index % 3]
            with self.subTest(agent=address, kind=kind):
                self.assertEqual(answers[index] is not None, ANSWERS[address][index % 3], answers[index])
                if answers[index] is None:
                    continue
                answer = answers[index][0].hex()
                if kind == "SNMPv2c":
                    self.assertEqual(probe_wire("read-v2c", V2C_REQUEST_ID, answer), [str(PROBE_ANSWER)])
                    self.assertEqual(probe_wire("read-v3", MSG_ID, answer), [str(PROBE_OTHER_VERSION)])
                if kind == "SNMPv3":
                    reading = probe_wire("read-v3", MSG_ID, answer)
                    self.assertEqual(reading[0], str(PROBE_ANSWER))
                    self.assertEqual("".join(reading[1:]), engine_ids[address])
                    self.assertEqual(probe_wire("read-v2c", V2C_REQUEST_ID, answer),
                                     [str(PROBE_OTHER_VERSION)])

    @staticmethod
    def engine_ids():
        return engine_ids()

    def test_the_probe_with_an_agents_own_community_is_answered(self):
        sends = [(OTHER_COMMUNITY, v2c_probe(SECRET)),
                 (SNMPSIM_OTHER_COMMUNITY, v2c_probe(SNMPSIM_COMMUNITY))]
        for (address, _), answer in zip(sends, exchange_all(sends)):
            with self.subTest(agent=address):
                self.assertIsNotNone(answer)
                self.assertEqual(probe_wire("read-v2c", V2C_REQUEST_ID, answer[0].hex()),
                                 [str(PROBE_ANSWER)])

    def test_net_snmp_sees_the_same(self):
        timeout = "Timeout"
        unknown_user = "Unknown user name"
        sys_name = "1.3.6.1.2.1.1.5.0"
        cases = [
            (V2C_ONLY, ("-v1", "-c", "public"), timeout),
            (V2C_ONLY, ("-v2c", "-c", "public"), None),
            (V2C_ONLY, ("-v3", "-l", "noAuthNoPriv", "-u", "x"), timeout),
            (V3_ONLY, ("-v1", "-c", "public"), timeout),
            (V3_ONLY, ("-v2c", "-c", "public"), timeout),
            (V3_ONLY, V3_CREDENTIALS, None),
            (OTHER_COMMUNITY, ("-v1", "-c", "public"), timeout),
            (OTHER_COMMUNITY, ("-v2c", "-c", "public"), timeout),
            (OTHER_COMMUNITY, ("-v1", "-c", SECRET), None),
            (OTHER_COMMUNITY, ("-v3", "-l", "noAuthNoPriv", "-u", "x"), unknown_user),
            (SNMPSIM_OTHER_COMMUNITY, ("-v1", "-c", "public"), timeout),
            (SNMPSIM_OTHER_COMMUNITY, ("-v2c", "-c", "public"), timeout),
            (SNMPSIM_OTHER_COMMUNITY, ("-v1", "-c", SNMPSIM_COMMUNITY), None),
            (SNMPSIM_OTHER_COMMUNITY, ("-v3", "-l", "noAuthNoPriv", "-u", "x"), unknown_user),
        ]
        # At once: each silent one waits its second.
        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            outcomes = list(pool.map(lambda case: net_snmp(case[0], case[1], sys_name), cases))
        for (address, arguments, failure), (status, output) in zip(cases, outcomes):
            with self.subTest(agent=address, arguments=" ".join(arguments)):
                if failure is None:
                    self.assertEqual(status, 0, output)
                else:
                    self.assertNotEqual(status, 0)
                    self.assertIn(failure, output)


# Two attempts of a second each: today's silent check then takes 2 s.
QUICK = ("--attempts", "2", "--timeout", "1")
SILENT_AT_1 = "question 1 enterprises: silent (2 attempts of 1 s)"
QUESTION_1 = snmp_wire.request(0xA1, "1.3.6.1.4.1", 1)


def v2c_probe_sent(community="public"):
    """The SNMPv2c probe beside question 1: its request-id is question 1's plus 65536."""
    return snmp_wire.message(0xA1, 65537, [("1.3.6.1.4.1", b"\x05\x00")], community, version=1)


DISCOVERY_SENT = snmp_wire.discovery(65537, 65537)
PROBED = [QUESTION_1, v2c_probe_sent(), DISCOVERY_SENT, QUESTION_1]


def designed_requests(count, community="public"):
    return [snmp_wire.request(0xA1 if kind == "GetNext" else 0xA0, oid, number, community)
            for number, (kind, oid) in enumerate(QUESTIONS[:count], 1)]


def received_by(capture, address):
    return [d.payload for d in capture.datagrams if d.destination == (address, 161)]


class SilentToSnmpV1(unittest.TestCase):
    """The check against each agent that leaves SNMPv1 "public" unanswered, all
    at once under one capture: the result stays -1, the finding tells what the
    probes found, the agent gets the probes only after attempt 1, and the check
    takes no longer than today."""

    def test_each_agent_is_told_for_what_it_answers(self):
        ids = {address: engine_id.lower() for address, engine_id in engine_ids().items()}
        v3_found = "; answers SNMPv3 (engine id {}), not SNMPv1 or SNMPv2c with this community"
        table = [
            # agent, result, finding, datagrams it receives
            (V2C_ONLY, CHECK_NO_ANSWER, SILENT_AT_1 + "; answers SNMPv2c with this community", PROBED),
            (V3_ONLY, CHECK_NO_ANSWER, SILENT_AT_1 + v3_found.format(ids[V3_ONLY]), PROBED),
            (OTHER_COMMUNITY, CHECK_NO_ANSWER, SILENT_AT_1 + v3_found.format(ids[OTHER_COMMUNITY]), PROBED),
            (SNMPSIM_OTHER_COMMUNITY, CHECK_NO_ANSWER,
             SILENT_AT_1 + v3_found.format(ids[SNMPSIM_OTHER_COMMUNITY]), PROBED),
            (SILENT, CHECK_NO_ANSWER, SILENT_AT_1 + "; no answer to SNMPv2c or SNMPv3 either", PROBED),
            # A printer that answers SNMPv1 sees exactly the check's questions.
            (SNMPSIM_PUBLIC, CHECK_OK, "", designed_requests(6)),
        ]
        with Capture() as capture:
            started = time.monotonic()
            runs = checks.run_checks([(address, QUICK, None) for address, *_ in table])
            seconds = time.monotonic() - started
        for (address, result, finding, datagrams), run in zip(table, runs):
            with self.subTest(agent=address):
                self.assertEqual(run.code, result, run.stderr)
                row = [line.split("\t") for line in run.stdout.splitlines()][0]
                self.assertEqual(len(row), 6)
                self.assertEqual(row[5], finding)
                self.assertEqual([d.hex(" ") for d in received_by(capture, address)],
                                 [d.hex(" ") for d in datagrams])
        # All at once: none took longer than the two attempts of a second.
        self.assertLess(seconds, 2.6)
        print(f"\n  six checks at once in {seconds:.2f} s", end=" ", flush=True)

    def test_windows_program_tells_the_same(self):
        program = checks.windows_program(self)
        engine_id = engine_ids()[V3_ONLY].lower()
        result = subprocess.run(["wine", program, "--format=tsv", *QUICK, V3_ONLY], capture_output=True,
                                timeout=120)
        self.assertEqual(result.returncode, 1, result.stderr)
        row = result.stdout.decode("utf-8").rstrip("\r\n").split("\t")
        self.assertEqual(row[1], str(CHECK_NO_ANSWER))
        self.assertEqual(row[5], SILENT_AT_1 + f"; answers SNMPv3 (engine id {engine_id}), not SNMPv1 or "
                                               "SNMPv2c with this community")

    def test_a_single_attempt_sends_no_probe(self):
        with Capture() as capture:
            run = checks.run_check(V3_ONLY, ("--attempts", "1", "--timeout", "1"))
        self.assertEqual(run.code, CHECK_NO_ANSWER)
        self.assertIn("\tquestion 1 enterprises: silent (1 attempt of 1 s)\n", run.stdout)
        self.assertEqual(received_by(capture, V3_ONLY), [QUESTION_1])


class SeveralCommunities(unittest.TestCase):
    """--community given more than once: question 1 with each in turn until the
    printer answers, then the check goes on with that one; the output names it
    by its place, never by its text."""

    def run_text(self, address, communities):
        arguments = [*QUICK]
        for community in communities:
            arguments += ["--community", community]
        return checks.run_plain([*arguments, address])

    def test_the_community_that_answers_is_used_and_named_by_its_place(self):
        with Capture() as capture:
            passing = self.run_text(SNMPSIM_OTHER_COMMUNITY, ["public", SNMPSIM_COMMUNITY])
            no_printer_mib = self.run_text(OTHER_COMMUNITY, ["nein", "public", SECRET])
        self.assertEqual(passing.returncode, 0, passing.stderr)
        lines = passing.stdout.splitlines()
        self.assertEqual(lines[1:3], ["  community 2 of 2", "  1347:Musterdrucker 4100:QX4100-00815:00C3BAFCBE87"])
        self.assertEqual(received_by(capture, SNMPSIM_OTHER_COMMUNITY),
                         PROBED + designed_requests(6, SNMPSIM_COMMUNITY))
        self.assertEqual(no_printer_mib.returncode, 1)
        lines = no_printer_mib.stdout.splitlines()
        self.assertEqual(lines[1], "  community 3 of 3")
        self.assertIn("  question 3 printmib: outside (", lines[3])
        for run, secret in ((passing, SNMPSIM_COMMUNITY), (no_printer_mib, SECRET)):
            self.assertNotIn(secret, run.stdout + run.stderr)

    def test_silent_to_all_names_the_one_the_snmpv2c_probe_answered(self):
        run = checks.run_check(V2C_ONLY, (*QUICK, "--community", "nein", "--community", "public"))
        self.assertEqual(run.code, CHECK_NO_ANSWER)
        self.assertIn(SILENT_AT_1 + "; answers SNMPv2c with community 2 of 2\n", run.stdout)
        self.assertEqual(len(run.stdout.splitlines()[0].split("\t")), 6)

    def test_more_than_sixteen_is_a_usage_error(self):
        arguments = []
        for number in range(17):
            arguments += ["--community", f"c{number}"]
        result = checks.run_plain([*arguments, SILENT])
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.splitlines()[0], "qvxcheck-cli: more than 16 communities")
