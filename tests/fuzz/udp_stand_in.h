// The socket layer of the whole-check fuzz target: no network, each receive
// takes the next reply from the fuzz input, each send is kept.
#pragma once

#include <cstddef>
#include <cstdint>

enum { STAND_IN_MAX_SENT = 64, STAND_IN_REQUEST_CAPACITY = 256 };

struct SentRequest {
    uint8_t octets[STAND_IN_REQUEST_CAPACITY];
    int length;
};

// What the receives hand out, in order: per reply a control octet, 0 silence
// (for the whole wait), 1 a datagram from another port (dropped; the wait goes
// on), 2 one too long for the buffer, 3 refused, 4 host unreachable, any other
// a datagram from the agent of the length in the next two octets (high first).
// Once the input is used up, every receive is silent.
void standInServe(const uint8_t* input, size_t size);
int standInSentCount();
const SentRequest& standInSent(int index);
