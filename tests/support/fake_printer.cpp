#include "support/fake_printer.h"

Objects passingPrinter() {
    return {
        {{1, 3, 6, 1, 2, 1, 1, 1, 0}, octets("Musterdrucker 4100")},
        {sysObjectIdArcs, oid({1, 3, 6, 1, 4, 1, 1347, 41})},
        {{1, 3, 6, 1, 2, 1, 2, 2, 1, 1, 1}, integer(1)},
        {physAddress1Arcs, hex("04 06 00 C0 EE 5A 1B 2C")},
        {{1, 3, 6, 1, 2, 1, 25, 1, 1, 0}, hex("43 03 47 E6 19")},
        {{1, 3, 6, 1, 2, 1, 43, 5, 1, 1, 1, 1}, integer(0)},
        {printerNameArcs, octets("Musterdrucker 4100")},
        {serialNumberArcs, octets("QX4100-00815")},
        {{1, 3, 6, 1, 4, 1, 1347, 40, 1, 1, 1, 1, 1}, octets("Musterdrucker 4100")},
    };
}

Reply answerFromObjects(const Objects& objects, const Request& request) {
    Reply reply;
    reply.requestId = request.requestId;
    // As agents do, the community of the request.
    reply.community = request.community;
    Objects::const_iterator found =
        request.pduType == 0xA1 ? objects.upper_bound(request.name) : objects.find(request.name);
    if (found == objects.end()) {
        reply.errorStatus = 2;  // noSuchName
        reply.errorIndex = 1;
        reply.bindings = {binding(request.name, nullValue())};
    } else {
        reply.bindings = {binding(found->first, found->second)};
    }
    return reply;
}

FakePrinter::FakePrinter(const std::string& address, Objects objects) : objects_(std::move(objects)) {
    // The responder keeps a pointer to this object, which must therefore stay where it was built.
    // Members are destroyed in reverse order, so the agent goes before the table it reads.
    agent_.reset(new FakeAgent(address, [this](const Bytes& datagram, int) {
        Request request;
        if (!parseRequest(datagram, request)) return std::vector<AgentDatagram>{};
        return std::vector<AgentDatagram>{AgentDatagram{encode(answerFromObjects(objects_, request)), "", 161}};
    }));
}

std::vector<Request> FakePrinter::requests() {
    std::vector<Request> out;
    for (const Bytes& datagram : agent_->requests()) {
        Request request;
        // A datagram that fails to parse still adds an entry, with the fields read so far, so
        // indexes match the agent's list.
        parseRequest(datagram, request);
        out.push_back(request);
    }
    return out;
}
