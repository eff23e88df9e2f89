// The blocking driver: one exchange at a time on the calling thread, to its end.
#pragma once

#include "snmp/exchange.h"

// Runs the question's exchange in `x` to its end and returns its result: one
// socket for all its attempts (opened again only when opening failed), so that
// a late reply to an earlier attempt is the answer, and each probe on a socket
// of its own. A reply is read into room.reply, from room.datagram.
int snmpAsk(SnmpExchange& x, const SnmpQuestion& question, SnmpReplyRoom& room);
