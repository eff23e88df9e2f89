// A site's sweep, for any front end: every address of an address list
// (sweep/address_list.h) checked, up to `jobs` at once on threads of the
// sweep's own, each result kept in the slot of its place in the list.
//
// How a front end drives a run:
//  1. It owns a Sweep and an AddressList (static: a Sweep is 55 MB, of which a
//     run touches only the pages its addresses and checks in flight use),
//     fills the list (addAddressArgument), and fills SweepSettings:
//     setSweepDefaults, then what the user chose.
//  2. startSweep(sweep, settings, events) lays the addresses out, starts the
//     threads and returns at once; sweepPlan(sweep) then says how many checks
//     go at once, and why fewer than asked. The list and the settings' texts
//     must stay as they are until the run is over.
//  3. Each result is handed over as soon as it is known, two ways, to use
//     either or both: events.known(context, index) is called on one of the
//     sweep's threads, in any order (a window posts itself a message and
//     fills that row); waitForResult(sweep, index, milliseconds) waits on the
//     front end's thread for the result at `index`, so that taking the
//     indexes in turn gives every result in the order of the list (what the
//     console writes). sweepResult(sweep, index) reads a known result.
//  4. readSweepProgress(sweep), from one thread at a time, tells while the run
//     goes on how many are checked and suitable and about how long the rest
//     takes.
//  5. interruptSweep(sweep), from any thread (a button, Ctrl-C): from then on
//     no result becomes known, every wait returns SWEEP_INTERRUPTED, and the
//     checks in flight are dropped within 0.2 s. What was known stays; the
//     rest was not checked: sweepResult gives nullptr for it, and
//     sweepAddressGiven still names its address, sweepNotChecked gives its row. An interruption before
//     startSweep is not carried into the run it starts.
//  6. endSweep(sweep) waits until the sweep's threads have returned: at once
//     after the last result; after an interruption once a name being resolved
//     or a check asked in turn (with `trace` or one job) is through, which the
//     sweep cannot cut short. Results stay readable until the next startSweep,
//     which ends the run before it first, so one record runs sweep after sweep.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/engine.h"
#include "snmp/settings.h"
#include "sweep/address_list.h"
#include "sweep/neighbour_table.h"
#include "sweep/progress.h"
#include "sweep/checked_address.h"
#include "sweep/workers.h"

enum { SWEEP_DEFAULT_RATE = 20000 };

struct SweepSettings {
    const AddressList* addresses;  // checked in the order of the list
    const char* communities[SNMP_COMMUNITIES];  // in the order to try, at most 32 octets each
    int communityCount;                          // 0: "public"
    int attempts;                  // of each question, 1 to 10
    int timeoutMilliseconds;       // the wait of each attempt, 100 to 60000
    int rate;                      // datagrams a second, at most, to printers yet to answer
    int jobs;                      // checks in flight at most; 0: as many as the engine keeps
    // The checks go one at a time, on one thread, each announced by
    // events.asking before its questions: a trace of the exchange then reads
    // in order.
    bool trace;
    // With `trace`, each question's steps on the way, on the thread that asks.
    SnmpTracer tracer;
};

// The dialog's attempts and wait, "public", the default rate, as many jobs as
// the engine keeps, no trace; no addresses.
void setSweepDefaults(SweepSettings& settings);
// How every question of a run is asked (its checks, a discovery): the
// communities, attempts, wait and trace of the settings; false when one is
// out of range.
bool sweepAsking(const SweepSettings& settings, SnmpSettings& asking);

struct SweepEvents {
    void* context;  // handed to each
    // On one of the sweep's threads, as soon as the result at `index` is
    // known (several threads may call it at once, each for a result of its
    // own); it should only pass the index on. Null: not told.
    void (*known)(void* context, uint32_t index);
    // With `trace`: on the thread that asks, once the address at `index` is
    // resolved, before its questions: `given` is the address as given, kept
    // until the check ends; `check` tells whether it is a host name and its
    // record whether it was asked, at which address (not asked: the name does
    // not resolve, and nothing is sent). Null: not told.
    void (*asking)(void* context, uint32_t index, const char* given, const CheckedAddress& check);
};

// What startSweep made of the settings, for the front end to tell.
struct SweepPlan {
    uint32_t total;     // addresses in the run
    int jobsWanted;     // checks in flight asked for, at most one per address; one with `trace`
    int jobs;           // in flight at most: fewer where the engine keeps fewer
    // Addresses of a directly attached network wait for their first answer at
    // most `onLinkWaiting` at once, so that the kernel's neighbour table holds
    // them: half of `neighbourLimit` (gc_thresh3 when it could be read, else
    // the kernel's default). `onLinkNetwork`/`onLinkPrefix`: the first such
    // network the list reaches; prefix 0 when none.
    int onLinkWaiting;
    uint32_t onLinkNetwork;
    int onLinkPrefix;
    int neighbourLimit;
    bool neighbourLimitRead;
};

enum SweepStart {
    SWEEP_STARTED,
    SWEEP_NO_THREAD,           // no thread could be started; nothing is checked
    SWEEP_SETTINGS_REFUSED,    // attempts, wait or a community out of range
};

enum SweepWait {
    SWEEP_RESULT_KNOWN,
    SWEEP_STILL_RUNNING,  // the time given passed first
    SWEEP_INTERRUPTED,    // interruptSweep: sweepResult says what is known
};

// One address of the run.
struct SweepSlot {
    CheckedAddress checked;
    bool known;        // the result is in `checked`, which no thread changes again
    uint32_t begunAs;  // its place in checkTimes, in the order checks began
    uint32_t target;   // the address to ask, once known
};

// The sweep's own; a front end reads it only through the functions below.
struct Sweep {
    // Results wait here until the front end takes them: a slot for each
    // address, so that no check ever waits for the output, however long an
    // early printer takes.
    SweepSlot slots[ADDRESS_LIMIT];
    // When each check began and ended, in the order they began, for the
    // estimate: dense, so that the progress copies them at once.
    CheckTimes checkTimes[ADDRESS_LIMIT];
    CheckTimes timesNow[ADDRESS_LIMIT];  // readSweepProgress's copy
    // The names resolved, in the order they were, for the engine to take.
    uint32_t resolvedNames[ADDRESS_LIMIT];
    SweepSettings settings;
    // How every check of the run asks, from `settings`.
    SnmpSettings asking;
    // The replies of the checks asked in turn.
    SnmpReplyRoom turnRoom;
    SweepEvents events;
    SweepPlan plan;
    ProgressSchedule schedule;
    ProgressReplay replay;  // where readSweepProgress estimates
    // What the engine's threads keep while they run the checks in flight.
    EngineRoom engine;
    OnLinkNetworks onLinkNetworks;
    Workers workers;
    int engineThreadCount;
    uint64_t startedAt;
    std::atomic<bool> interrupted;
    // All below under the shared lock.
    uint32_t nameCount;
    uint32_t turnCursor;       // checks in turn: the next address
    uint32_t plainCursor;      // the engine: the next address that needs no resolving
    uint32_t nameCursor;       // the resolvers: the next host name
    uint32_t resolvedFirst;    // of resolvedNames: the next the engine takes
    uint32_t resolvedLast;
    uint32_t namesUnresolved;  // not yet through a resolver
    uint32_t begunCount;       // checks begun (a name's with its resolving)
    uint32_t knownCount;       // results known, in any order
    uint32_t suitableCount;
    int engineThreadsTaken;
    unsigned enginesWaiting;   // of the engine's threads, those told "not yet" since (a bit each)
};

SweepStart startSweep(Sweep& sweep, const SweepSettings& settings, const SweepEvents& events);
const SweepPlan& sweepPlan(const Sweep& sweep);
// Waits up to `milliseconds` (-1: no limit) for the result at `index`.
SweepWait waitForResult(Sweep& sweep, uint32_t index, int milliseconds);
// The result at `index`, or nullptr while it is not known.
const CheckedAddress* sweepResult(Sweep& sweep, uint32_t index);
// The address at `index` as given: its text, or for a member of a block or
// range its four numbers, written into `dotted`.
const char* sweepAddressGiven(const Sweep& sweep, uint32_t index, char (&dotted)[DOTTED_CAPACITY]);
// The row of an address whose check an interruption left out: the address as
// given, its label, and nothing found (`leftOut`); from what the layout gave
// the slot, which no check writes to.
void sweepNotChecked(const Sweep& sweep, uint32_t index, CheckedAddress& row);
ProgressCounts readSweepProgress(Sweep& sweep);
void interruptSweep(Sweep& sweep);
void endSweep(Sweep& sweep);
