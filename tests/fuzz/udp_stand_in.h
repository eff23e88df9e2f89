// The socket layer of the whole-check fuzz target: no network, each receive
// takes the next reply from the fuzz input, each send is kept.
#pragma once

#include <cstddef>
#include <cstdint>

enum { STAND_IN_MAX_SENT = 64, STAND_IN_REQUEST_CAPACITY = 256 };

struct SentRequest {
    uint8_t octets[STAND_IN_REQUEST_CAPACITY];
    int length;
    bool probe;  // sent on a probe's socket: one opened while the question's was open
};

// What the receives hand out, in order: per reply a control octet, 0 silence
// (for the whole wait), 1 a datagram from another port (dropped; the wait goes
// on), 2 one too long for the buffer, 3 refused, 4 host unreachable, any other
// a datagram from the agent of the length in the next two octets (high first).
// A probe's socket is read without waiting: the first probe's takes a control
// octet 5 and its datagram when that comes next, the second probe's a 6, and
// each is silent otherwise, taking nothing; a question's socket takes 5 and 6
// as any other datagram. With `probesHear` false the probes' sockets take the
// same octets but get an empty datagram instead, so that the question's
// receives meet the same input either way.
// Once the input is used up, every receive is silent.
enum { STAND_IN_PROBE_DATAGRAM = 5 };
void standInServe(const uint8_t* input, size_t size, bool probesHear);
int standInSentCount();
const SentRequest& standInSent(int index);
