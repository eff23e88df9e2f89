#include "sweep/sweep.h"

#include <cstring>

#include "check/address_text.h"
#include "check/check_target.h"
#include "check/printer_check.h"
#include "engine/engine.h"

namespace {

// Host names are resolved by threads of their own that run ahead of the
// checks, so that a slow resolver holds up only the names it is asked about,
// never the checks in flight beside them.
enum { RESOLVER_THREADS = 8 };

// Before the threads start: each address of the list in its slot, with the
// address to ask unless it is a host name.
void layOutSlots(Sweep& sweep) {
    const AddressList& list = *sweep.settings.addresses;
    int entryCursor = 0;
    uint32_t entryOffset = 0;
    sweep.nameCount = 0;
    for (uint32_t index = 0; index < sweep.plan.total; ++index) {
        const AddressEntry& entry = list.entries[entryCursor];
        SweepSlot& slot = sweep.slots[index];
        CheckedAddress& checked = slot.checked;
        slot.known = false;
        checked.text = entry.text;
        checked.label = entry.label;
        checked.leftOut = false;
        slot.target = entry.first + entryOffset;
        checked.hostName =
            entry.text != nullptr && readAddressText(entry.text, slot.target) == ADDRESS_TEXT_HOST_NAME;
        // Four numbers name their address from the start; a name's is known once it resolves.
        checked.record.askedAddress = checked.hostName ? 0 : slot.target;
        if (checked.hostName) ++sweep.nameCount;
        if (++entryOffset == entry.count) {
            ++entryCursor;
            entryOffset = 0;
        }
    }
    sweep.namesUnresolved = sweep.nameCount;
}

// Milliseconds since the run started, which the estimate's times count from.
uint32_t sinceStart(const Sweep& sweep) { return static_cast<uint32_t>(monotonicMilliseconds() - sweep.startedAt); }

// With the lock held: the check of the slot at `index` begins.
void beginSlot(Sweep& sweep, uint32_t index) {
    SweepSlot& slot = sweep.slots[index];
    slot.begunAs = sweep.begunCount++;
    sweep.checkTimes[slot.begunAs] = {sinceStart(sweep), CHECK_IN_FLIGHT, 0};
}

// The check at `index` has ended, its record written: its result is known
// from here on, unless the run was interrupted first. `paced`: how many of its
// datagrams took their turn at the rate.
void endCheck(Sweep& sweep, uint32_t index, int paced) {
    SweepSlot& slot = sweep.slots[index];
    const uint32_t ended = sinceStart(sweep);
    lockShared();
    const bool kept = !sweep.interrupted;
    if (kept) {
        sweep.checkTimes[slot.begunAs].ended = ended;
        sweep.checkTimes[slot.begunAs].paced = static_cast<uint32_t>(paced);
        slot.known = true;
        ++sweep.knownCount;
        if (slot.checked.record.result == CHECK_OK) ++sweep.suitableCount;
        wakeShared();
    }
    unlockShared();
    if (kept && sweep.events.known != nullptr) sweep.events.known(sweep.events.context, index);
}

// Takes the next address of the list; false when none is left or the run is
// interrupted.
bool takeInTurn(Sweep& sweep, uint32_t& index) {
    lockShared();
    const bool taken = !sweep.interrupted && sweep.turnCursor < sweep.plan.total;
    if (taken) {
        index = sweep.turnCursor++;
        beginSlot(sweep, index);
    }
    unlockShared();
    return taken;
}

// One check after another, each resolved, asked and waited for in turn.
void runChecksInTurn(void* argument) {
    Sweep& sweep = *static_cast<Sweep*>(argument);
    uint32_t index;
    while (takeInTurn(sweep, index)) {
        CheckedAddress& checked = sweep.slots[index].checked;
        // The trace reads the address as given until the check ends.
        char dotted[DOTTED_CAPACITY];
        const char* given = sweepAddressGiven(sweep, index, dotted);
        uint32_t address = 0;
        const CheckTarget target = findCheckTarget(given, address);
        if (target == TARGET_FOUND) {
            checked.record.asked = true;
            checked.record.askedAddress = address;
        } else {
            recordNoTarget(target, checked.record);
        }
        if (sweep.settings.trace && sweep.events.asking != nullptr)
            sweep.events.asking(sweep.events.context, index, given, checked);
        if (target == TARGET_FOUND) askPrinter(address, checked.record, sweep.asking, sweep.turnRoom);
        endCheck(sweep, index, 0);
    }
}

// With the lock held: the engine threads told "not yet" may start a check
// now, or learn that none is left.
void wakeWaitingEngines(Sweep& sweep) {
    for (int thread = 0; sweep.enginesWaiting != 0; ++thread) {
        if ((sweep.enginesWaiting & (1u << thread)) == 0) continue;
        engineWake(sweep.engine.sockets, thread);
        sweep.enginesWaiting &= ~(1u << thread);
    }
}

// With the lock held: a name resolved, into resolvedNames by its place in
// the list. The resolvers take names in the list's order, so it goes at most
// a few places back.
void addResolvedName(Sweep& sweep, uint32_t index) {
    uint32_t place = sweep.resolvedLast++;
    for (; place > sweep.resolvedFirst && sweep.resolvedNames[place - 1] > index; --place)
        sweep.resolvedNames[place] = sweep.resolvedNames[place - 1];
    sweep.resolvedNames[place] = index;
}

// One of the resolvers: takes the next host name of the list, and hands it to
// the engine once resolved; a name that names no printer ends here and then.
void resolveAhead(void* argument) {
    Sweep& sweep = *static_cast<Sweep*>(argument);
    lockShared();
    for (;;) {
        while (sweep.nameCursor < sweep.plan.total && !sweep.slots[sweep.nameCursor].checked.hostName)
            ++sweep.nameCursor;
        if (sweep.interrupted || sweep.nameCursor == sweep.plan.total) break;
        const uint32_t index = sweep.nameCursor++;
        beginSlot(sweep, index);
        unlockShared();
        SweepSlot& slot = sweep.slots[index];
        CheckedAddress& checked = slot.checked;
        const CheckTarget target = findCheckTarget(checked.text, slot.target);
        const bool found = target == TARGET_FOUND;
        if (found) {
            checked.record.askedAddress = slot.target;
        } else {
            recordNoTarget(target, checked.record);
            endCheck(sweep, index, 0);
        }
        lockShared();
        if (found) addResolvedName(sweep, index);
        --sweep.namesUnresolved;
        wakeShared();
        wakeWaitingEngines(sweep);
    }
    unlockShared();
}

// The engine's feed: the next address, or resolved name, in the order of the
// list; a resolved name waits for the addresses listed before it, but not
// for names still resolving there. While a name is resolving and nothing else
// is left, "not yet": the engine's thread goes on with its checks, and is
// woken when the name has resolved or failed.
EngineFeedAnswer nextForEngine(void* argument, int thread, uint32_t& id, uint32_t& address, CheckRecord*& record) {
    Sweep& sweep = *static_cast<Sweep*>(argument);
    lockShared();
    const uint32_t total = sweep.plan.total;
    while (sweep.plainCursor < total && sweep.slots[sweep.plainCursor].checked.hostName) ++sweep.plainCursor;
    const bool plain = sweep.plainCursor < total;
    EngineFeedAnswer answer = FEED_CHECK;
    if (sweep.interrupted) {
        answer = FEED_NONE;
    } else if (sweep.resolvedFirst < sweep.resolvedLast &&
               (!plain || sweep.resolvedNames[sweep.resolvedFirst] < sweep.plainCursor)) {
        id = sweep.resolvedNames[sweep.resolvedFirst++];
    } else if (plain) {
        id = sweep.plainCursor++;
        beginSlot(sweep, id);
    } else {
        answer = sweep.namesUnresolved > 0 ? FEED_NOT_YET : FEED_NONE;
    }
    if (answer == FEED_NOT_YET) {
        sweep.enginesWaiting |= 1u << thread;
    } else {
        sweep.enginesWaiting &= ~(1u << thread);
    }
    unlockShared();
    if (answer != FEED_CHECK) return answer;
    address = sweep.slots[id].target;
    record = &sweep.slots[id].checked.record;
    return FEED_CHECK;
}

void endedInEngine(void* argument, uint32_t id, const CheckRecord&, int paced) {
    endCheck(*static_cast<Sweep*>(argument), id, paced);
}

bool onLinkAddress(const Sweep& sweep, uint32_t address) {
    return onLinkNetworkOf(sweep.onLinkNetworks, address, 1) >= 0;
}

bool onLinkForEngine(void* argument, uint32_t address) {
    return onLinkAddress(*static_cast<const Sweep*>(argument), address);
}

bool stoppedForEngine(void* argument) { return static_cast<const Sweep*>(argument)->interrupted; }

// One of the engine's threads: each takes the next number.
void runChecksInFlight(void* argument) {
    Sweep& sweep = *static_cast<Sweep*>(argument);
    lockShared();
    const int thread = sweep.engineThreadsTaken++;
    unlockShared();
    const EngineFeed feed = {argument,
                             nextForEngine,
                             endedInEngine,
                             sweep.onLinkNetworks.count > 0 ? onLinkForEngine : nullptr,
                             sweep.plan.onLinkWaiting,
                             stoppedForEngine};
    runEngine(sweep.engine, thread, sweep.engineThreadCount, sweep.plan.jobs, sweep.settings.rate, feed, sweep.asking);
}

// How many addresses on a directly attached network may wait for their first
// answer at once, so that the kernel's neighbour table holds them (names that
// resolve there count too), and the first such network the list reaches.
// `allOnLink`: every address given lies there.
void planNeighbours(Sweep& sweep, bool& allOnLink) {
    SweepPlan& plan = sweep.plan;
    const AddressList& list = *sweep.settings.addresses;
    readOnLinkNetworks(sweep.onLinkNetworks);
    const int read = readNeighbourLimit(NEIGHBOUR_LIMIT_PATH);
    plan.neighbourLimitRead = read > 0;
    plan.neighbourLimit = read > 0 ? read : NEIGHBOUR_LIMIT_DEFAULT;
    plan.onLinkWaiting = onLinkWaitingLimit(plan.jobs, plan.neighbourLimit);
    int network = -1;
    allOnLink = list.entryCount > 0;
    for (int entry = 0; entry < list.entryCount; ++entry) {
        const AddressEntry& e = list.entries[entry];
        if (network < 0) network = onLinkNetworkOf(sweep.onLinkNetworks, e.first, e.count);
        if (e.count == 0 || !onLinkAddress(sweep, e.first) || !onLinkAddress(sweep, e.first + (e.count - 1)))
            allOnLink = false;
    }
    if (network < 0) return;
    plan.onLinkNetwork = sweep.onLinkNetworks.network[network];
    for (uint32_t mask = sweep.onLinkNetworks.mask[network]; mask != 0; mask <<= 1) ++plan.onLinkPrefix;
}

}  // namespace

bool sweepAsking(const SweepSettings& settings, SnmpSettings& asking) {
    asking = snmpDefaultSettings();
    if (settings.trace) asking.tracer = settings.tracer;
    return (settings.communityCount == 0 ||
            snmpSetCommunities(asking, settings.communities, settings.communityCount)) &&
           snmpSetAttempts(asking, settings.attempts) && snmpSetTimeoutMilliseconds(asking, settings.timeoutMilliseconds);
}

void setSweepDefaults(SweepSettings& settings) {
    settings = SweepSettings{};
    settings.attempts = SNMP_ATTEMPTS;
    settings.timeoutMilliseconds = SNMP_TIMEOUT_MILLISECONDS;
    settings.rate = SWEEP_DEFAULT_RATE;
}

SweepStart startSweep(Sweep& sweep, const SweepSettings& settings, const SweepEvents& events) {
    endSweep(sweep);
    if (!sweepAsking(settings, sweep.asking)) return SWEEP_SETTINGS_REFUSED;
    lockShared();
    sweep.interrupted = false;
    unlockShared();
    sweep.settings = settings;
    sweep.events = events;
    SweepPlan& plan = sweep.plan;
    plan = SweepPlan{};
    plan.total = settings.addresses->total;
    sweep.turnCursor = sweep.plainCursor = sweep.nameCursor = 0;
    sweep.resolvedFirst = sweep.resolvedLast = 0;
    sweep.begunCount = sweep.knownCount = sweep.suitableCount = 0;
    sweep.engineThreadsTaken = 0;
    sweep.enginesWaiting = 0;
    sweep.onLinkNetworks.count = 0;

    // A trace tells question after question, attempt after attempt, as they
    // happen: it is read in order only when one check runs at a time. One
    // address needs no engine: its check's thread and socket are all it takes.
    const bool inTurn = settings.trace || settings.jobs == 1 || plan.total == 1;
    plan.jobsWanted = settings.jobs != 0 ? settings.jobs : ENGINE_CHECK_LIMIT;
    if (static_cast<uint32_t>(plan.jobsWanted) > plan.total) plan.jobsWanted = static_cast<int>(plan.total);
    bool allOnLink = false;
    if (inTurn) {
        plan.jobsWanted = plan.jobs = 1;
    } else {
        plan.jobs = plan.jobsWanted <= ENGINE_CHECK_LIMIT ? plan.jobsWanted : ENGINE_CHECK_LIMIT;
        planNeighbours(sweep, allOnLink);
    }
    ProgressSchedule& schedule = sweep.schedule;
    schedule.settings = &sweep.asking;
    schedule.checks = sweep.timesNow;
    // The estimate knows no bound that holds only some of the checks.
    schedule.jobs = allOnLink ? plan.onLinkWaiting : plan.jobs;
    schedule.rate = inTurn ? 0 : settings.rate;

    layOutSlots(sweep);
    sweep.startedAt = monotonicMilliseconds();
    sweep.engineThreadCount = inTurn ? 1 : engineThreads(plan.jobs, settings.rate);
    // Threads that could not start leave their share of the checks in flight
    // unused; the others still take every check.
    const uint32_t names = sweep.nameCount;
    if (startWorkers(sweep.workers, sweep.engineThreadCount, inTurn ? runChecksInTurn : runChecksInFlight,
                     &sweep) == 0 ||
        (!inTurn && names > 0 &&
         startWorkers(sweep.workers, names < RESOLVER_THREADS ? static_cast<int>(names) : RESOLVER_THREADS,
                      resolveAhead, &sweep) == 0)) {
        interruptSweep(sweep);
        endSweep(sweep);
        return SWEEP_NO_THREAD;
    }
    return SWEEP_STARTED;
}

const SweepPlan& sweepPlan(const Sweep& sweep) { return sweep.plan; }

SweepWait waitForResult(Sweep& sweep, uint32_t index, int milliseconds) {
    const uint64_t until = milliseconds < 0 ? 0 : monotonicMilliseconds() + static_cast<uint64_t>(milliseconds);
    lockShared();
    SweepWait outcome = SWEEP_STILL_RUNNING;
    for (;;) {
        if (sweep.interrupted) {
            outcome = SWEEP_INTERRUPTED;
            break;
        }
        if (sweep.slots[index].known) {
            outcome = SWEEP_RESULT_KNOWN;
            break;
        }
        if (milliseconds < 0) {
            waitShared(-1);
            continue;
        }
        const uint64_t now = monotonicMilliseconds();
        if (now >= until) break;
        waitShared(static_cast<int>(until - now));
    }
    unlockShared();
    return outcome;
}

const CheckedAddress* sweepResult(Sweep& sweep, uint32_t index) {
    lockShared();
    const bool known = sweep.slots[index].known;
    unlockShared();
    return known ? &sweep.slots[index].checked : nullptr;
}

// A slot's text and, for a member of a block or range, its target are written
// before the threads start; only a host name's target changes.
const char* sweepAddressGiven(const Sweep& sweep, uint32_t index, char (&dotted)[DOTTED_CAPACITY]) {
    const SweepSlot& slot = sweep.slots[index];
    if (slot.checked.text != nullptr) return slot.checked.text;
    formatDotted(slot.target, dotted);
    return dotted;
}

void sweepNotChecked(const Sweep& sweep, uint32_t index, CheckedAddress& row) {
    const SweepSlot& slot = sweep.slots[index];
    row = CheckedAddress{};
    row.text = slot.checked.text;
    row.label = slot.checked.label;
    row.hostName = slot.checked.hostName;
    if (!row.hostName) row.record.askedAddress = slot.target;
    row.leftOut = true;
}

ProgressCounts readSweepProgress(Sweep& sweep) {
    ProgressCounts counts;
    const uint64_t now = monotonicMilliseconds();
    lockShared();
    counts.total = sweep.plan.total;
    counts.checked = sweep.knownCount;
    counts.suitable = sweep.suitableCount;
    counts.elapsedMilliseconds = now - sweep.startedAt;
    sweep.schedule.begun = sweep.begunCount;
    sweep.schedule.waiting = sweep.plan.total - sweep.begunCount;
    std::memcpy(sweep.timesNow, sweep.checkTimes, sizeof sweep.checkTimes[0] * sweep.begunCount);
    unlockShared();
    counts.leftMilliseconds = estimateTimeLeft(sweep.schedule, static_cast<uint32_t>(now - sweep.startedAt), sweep.replay);
    return counts;
}

void interruptSweep(Sweep& sweep) {
    lockShared();
    sweep.interrupted = true;
    wakeShared();
    wakeWaitingEngines(sweep);
    unlockShared();
}

void endSweep(Sweep& sweep) { joinWorkers(sweep.workers); }
