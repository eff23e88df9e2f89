"""Net-SNMP's snmpd as a second real agent: with the Printer MIB objects the
check asks for it passes on the namespace's own interfaces; without them the
Printer MIB is missing. One passing check is captured on the wire."""

import collections
import queue
import socket
import subprocess
import threading
import time
import unittest

import agents
import checks
import snmp_wire
from checks import CHECK_MIBS_MISSING, CHECK_OK, QUESTIONS

WITH_OBJECTS = "127.0.43.1"
WITHOUT_OBJECTS = "127.0.43.2"

# Request 1 and request 4 octet for octet, as the message layout gives them.
ENTERPRISES_GET_NEXT_ID_1 = bytes.fromhex(
    "30 23 02 01 00 04 06 70 75 62 6C 69 63 A1 16 02 01 01 02 01 00 02 01 00"
    " 30 0B 30 09 06 05 2B 06 01 04 01 05 00")
PRINTER_NAME_GET_ID_4 = bytes.fromhex(
    "30 29 02 01 00 04 06 70 75 62 6C 69 63 A0 1C 02 01 04 02 01 00 02 01 00"
    " 30 11 30 0F 06 0B 2B 06 01 02 01 2B 05 01 01 10 01 05 00")


def setUpModule():
    global macs
    macs = agents.make_veth_pair()


class NetSnmpAgent(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.with_objects = agents.Snmpd(WITH_OBJECTS, agents.PRINTER_OBJECTS)
        try:
            cls.without_objects = agents.Snmpd(WITHOUT_OBJECTS, [])
        except Exception:
            cls.with_objects.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.with_objects.stop()
        cls.without_objects.stop()

    def test_passes_with_the_printer_objects_on_the_second_interface(self):
        self.assertTrue(macs[2].startswith("00"), macs)
        run = checks.run_check(WITH_OBJECTS)
        self.assertEqual(run.code, CHECK_OK, run.stderr)
        self.assertEqual(run.exit_status, 0)
        # lo, interface 1, has an empty address: the second interface is asked too.
        self.assertEqual(run.asked(), QUESTIONS)
        self.assertIn('= OCTET STRING "" (empty)', run.trace_of(6))
        self.assertEqual(run.line, checks.expected_line(
            agents.NET_SNMP_ENTERPRISE, agents.PRINTER_NAME, agents.PRINTER_SERIAL, macs[2]))

    def test_without_the_printer_objects_the_printer_mib_is_missing(self):
        run = checks.run_check(WITHOUT_OBJECTS)
        self.assertEqual(run.code, CHECK_MIBS_MISSING, run.stderr)
        self.assertEqual(run.exit_status, 1)
        self.assertEqual(run.line, "")
        self.assertEqual(run.asked(), QUESTIONS[:3])
        self.assertIn("result decoded: the object named lies below 1.3.6.1.2.1.25", run.trace_of(2))
        self.assertIn("result outside: the object named lies outside 1.3.6.1.2.1.43", run.trace_of(3))

    def test_requests_on_the_wire(self):
        with Capture() as capture:
            run = checks.run_check(WITH_OBJECTS)
        self.assertEqual(run.code, CHECK_OK, run.stderr)

        requests = [d.payload for d in capture.datagrams if d.destination == (WITH_OBJECTS, 161)]
        replies = [d.payload for d in capture.datagrams if d.source == (WITH_OBJECTS, 161)]
        self.assertEqual(len(requests), 7)
        self.assertEqual(len(replies), 7)
        self.assertEqual(requests[0], ENTERPRISES_GET_NEXT_ID_1)
        self.assertEqual(requests[3], PRINTER_NAME_GET_ID_4)
        for number, ((kind, oid), sent) in enumerate(zip(QUESTIONS, requests), 1):
            pdu_type = 0xA1 if kind == "GetNext" else 0xA0
            self.assertEqual(sent.hex(" "), snmp_wire.request(pdu_type, oid, number).hex(" "),
                             f"request {number}")


Datagram = collections.namedtuple("Datagram", "source destination payload")


class Capture:
    """tshark on lo for UDP port 161, one line a datagram. A marker datagram to an
    address where nothing listens shows when the capture has begun, and another
    one that everything before it has been printed."""

    MARKER = ("127.0.49.254", 161)

    def __enter__(self):
        self.tshark = subprocess.Popen(
            ["tshark", "-i", "lo", "-f", "udp port 161", "-l", "-T", "fields", "-E",
             "separator=,", "-e", "ip.src", "-e", "udp.srcport", "-e", "ip.dst", "-e",
             "udp.dstport", "-e", "udp.payload"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._mark(b"begin")
        self.datagrams = []
        return self

    def __exit__(self, *exception):
        try:
            self.datagrams = self._mark(b"end")
        finally:
            self.sender.close()
            self.tshark.terminate()
            self.tshark.wait(timeout=30)

    def _read(self):
        for line in self.tshark.stdout:
            self.lines.put(line.strip())

    def _mark(self, text):
        """Sends the marker until tshark shows it; returns what came before it."""
        seen = []
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.sender.sendto(text, self.MARKER)
            try:
                while True:
                    datagram = parse_line(self.lines.get(timeout=0.2))
                    if datagram.destination == self.MARKER and datagram.payload == text:
                        return seen
                    if datagram.destination != self.MARKER:
                        seen.append(datagram)
            except queue.Empty:
                continue
        raise RuntimeError("tshark shows no datagrams on lo")


def parse_line(line):
    source, source_port, destination, destination_port, payload = line.split(",")
    return Datagram((source, int(source_port)), (destination, int(destination_port)),
                    bytes.fromhex(payload.replace(":", "")))
