"""This computer's own networks, without typing them (--local, --discover), on a
segment of the test's own: private network namespaces joined by veth pairs and
a bridge, addresses from 198.18.0.0/15 (set aside for such tests), no other
interface. The computer holds 198.18.4.1/22 on qvx-here, besides an unplugged
interface and a link-local address that are not taken, and an agent of its own
that answers its broadcasts. On the segment: snmpsimd bound to the wildcard
address in namespaces of their own, which answer a broadcast from their one
address; snmpsimd bound to its own address, which does not; silent addresses
and a closed one. Native, and the Windows program under Wine
(QVXCHECK_WINDOWS_CLI)."""

import contextlib
import ctypes
import os
import pathlib
import queue
import re
import socket
import subprocess
import tempfile
import threading
import time
import unittest

import agents
import checks
import snmp_wire

NETWORK = "198.18.4.0/22"
HERE = "198.18.4.1"
BROADCAST = "198.18.7.255"
SAMPLE = agents.REPO / "tests" / "data" / "sample-printer.snmprec"
# Each in a namespace of its own, bound to 0.0.0.0: they answer a broadcast.
BROADCAST_AGENTS = {"198.18.4.11": "kyocera-fs-4020dn", "198.18.4.12": "hp-color-laserjet-m452nw",
                    "198.18.5.13": "neg-cisco-c3560-switch", "198.18.6.200": SAMPLE}
# Bound to its own address on the bridge: a broadcast does not reach it.
OWN_ADDRESS_AGENT = ("198.18.4.20", "brother-hl-5370dw")
SILENT = ("198.18.4.30", "198.18.7.31")
CLOSED = "198.18.4.40"
QUICK = ("--format=tsv", "--attempts", "1", "--timeout", "1")

libc = ctypes.CDLL("libc.so.6", use_errno=True)
CLONE_NEWNET = 0x40000000


def records_of(recording):
    if isinstance(recording, pathlib.Path):
        return recording.read_text(encoding="utf-8")
    return agents.read_recording(recording)


class Namespace:
    """A private network namespace, held by a process that sleeps in it; gone
    with that process."""

    def __init__(self):
        self.holder = subprocess.Popen(["unshare", "-n", "sleep", "infinity"], stdin=subprocess.DEVNULL)
        self.path = f"/proc/{self.holder.pid}/ns/net"
        for _ in range(100):
            if os.readlink(self.path) != os.readlink("/proc/self/ns/net"):
                break
            time.sleep(0.01)
        self.run("ip", "link", "set", "lo", "up")

    def command(self, *arguments):
        return ["nsenter", f"--net={self.path}", *arguments]

    def run(self, *arguments):
        subprocess.run(self.command(*arguments), check=True, stdin=subprocess.DEVNULL)

    @contextlib.contextmanager
    def entered(self):
        """This thread inside the namespace, for the sockets it opens there."""
        own = os.open("/proc/thread-self/ns/net", os.O_RDONLY)
        target = os.open(self.path, os.O_RDONLY)
        try:
            if libc.setns(target, CLONE_NEWNET) != 0:
                raise OSError(ctypes.get_errno(), "setns")
            yield
        finally:
            libc.setns(own, CLONE_NEWNET)
            os.close(own)
            os.close(target)

    def socket(self):
        with self.entered():
            return socket.socket(socket.AF_INET, socket.SOCK_DGRAM)

    def stop(self):
        self.holder.kill()
        self.holder.wait()


def windows_program_in(test, namespace):
    """The Windows console program, with a wineserver of the test's own in the
    namespace: Wine's server opens the program's sockets, so one started in
    another namespace would send from there. Any other server of the prefix is
    ended first, since its programs would reach it whatever their namespace."""
    program = os.environ.get("QVXCHECK_WINDOWS_CLI")
    if not program:
        test.skipTest("QVXCHECK_WINDOWS_CLI names no Windows build")
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-k"], **quiet)
    subprocess.run(["wineserver", "-w"], **quiet)
    subprocess.run(namespace.command("wineserver", "-p"), **quiet)
    test.addCleanup(subprocess.run, ["wineserver", "-w"], **quiet)
    test.addCleanup(subprocess.run, ["wineserver", "-k"], **quiet)
    subprocess.run(namespace.command("wineboot", "-i"), timeout=300, **quiet)
    return ["wine", program]


def link(near, near_name, far, far_name):
    """A veth pair from one namespace to another."""
    subprocess.run(["ip", "link", "add", near_name, "netns", str(near.holder.pid), "type", "veth", "peer",
                    "name", far_name, "netns", str(far.holder.pid)], check=True)


def wait_until_answering(namespace, address):
    """snmpsimd builds its index on the first request, which takes a while."""
    probe = snmp_wire.request(0xA1, "1.3.6.1", 1)
    deadline = time.monotonic() + agents.READY_SECONDS
    with namespace.socket() as s:
        s.settimeout(0.3)
        while time.monotonic() < deadline:
            s.sendto(probe, (address, 161))
            try:
                s.recvfrom(65535)
                return
            except socket.timeout:
                continue
    raise RuntimeError(f"no agent answers at {address}")


class Segment:
    def __init__(self):
        self.namespaces, self.agents = [], []
        try:
            self._make()
        except Exception:
            self.stop()
            raise

    def _namespace(self):
        namespace = Namespace()
        self.namespaces.append(namespace)
        return namespace

    def _make(self):
        self.computer = computer = self._namespace()
        self.bridge = bridge = self._namespace()
        link(computer, "qvx-here", bridge, "qvx-wire")
        bridge.run("ip", "link", "add", "qvx-bridge", "type", "bridge")
        bridge.run("ip", "link", "set", "qvx-wire", "master", "qvx-bridge")
        for n, address in enumerate(BROADCAST_AGENTS):
            agent = self._namespace()
            link(agent, "qvx-agent", bridge, f"qvx-port{n}")
            bridge.run("ip", "link", "set", f"qvx-port{n}", "master", "qvx-bridge")
            bridge.run("ip", "link", "set", f"qvx-port{n}", "up")
            agent.run("ip", "addr", "add", f"{address}/22", "dev", "qvx-agent")
            agent.run("ip", "link", "set", "qvx-agent", "up")
            agent.address = address
        for name in ("qvx-wire", "qvx-bridge"):
            bridge.run("ip", "link", "set", name, "up")
        for address in (OWN_ADDRESS_AGENT[0], *SILENT, CLOSED):
            bridge.run("ip", "addr", "add", f"{address}/22", "dev", "qvx-bridge")
        # What goes to the silent addresses' port 161 is dropped without a refusal.
        silent = ", ".join(SILENT)
        bridge.run("nft", "add table ip qvx; add chain ip qvx input { type filter hook input priority 0; }; "
                   f"add rule ip qvx input ip daddr {{ {silent} }} udp dport 161 drop")
        computer.run("ip", "addr", "add", f"{HERE}/22", "dev", "qvx-here")
        # A link-local address beside it, and an unplugged interface: neither is taken.
        computer.run("ip", "addr", "add", "169.254.9.9/16", "dev", "qvx-here")
        computer.run("ip", "link", "set", "qvx-here", "up")
        computer.run("ip", "link", "add", "qvx-unplugged", "type", "veth", "peer", "name", "qvx-unplugged-2")
        computer.run("ip", "addr", "add", "198.19.0.1/24", "dev", "qvx-unplugged")

        for namespace in self.namespaces[2:]:
            self.agents.append(agents.Snmpsim("0.0.0.0", records_of(BROADCAST_AGENTS[namespace.address]),
                                              namespace=namespace.holder.pid))
        self.agents.append(agents.Snmpsim(OWN_ADDRESS_AGENT[0], records_of(OWN_ADDRESS_AGENT[1]),
                                          namespace=bridge.holder.pid))
        # This computer's own agent, which hears its broadcast.
        self.agents.append(agents.Snmpsim("0.0.0.0", records_of(SAMPLE), namespace=computer.holder.pid))
        for address in (*BROADCAST_AGENTS, OWN_ADDRESS_AGENT[0], HERE):
            wait_until_answering(computer, address)
        # The kernel marks a link up (IFF_RUNNING, what --local reads) some time
        # after its carrier came, up to a second later.
        deadline = time.monotonic() + 10
        while " UP " not in subprocess.run(computer.command("ip", "-br", "link", "show", "qvx-here"),
                                           capture_output=True, text=True).stdout:
            if time.monotonic() > deadline:
                raise RuntimeError("qvx-here does not come up")
            time.sleep(0.1)

    def run(self, command, timeout=300, folder=None):
        """The program in the computer's namespace: (status, stdout, stderr lines)."""
        run = subprocess.run(self.computer.command(*command), capture_output=True, timeout=timeout, cwd=folder,
                             stdin=subprocess.DEVNULL, env=dict(os.environ, QVXCHECK_COMMUNITY=""))
        out = run.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        return run.returncode, out, run.stderr.decode("utf-8", "replace").replace("\r\n", "\n").splitlines()

    def stop(self):
        agents.stop_all(self.agents)
        for namespace in reversed(self.namespaces):
            namespace.stop()


class Capture:
    """tshark on an interface of a namespace, one line a UDP datagram with its
    time. A marker to the discard port shows when the capture has begun, and
    another one that everything before it has been printed."""

    def __init__(self, namespace, interface, marker):
        self.namespace, self.interface, self.marker = namespace, interface, marker

    def __enter__(self):
        self.tshark = subprocess.Popen(
            self.namespace.command("tshark", "-i", self.interface, "-f", "udp", "-l", "-T", "fields", "-E",
                                   "separator=,", "-e", "frame.time_epoch", "-e", "ip.src", "-e", "ip.dst",
                                   "-e", "udp.dstport", "-e", "udp.payload"),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.sender = self.namespace.socket()
        self.sender.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        self._mark(b"begin")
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
            self.lines.put(line.strip().split(","))

    def _mark(self, text):
        seen = []
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            self.sender.sendto(text, (self.marker, 9))
            try:
                while True:
                    when, source, destination, port, payload = self.lines.get(timeout=0.2)
                    octets = bytes.fromhex(payload.replace(":", ""))
                    if port == "9" and octets == text:
                        return seen
                    if port != "9":
                        seen.append((float(when), source, destination, int(port), octets))
            except queue.Empty:
                continue
        raise RuntimeError(f"tshark shows no datagrams on {self.interface}")


def rows(tsv):
    """{address: the row's other fields} of TSV lines."""
    found = {}
    for line in tsv.splitlines():
        address, *fields = line.split("\t")
        found[address] = fields
    return found


def segment_members():
    return [f"198.18.{c}.{d}" for c in range(4, 8) for d in range(256)][1:-1]


class ThisNetwork(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not agents.recordings_present():
            raise unittest.SkipTest(f"no recordings in {agents.RECORDINGS}")
        cls.segment = Segment()
        # Every agent asked as any address is: what --local and --discover must give for it.
        status, out, _ = cls.segment.run([checks.CLI, *QUICK, *BROADCAST_AGENTS, OWN_ADDRESS_AGENT[0], CLOSED,
                                          *SILENT])
        cls.direct = rows(out)

    @classmethod
    def tearDownClass(cls):
        cls.segment.stop()

    def check_local(self, program):
        status, out, err = self.segment.run([*program, *QUICK, "--local"])
        self.assertEqual(status, 1, err)
        self.assertEqual(err[0], f"qvxcheck-cli: checking {NETWORK} (qvx-here)")
        found = rows(out)
        # Every address of the segment but this computer's own, in address order.
        self.assertEqual(list(found), [a for a in segment_members() if a != HERE])
        for address, fields in self.direct.items():
            self.assertEqual(found[address], fields, address)
        self.assertIn("question 1 enterprises: silent (1 attempt of 1 s)", found[SILENT[0]][4])
        self.assertIn("refused", found[CLOSED][4])
        return found

    def check_discover(self, program, *arguments):
        status, out, err = self.segment.run([*program, *QUICK, "--discover", *arguments])
        self.assertEqual(err, [
            f"qvxcheck-cli: asking the agents of {NETWORK}{'' if arguments else ' (qvx-here)'} at their broadcast "
            "address: 1 attempt of 1 s",
            f"qvxcheck-cli: 4 agents answered on {NETWORK}{'' if arguments else ' (qvx-here)'}",
            "qvxcheck-cli: this computer's own agent answered too, and is not checked"])
        # Exactly the agents that answer broadcasts, in address order, each
        # checked as it is when asked by its address.
        self.assertEqual(out, "".join(f"{a}\t" + "\t".join(self.direct[a]) + "\n" for a in BROADCAST_AGENTS))
        self.assertEqual(status, 1)

    def test_local_checks_every_address_of_the_segment_but_its_own(self):
        self.check_local([checks.CLI])

    def test_discover_finds_the_agents_that_answer_a_broadcast(self):
        self.check_discover([checks.CLI])
        self.check_discover([checks.CLI], NETWORK)

    def test_discover_asks_once_each_attempt_and_then_only_those_that_answered(self):
        with Capture(self.segment.computer, "qvx-here", BROADCAST) as capture:
            status, out, err = self.segment.run([checks.CLI, "--format=tsv", "--attempts", "2", "--timeout", "1",
                                                 "--discover"])
        sent = [d for d in capture.datagrams if d[1] == HERE and d[3] == 161]
        broadcasts = [d for d in sent if d[2] == BROADCAST]
        question = snmp_wire.request(0xA1, "1.3.6.1.4.1", 1)
        self.assertEqual([d[4] for d in broadcasts], [question, question])
        self.assertGreaterEqual(broadcasts[1][0] - broadcasts[0][0], 0.99)
        # The checks begin when the last attempt's wait has ended.
        checked = [d for d in sent if d[2] != BROADCAST]
        self.assertGreaterEqual(checked[0][0] - broadcasts[1][0], 0.99)
        self.assertEqual({d[2] for d in checked}, set(BROADCAST_AGENTS))

    def test_windows_program_takes_the_same_networks_and_agents(self):
        program = windows_program_in(self, self.segment.computer)
        local = self.check_local(program)
        self.check_discover(program)
        # The guides' lines, as typed in cmd in the folder of the zip.
        guides = [agents.REPO / "packaging" / name for name in ("LIESMICH.txt", "README.txt")]
        lines = {m.group(1) for g in guides for m in
                 re.finditer(r"^  C:\\Drucker> (qvxcheck-cli --(?:local|discover)\b.*)$",
                             g.read_text(encoding="utf-8"), re.M)}
        self.assertEqual(len(lines), 2, lines)
        prefix = pathlib.Path(os.environ.get("WINEPREFIX", pathlib.Path.home() / ".wine"))
        folder = prefix / "drive_c" / "Drucker"
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(["cp", os.environ["QVXCHECK_WINDOWS_CLI"], str(folder)], check=True)
        for line in sorted(lines):
            (folder / "example.cmd").write_text("@echo off\r\n" + line + "\r\n")
            status, out, err = self.segment.run(["wine", "cmd", "/c", "C:\\Drucker\\example.cmd"], timeout=600,
                                                folder=folder)
            self.assertIn(status, (0, 1), f"{line}: {err}")
            if "drucker.csv" in line:
                table = (folder / "drucker.csv").read_bytes().decode("utf-8-sig").splitlines()
                self.assertEqual([r.split(";")[0] for r in table], ["address", *BROADCAST_AGENTS], line)
            else:
                self.assertEqual(len([r for r in out.splitlines() if r.startswith("198.18.")]), len(local), line)


    def test_site_window_takes_the_same_networks_and_agents(self):
        """The site window's "Dieses Netzwerk" and "Drucker suchen", worked by
        the window tests' driver under Wine in the computer's namespace."""
        cli = os.environ.get("QVXCHECK_WINDOWS_CLI")
        if not cli:
            self.skipTest("QVXCHECK_WINDOWS_CLI names no Windows build")
        build = pathlib.Path(cli).parent
        driver = build / "tests" / "window" / "window_driver.exe"
        site = build / "qvxcheck-site.exe"
        if not driver.exists() or not site.exists():
            self.skipTest(f"no site window or window driver in {build}")
        work = pathlib.Path(self.enterContext(tempfile.TemporaryDirectory(prefix="qvx-site-network.")))
        # A display of the test's own in the computer's namespace, reached by its
        # abstract socket alone, so that no other X server of this machine is
        # met; Wine's first program there must have it already.
        with open(work / "display", "w") as told:
            xvfb = subprocess.Popen(self.segment.computer.command(
                "Xvfb", "-displayfd", str(told.fileno()), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                "-nolisten", "unix"), pass_fds=[told.fileno()], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
        self.addCleanup(xvfb.wait)
        self.addCleanup(xvfb.kill)
        deadline = time.monotonic() + 30
        while not (work / "display").read_text().strip():
            self.assertLess(time.monotonic(), deadline, "Xvfb tells no display")
            time.sleep(0.1)
        outer = os.environ.get("DISPLAY")
        self.addCleanup(lambda: os.environ.update(DISPLAY=outer) if outer else os.environ.pop("DISPLAY", None))
        os.environ["DISPLAY"] = ":" + (work / "display").read_text().split()[0]
        windows_program_in(self, self.segment.computer)
        winepath = lambda path: subprocess.run(["winepath", "-w", str(path)], capture_output=True, text=True,
                                               check=True).stdout.strip()
        status, out, err = self.segment.run(["wine", "explorer", "/desktop=qvxsite,1024x768", str(driver),
                                             "--site-network", winepath(site), winepath(work)], timeout=600)
        # explorer's status is not the driver's: its last line tells.
        lines = out.splitlines()
        self.assertTrue(lines and re.fullmatch(r"\d+ passed, 0 failed", lines[-1]), out)
        report = {}
        for line in (work / "site-network.txt").read_text(encoding="utf-8").splitlines():
            key, value = line.split("=", 1)
            report.setdefault(key, []).append(value.replace("\\r", "\r").replace("\\n", "\n"))
        # As --local takes them: every address of the segment but this computer's own, as ranges.
        self.assertEqual(report["this-network-field"], ["198.18.4.2-198.18.7.254\r\n"])
        self.assertEqual(report["this-network-summary"], ["Dieses Netzwerk: 198.18.4.0/22 (qvx-here) eingetragen."])
        self.assertEqual(report["searching-summary"],
                         ["Drucker suchen: Die Ger\u00e4te in 198.18.4.0/22 (qvx-here) werden gefragt\u2026"])
        # As --discover finds them: the agents that answer a broadcast, in address order.
        self.assertEqual(report["found-field"], ["".join(f"{a}\r\n" for a in BROADCAST_AGENTS)])
        self.assertEqual(report["found-summary"], ["Drucker suchen: 4 Ger\u00e4te haben in 198.18.4.0/22 (qvx-here) "
                                                   "geantwortet und sind eingetragen."])
        # Each checked as any address is.
        self.assertEqual([row.split("\t")[0] for row in report["row"]], list(BROADCAST_AGENTS))
        for row in report["row"]:
            address, result, maker, finding = row.split("\t")
            self.assertEqual(result == "geeignet", self.direct[address][0] == "0", row)


class NoNetwork(unittest.TestCase):
    """A computer with no network up but loopback: a usage error, and nothing sent."""

    def check_nothing_sent(self, windows):
        namespace = Namespace()
        self.addCleanup(namespace.stop)
        command = windows_program_in(self, namespace) if windows else [checks.CLI]
        with Capture(namespace, "any", "127.0.0.1") as capture:
            runs = [subprocess.run(namespace.command(*command, option), capture_output=True, text=True,
                                   timeout=120, stdin=subprocess.DEVNULL) for option in ("--local", "--discover")]
        for option, run in zip(("--local", "--discover"), runs):
            self.assertEqual(run.returncode, 2, option)
            self.assertEqual(run.stdout, "", option)
            self.assertEqual(run.stderr.replace("\r\n", "\n").splitlines(), [
                f"qvxcheck-cli: {option}: this computer has no network up besides loopback and link-local "
                "ones; nothing is sent", "Try 'qvxcheck-cli --help'."])
        self.assertEqual(capture.datagrams, [])

    def test_native(self):
        self.check_nothing_sent(False)

    def test_windows(self):
        self.check_nothing_sent(True)


class WideNetwork(unittest.TestCase):
    """A network larger than /16 is cut to the /16 around this computer's
    address, and said so; where no agent answers, nothing is checked."""

    def test_cut_and_nothing_found(self):
        namespace = Namespace()
        self.addCleanup(namespace.stop)
        namespace.run("ip", "link", "add", "qvx-wide", "type", "veth", "peer", "name", "qvx-wide-end")
        namespace.run("ip", "addr", "add", "198.19.7.1/15", "dev", "qvx-wide")
        for name in ("qvx-wide", "qvx-wide-end"):
            namespace.run("ip", "link", "set", name, "up")
        deadline = time.monotonic() + 10
        while " UP " not in subprocess.run(namespace.command("ip", "-br", "link", "show", "qvx-wide"),
                                           capture_output=True, text=True).stdout:
            self.assertLess(time.monotonic(), deadline, "qvx-wide does not come up")
            time.sleep(0.1)
        run = subprocess.run(namespace.command(checks.CLI, "--attempts", "1", "--timeout", "0.1", "--discover"),
                             capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, "")
        self.assertEqual(run.stderr.splitlines(), [
            "qvxcheck-cli: the network of qvx-wide, 198.18.0.0/15, is larger than /16: only the /16 around this "
            "computer's address 198.19.7.1 is taken",
            "qvxcheck-cli: asking the agents of 198.19.0.0/16 (qvx-wide) at their broadcast address: "
            "1 attempt of 0.1 s",
            "qvxcheck-cli: no agent answered on 198.19.0.0/16 (qvx-wide)",
            "qvxcheck-cli: no agent answered: nothing to check"])


if __name__ == "__main__":
    unittest.main()
