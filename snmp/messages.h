// SNMPv1 messages without any state: the GetRequest and GetNextRequest for one
// object, written into a caller's buffer, and the GetResponse read into a reply
// record of the caller's, with the tables of element kinds and results.
#pragma once

#include <cstdint>

// What a question, an exchange or the reading of a reply gives. Each failure
// names the first part of the reply that did not pass; callers only tell the
// negative values from the others.
enum SnmpResult : int {
    SNMP_OK = 1,
    SNMP_OUTSIDE_SUBTREE = 0,        // a GetNext answered with an object elsewhere
    SNMP_NO_REPLY = -1,              // no datagram accepted in any attempt, or nothing asked
    SNMP_BAD_MESSAGE = -1,           // not a SEQUENCE that fits in the datagram
    SNMP_BAD_VERSION = -2,           // not an INTEGER 0 (SNMPv1)
    SNMP_BAD_COMMUNITY = -3,         // not an OCTET STRING of at most 32 octets
    SNMP_NOT_GET_RESPONSE = -4,      // the PDU is not a GetResponse that fits
    SNMP_WRONG_REQUEST_ID = -5,      // not the request-id of the request sent
    SNMP_ERROR_STATUS = -6,          // error-status not 0 (noSuchName, ...)
    SNMP_ERROR_INDEX = -7,           // error-index not 0
    SNMP_BAD_BINDING_LIST = -8,      // the variable-bindings are not a SEQUENCE that fits
    SNMP_BAD_BINDING = -9,           // a binding is not a SEQUENCE that fits in the list
    SNMP_BAD_INTEGER = -10,
    SNMP_BAD_OID = -11,
    SNMP_BAD_UNSIGNED = -12,         // BIT STRING, Counter, Gauge or TimeTicks
    SNMP_BAD_NULL = -13,
    SNMP_BAD_COUNTER64 = -14,
    SNMP_BAD_TEXT = -15,             // OCTET STRING, IpAddress, Opaque or NsapAddress
    SNMP_UNACCEPTED_KIND = -16,      // any other element, SNMPv2 exceptions among them
};

enum {
    SNMP_REQUEST_SIZE = 256,         // room for a request; one is at most 129 octets
    SNMP_RECEIVE_SIZE = 65507,       // the largest datagram UDP over IPv4 carries
    SNMP_COMMUNITY_CAPACITY = 32,
    SNMP_REQUEST_OID_CAPACITY = 64,  // sub-identifiers of an object asked for
    SNMP_TEXT_CAPACITY = 256,        // octets of a text value kept in lastText
    SNMP_OID_CAPACITY = 32,          // sub-identifiers of a reply's identifier kept
};

enum : uint8_t {
    SNMP_GET_REQUEST = 0xA0,
    SNMP_GET_NEXT_REQUEST = 0xA1,
    SNMP_GET_RESPONSE = 0xA2,
};

// A community's octets, any values, at most 32.
struct SnmpCommunity {
    uint8_t octets[SNMP_COMMUNITY_CAPACITY];
    int32_t length;
};

// The values of a reply, each element stored by its kind; a field the reply
// does not touch keeps what an earlier reply left.
struct ResponseStore {
    int32_t lastInteger;                  // the last number of any 32-bit kind
    uint32_t lastOid[SNMP_OID_CAPACITY];  // the last OBJECT IDENTIFIER, name or value
    int32_t lastOidLength;
    uint8_t lastText[SNMP_TEXT_CAPACITY + 1];  // first 256 octets of the last text, then a zero
    int32_t lastTextLength;                    // octets in lastText, without the zero
    // The object the agent named: the first element of a binding, when it is an
    // OBJECT IDENTIFIER. Emptied at the start of every reply; each binding of the
    // reply that begins with an identifier replaces it, one that does not leaves it.
    uint32_t lastName[SNMP_OID_CAPACITY];
    int32_t lastNameLength;
};

// A reply read: one record per driver thread, written by each reply it reads.
struct SnmpReply {
    int result;                       // what reading it gave: SNMP_OK or the first failure
    int32_t errorStatus;              // as far as it was read
    int32_t errorIndex;
    bool textInReply;                 // it held a text value, which store.lastText keeps
    int64_t answerMicroseconds;       // from the question's first send to this reply
    ResponseStore store;
};

// What a driver thread keeps for the replies it reads: the datagram as it came
// (too large for a thread's stack) and what it decoded to.
struct SnmpReplyRoom {
    uint8_t datagram[SNMP_RECEIVE_SIZE];
    SnmpReply reply;
};

struct SnmpTracer;

// The request-id that follows `id`, 0 to 65535.
int32_t snmpNextRequestId(int32_t id);
// Writes the request for one object into a buffer of SNMP_REQUEST_SIZE octets;
// returns its length, or 0 when it would not fit.
int32_t snmpWriteRequest(uint8_t* buffer, uint8_t pduType, const SnmpCommunity& community, int32_t requestId,
                         const uint32_t* oid, int32_t count);
// Reads one datagram as the reply to the request with `requestId` into
// `reply`; returns reply.result. Each field and element is traced as it is read
// (tracer may be null).
int snmpReadResponse(const uint8_t* datagram, int32_t length, int32_t requestId, SnmpReply& reply,
                     const SnmpTracer* tracer);
// What a GetResponse says it answers: its request-id and community, read no
// further; false when it does not read as far.
bool snmpReadResponseHead(const uint8_t* datagram, int32_t length, int32_t& requestId, SnmpCommunity& community);
// 1 when the first count sub-identifiers of the store's lastName are the
// prefix's, else 0.
int snmpNameHasPrefix(const ResponseStore& store, int32_t count, const uint32_t* prefix);

// A result's name ("error-status", "bad-version", ...) and what it means, for
// the trace and the finding; `replied` tells SNMP_NO_REPLY from SNMP_BAD_MESSAGE,
// which share their value.
const char* snmpResultName(int result, bool replied);
const char* snmpResultMeaning(int result, bool replied);
// An error-status by its name in RFC 1157 and RFC 3416 ("noSuchName", "genErr"),
// or "unknown".
const char* snmpErrorStatusName(int64_t status);

// How an element inside a binding is read, by its tag octet: one row per kind.
enum SnmpValueForm {
    SNMP_FORM_INTEGER,    // signed 32 bits, to lastInteger
    SNMP_FORM_UNSIGNED,   // unsigned 32 bits, to lastInteger
    SNMP_FORM_TEXT,       // octets, the first 256 to lastText
    SNMP_FORM_NULL,       // nothing stored
    SNMP_FORM_OID,        // to lastOid (and lastName when it opens the binding)
    SNMP_FORM_COUNTER64,  // decoded and dropped
    SNMP_FORM_REFUSED,    // known, but not accepted in a reply
};
struct SnmpElementKind {
    uint8_t tag;
    const char* name;
    SnmpValueForm form;
    int failure;  // the SnmpResult when it does not decode, or always for a refused kind
};
// The row for a tag octet, or nullptr for a kind no row names.
const SnmpElementKind* snmpFindElementKind(uint8_t tag);
