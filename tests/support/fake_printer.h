// A fake agent that serves a table of objects the way an SNMPv1 agent does:
// Get answers the object or noSuchName, GetNext the next object in order or
// noSuchName past the end.
#pragma once

#include <map>
#include <memory>

#include "support/fake_agent.h"
#include "support/snmp_messages.h"

typedef std::map<Arcs, Bytes> Objects;  // name -> encoded value element

// The objects of a printer that passes: enterprise 1347, name, serial, one interface.
Objects passingPrinter();
// What an SNMPv1 agent with these objects answers to the request.
Reply answerFromObjects(const Objects& objects, const Request& request);

class FakePrinter {
public:
    FakePrinter(const std::string& address, Objects objects);
    std::vector<Request> requests();
    const std::string& address() const { return agent_->address(); }

private:
    Objects objects_;
    std::unique_ptr<FakeAgent> agent_;
};
