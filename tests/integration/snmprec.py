"""snmpsim's recording format, OID|TAG|VALUE a line, and what an SNMPv1 agent
serving such a recording answers."""

TYPE_NAMES = {"2": "INTEGER", "4": "OCTET STRING", "4x": "OCTET STRING", "6": "OBJECT IDENTIFIER",
              "64": "IpAddress", "65": "Counter", "66": "Gauge", "67": "TimeTicks"}


def oid_key(dotted):
    return tuple(int(arc) for arc in dotted.split("."))


def parse(records):
    """{OID key: (dotted OID, tag, value)}"""
    rows = {}
    for line in records.splitlines():
        if line.strip():
            dotted, tag, value = line.split("|", 2)
            rows[oid_key(dotted)] = (dotted, tag, value)
    return rows


def with_objects(records, added):
    """The recording with the added lines merged in, numerically sorted as
    snmpsimd needs it; an added line replaces one with the same OID."""
    rows = parse(records)
    rows.update(parse("\n".join(added)))
    return "".join(f"{dotted}|{tag}|{value}\n" for dotted, tag, value in
                   (rows[key] for key in sorted(rows)))


def answer(rows, kind, dotted):
    """The row a Get or GetNext for the object is answered with, or None (noSuchName)."""
    key = oid_key(dotted)
    if kind == "Get":
        return rows.get(key)
    following = [k for k in rows if k > key]
    return rows[min(following)] if following else None


def shown_value(tag, value):
    """The value as the trace shows it: text as text, octets with control
    characters as hex."""
    if tag not in ("4", "4x"):
        return f"{TYPE_NAMES[tag]} {value}"
    octets = bytes.fromhex(value) if tag == "4x" else value.encode("utf-8")
    if not octets:
        return 'OCTET STRING "" (empty)'
    # Of a longer text the check keeps, and the trace shows, the first 256 octets.
    cut = f"of {len(octets)} octets, the first 256 kept: " if len(octets) > 256 else ""
    octets = octets[:256]
    if all(0x20 <= octet < 0x7F for octet in octets):
        return f'OCTET STRING {cut}"{octets.decode("ascii")}"'
    return f"OCTET STRING {cut}hex " + " ".join(f"{octet:02X}" for octet in octets)
