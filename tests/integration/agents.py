"""SNMP agents for the integration tests: snmpsimd serving recordings, Net-SNMP's
snmpd, and a scripted responder for replies no real agent sends on request.
Every agent listens on 127.0.4x.N:161 inside the suite's own network namespace."""

import os
import pathlib
import re
import socket
import subprocess
import tempfile
import threading
import time

import snmp_wire

REPO = pathlib.Path(__file__).resolve().parents[2]
# Beside the checkout, or where QVX_RECORDINGS says (a worktree elsewhere).
RECORDINGS = pathlib.Path(os.environ.get("QVX_RECORDINGS") or REPO.parent / "shared" / "data" / "printers")

READY_SECONDS = 60


def recordings_present():
    return (RECORDINGS / "SOURCES.md").is_file()


def read_recording(stem):
    return (RECORDINGS / f"{stem}.snmprec").read_text(encoding="utf-8")


def wait_until_answering(address, community="public", probe=None):
    """Polls until the agent answers the probe, by default an SNMPv1 GetNext;
    snmpsimd builds its index on the first request, which takes a while for the
    large recordings."""
    probe = probe or snmp_wire.request(0xA1, "1.3.6.1", 1, community)
    deadline = time.monotonic() + READY_SECONDS
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.settimeout(0.3)
        while time.monotonic() < deadline:
            s.sendto(probe, (address, 161))
            try:
                s.recvfrom(65535)
                return
            except socket.timeout:
                continue
    raise RuntimeError(f"no agent answers at {address}")


def exchange(address, datagram, timeout=2.0):
    """Sends one datagram to the agent and returns the whole reply, however long."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.settimeout(timeout)
        s.sendto(datagram, (address, 161))
        return s.recvfrom(65535)[0]


class AgentProcess:
    """An agent program with its own temporary folder; stop() ends both."""

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.folder.cleanup()


class Snmpsim(AgentProcess):
    """One snmpsimd serving one data file for one community at one address;
    engine_id (hex digits) fixes its SNMPv3 engine id, random otherwise;
    `namespace` (a process id) runs it in that process's network namespace."""

    def __init__(self, address, records, community="public", engine_id=None, namespace=None):
        self.address = address
        self.community = community
        self.folder = tempfile.TemporaryDirectory(prefix="qvx-snmpsim-")
        data = pathlib.Path(self.folder.name, "data")
        data.mkdir()
        (data / f"{community}.snmprec").write_text(records, encoding="utf-8")
        cache = pathlib.Path(self.folder.name, "cache")
        cache.mkdir()
        # An engine's options come before its data and endpoints.
        engine = [f"--v3-engine-id={engine_id}"] if engine_id else []
        entered = ["nsenter", f"--net=/proc/{namespace}/ns/net"] if namespace else []
        self.process = subprocess.Popen(
            [*entered, "/usr/bin/snmpsimd", "--process-user=root", "--process-group=root", *engine,
             f"--data-dir={data}", f"--cache-dir={cache}",
             f"--agent-udpv4-endpoint={address}:161", "--logging-method=null"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start_snmpsims(setups):
    """Starts one snmpsimd per (address, records[, community]) and waits until all answer."""
    agents = [Snmpsim(*setup) for setup in setups]
    try:
        for agent in agents:
            wait_until_answering(agent.address, agent.community)
    except Exception:
        stop_all(agents)
        raise
    return agents


def stop_all(agents):
    for agent in agents:
        agent.stop()


class Silent:
    """Sockets at port 161 of each address that never read: what is sent there
    vanishes without the ICMP refusal of a closed port, as with a printer whose
    agent is switched off behind a filter."""

    def __init__(self, addresses):
        self.sockets = []
        for address in addresses:
            quiet = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            quiet.bind((address, 161))
            self.sockets.append(quiet)

    def stop(self):
        for quiet in self.sockets:
            quiet.close()


class SnmpsimFleet(AgentProcess):
    """One snmpsimd serving a recording at each of many addresses, for a sweep.
    snmpsimd picks a data file by the endpoint a request came in on (the Nth
    endpoint is transport 1.3.6.1.6.1.1.N); records None make an address
    silent."""

    def __init__(self, served):
        self.silent = Silent([address for address, records in served if records is None])
        self.folder = tempfile.TemporaryDirectory(prefix="qvx-snmpsim-fleet-")
        data = pathlib.Path(self.folder.name, "data", "public")
        data.mkdir(parents=True)
        cache = pathlib.Path(self.folder.name, "cache")
        cache.mkdir()
        answering = [(address, records) for address, records in served if records is not None]
        for index, (_, records) in enumerate(answering):
            (data / f"1.3.6.1.6.1.1.{index}.snmprec").write_text(records, encoding="utf-8")
        # The v2c architecture selects by community and endpoint alone: no data
        # file for "public" itself, so nothing answers where no recording is.
        self.process = subprocess.Popen(
            ["/usr/bin/snmpsimd", "--v2c-arch", "--process-user=root", "--process-group=root",
             f"--data-dir={data.parent}", f"--cache-dir={cache}", "--logging-method=null",
             *(f"--agent-udpv4-endpoint={address}:161" for address, _ in answering)],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            for address, _ in answering:
                wait_until_answering(address)
        except Exception:
            self.stop()
            raise

    def stop(self):
        self.silent.stop()
        super().stop()


class Snmpd(AgentProcess):
    """Net-SNMP's snmpd at one address, read-only for the communities given, with
    the configuration lines added; ready once it answers `ready`, by default an
    SNMPv1 GetNext with the first community."""

    def __init__(self, address, config_lines, communities=("public",), ready=None):
        self.address = address
        self.folder = tempfile.TemporaryDirectory(prefix="qvx-snmpd-")
        config = pathlib.Path(self.folder.name, "snmpd.conf")
        config.write_text("\n".join([f"agentaddress udp:{address}:161",
                                     *(f"rocommunity {c} 127.0.0.0/8" for c in communities),
                                     *config_lines]) + "\n")
        environment = dict(os.environ, MIBS="", SNMP_PERSISTENT_DIR=self.folder.name + "/state")
        self.process = subprocess.Popen(
            ["/usr/sbin/snmpd", "-f", "-C", "-c", str(config), "-Ln"],
            env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        try:
            wait_until_answering(address, *communities[:1], probe=ready)
        except Exception:
            self.stop()
            raise


def snmpd_v2c_only(address, community="public"):
    """snmpd that answers SNMPv2c with the community and drops SNMPv1 and SNMPv3:
    rocommunity would answer SNMPv1 too, so the community's access is given to
    SNMPv2c alone, and SNMPv3, which snmpd answers whatever users it has, is
    switched off (a library setting, so in a section of its own at the end)."""
    return Snmpd(address, [f"com2sec v2cReaders 127.0.0.0/8 {community}",
                           "group v2cOnly v2c v2cReaders",
                           "view everything included .1",
                           'access v2cOnly "" v2c noauth exact everything none none',
                           "[snmp] disableSNMPv3 yes"],
                 communities=(),
                 ready=snmp_wire.message(0xA1, 1, [("1.3.6.1", b"\x05\x00")], community, version=1))


# The one SNMPv3 user of snmpd_v3_only, with authentication and privacy.
V3_USER = "qvx-reader"
V3_PASSPHRASE = "Passwort-fuer-v3"


def snmpd_v3_only(address):
    """snmpd with one SNMPv3 user and no community; createUser needs the
    persistent folder, which Snmpd gives each agent."""
    return Snmpd(address, [f'createUser {V3_USER} SHA "{V3_PASSPHRASE}" AES "{V3_PASSPHRASE}"',
                           f"rouser {V3_USER} authPriv"],
                 communities=(), ready=snmp_wire.discovery(1, 1))


# The Printer MIB objects the check asks for, which snmpd does not have itself.
PRINTER_NAME = "Netz-Testdrucker"
PRINTER_SERIAL = "NS-0042"
PRINTER_OBJECTS = [f'override 1.3.6.1.2.1.43.5.1.1.16.1 octet_str "{PRINTER_NAME}"',
                   f'override 1.3.6.1.2.1.43.5.1.1.17.1 octet_str "{PRINTER_SERIAL}"']
# The first object snmpd keeps under enterprises is UCD-SNMP-MIB's (2021).
NET_SNMP_ENTERPRISE = 2021

# A veth pair gives snmpd's interface table real MACs: lo is interface 1 and has
# none, so the check asks for interface 2. Both begin 00, as many printers' do.
VETH_NAMES = ("qvx-veth0", "qvx-veth1")
VETH_MACS = ("00:1b:21:3a:4f:5c", "00:1b:21:3a:4f:5d")
veth_made = False


def interface_macs():
    """{interface index: MAC as twelve hex digits} of this namespace."""
    listing = subprocess.run(["ip", "-o", "link"], capture_output=True, text=True, check=True)
    macs = {}
    for line in listing.stdout.splitlines():
        match = re.match(r"^(\d+): .*link/\S+ ([0-9a-f:]{17})", line)
        if match:
            macs[int(match.group(1))] = match.group(2).replace(":", "").upper()
    return macs


def make_veth_pair():
    """Made once for the whole suite, so that its interface indexes stay 2 and 3."""
    global veth_made
    if not veth_made:
        subprocess.run(["ip", "link", "add", VETH_NAMES[0], "address", VETH_MACS[0], "type",
                        "veth", "peer", "name", VETH_NAMES[1], "address", VETH_MACS[1]],
                       check=True)
        veth_made = True
    return interface_macs()


def remove_veth_pair():
    global veth_made
    if veth_made:
        subprocess.run(["ip", "link", "del", VETH_NAMES[0]], check=True)
        veth_made = False


class ScriptedResponder:
    """Answers each SNMPv1 request with what `reply(request, count)` returns (None:
    stay silent), `count` numbering the requests from 1. For replies that a real
    agent does not give on request: another version, an attempt left unanswered.
    The probes that follow a silent first attempt are kept apart, unanswered."""

    def __init__(self, address, reply):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind((address, 161))
        self.socket.settimeout(0.2)
        self.reply = reply
        self.requests = []
        self.probes = []
        self.running = True
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while self.running:
            try:
                request, sender = self.socket.recvfrom(65535)
            except socket.timeout:
                continue
            # An SNMPv1 message begins 30 L 02 01 00.
            if request[2:5] != b"\x02\x01\x00":
                self.probes.append(request)
                continue
            self.requests.append(request)
            answer = self.reply(request, len(self.requests))
            if answer is not None:
                self.socket.sendto(answer, sender)

    def stop(self):
        self.running = False
        self.thread.join()
        self.socket.close()
