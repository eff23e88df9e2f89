"""SNMP messages as the tests expect them on the wire, written from the message
layout, not from the program's encoder: SNMPv1 requests and replies (SNMPv2c by
their version field), and the SNMPv3 discovery message."""


def length(n):
    if n < 0x80:
        return bytes([n])
    body = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(body)]) + body


def element(tag, contents):
    return bytes([tag]) + length(len(contents)) + contents


def integer(value):
    size = 1
    while not -(1 << (8 * size - 1)) <= value < (1 << (8 * size - 1)):
        size += 1
    return element(0x02, value.to_bytes(size, "big", signed=True))


def oid(dotted):
    arcs = [int(arc) for arc in dotted.split(".")]
    octets = bytearray([40 * arcs[0] + arcs[1]])
    for arc in arcs[2:]:
        chunk = [arc & 0x7F]
        arc >>= 7
        while arc:
            chunk.append(0x80 | (arc & 0x7F))
            arc >>= 7
        octets += bytes(reversed(chunk))
    return element(0x06, bytes(octets))


def message(pdu_type, request_id, bindings, community="public", version=0,
            error_status=0, error_index=0):
    """bindings: (dotted OID, encoded value element) pairs."""
    varbinds = b"".join(element(0x30, oid(name) + value) for name, value in bindings)
    pdu = integer(request_id) + integer(error_status) + integer(error_index) + element(0x30, varbinds)
    return element(0x30, integer(version) + element(0x04, community.encode()) +
                   element(pdu_type, pdu))


def request(pdu_type, dotted, request_id, community="public"):
    return message(pdu_type, request_id, [(dotted, b"\x05\x00")], community)


def octet_string(octets, tag=0x04):
    return element(tag, octets)


def parse_request(datagram):
    """(PDU type, request-id, dotted OID) of a request laid out as `request` lays it out."""
    position = 7 + datagram[6]  # past version and community
    pdu_type = datagram[position]
    position += 2
    id_size = datagram[position + 1]
    request_id = int.from_bytes(datagram[position + 2:position + 2 + id_size], "big", signed=True)
    position += 2 + id_size + 6 + 4  # error-status, error-index, both sequence headers
    assert datagram[position] == 0x06
    contents = datagram[position + 2:position + 2 + datagram[position + 1]]
    arcs = [contents[0] // 40, contents[0] % 40]
    value = 0
    for octet in contents[1:]:
        value = (value << 7) | (octet & 0x7F)
        if not octet & 0x80:
            arcs.append(value)
            value = 0
    return pdu_type, request_id, ".".join(map(str, arcs))


def discovery(msg_id, request_id):
    """The SNMPv3 discovery message (RFC 3412, 3414): reportable, the user-based
    security model with empty engine id and user name, and a GetRequest without
    variable bindings."""
    empty = element(0x04, b"")
    global_data = integer(msg_id) + integer(65507) + element(0x04, b"\x04") + integer(3)
    usm = element(0x30, empty + integer(0) + integer(0) + empty * 3)
    pdu = element(0xA0, integer(request_id) + integer(0) + integer(0) + element(0x30, b""))
    return element(0x30, integer(3) + element(0x30, global_data) + element(0x04, usm) +
                   element(0x30, empty * 2 + pdu))
