#include "snmp/trace.h"

#include <cstring>

SnmpTraceEvent snmpTraceEvent(SnmpTraceStep step) {
    SnmpTraceEvent event;
    std::memset(&event, 0, sizeof event);
    event.step = step;
    return event;
}

void snmpTrace(const SnmpTracer* tracer, const SnmpTraceEvent& event) {
    if (snmpTracing(tracer)) tracer->hook(event, tracer->context);
}
