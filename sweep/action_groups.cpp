#include "sweep/action_groups.h"

#include <cstring>

#include "check/advice.h"
#include "sweep/summary.h"

namespace {

// The groups that no advice row makes.
struct OwnGroup {
    const char* brief;
    const char* germanBrief;
    const char* germanNote;
};
const OwnGroup readyGroup = {"ready to use", "Bereit f\374r Quorvex",
                             "Die Kennungen stehen in der Tabelle; der Dialog legt sie ebenso in die Zwischenablage."};
const OwnGroup notCheckedGroup = {"not checked (interrupted)", "Nicht gepr\374ft (abgebrochen)",
                                  "Der Lauf wurde abgebrochen, bevor diese Adressen gepr\374ft waren: pr\374fen Sie "
                                  "sie erneut."};
// A failure the advice table has no row for, which should never be.
const OwnGroup otherGroup = {"see the finding", "Siehe Befund", nullptr};

// The group of the advice table's row: a brief opens a group where it first
// stands; a row with a brief met before joins that row's group.
int groupOfAdviceRow(int row) {
    int group = ACTION_READY;
    for (int i = 0; i < findingAdviceCount(); ++i) {
        int first = i;
        for (int j = 0; j < i && first == i; ++j)
            if (std::strcmp(findingAdviceAt(j).germanBrief, findingAdviceAt(i).germanBrief) == 0) first = j;
        if (first == i) ++group;
        if (i == row) return first == i ? group : groupOfAdviceRow(first);
    }
    return -1;
}

// How many groups the advice's briefs make.
int adviceGroupCount() {
    int count = 0;
    for (int i = 0; i < findingAdviceCount(); ++i) {
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j)
            seen = std::strcmp(findingAdviceAt(j).germanBrief, findingAdviceAt(i).germanBrief) == 0;
        if (!seen) ++count;
    }
    return count;
}

// The first advice row of the group, or -1 for the groups of their own.
int firstRowOfGroup(int group) {
    for (int i = 0; i < findingAdviceCount(); ++i)
        if (groupOfAdviceRow(i) == group) return i;
    return -1;
}

const OwnGroup* ownGroup(int group) {
    if (group == ACTION_READY) return &readyGroup;
    if (group == actionNotCheckedGroup()) return &notCheckedGroup;
    if (group == actionNotCheckedGroup() + 1) return &otherGroup;
    return nullptr;
}

int adviceRowIndex(const FindingAdvice* advice) {
    for (int i = 0; i < findingAdviceCount(); ++i)
        if (&findingAdviceAt(i) == advice) return i;
    return -1;
}

// The address a run holds: a member's or an address's four numbers, or a name.
bool extendsRun(const AddressRun& run, const CheckedAddress& checked) {
    return run.name == nullptr && !checked.hostName && checked.record.askedAddress == run.last + 1;
}

void writeDotted(std::FILE* out, uint32_t address) {
    std::fprintf(out, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255, (address >> 8) & 255, address & 255);
}

}  // namespace

int actionGroupCount() { return actionNotCheckedGroup() + 2; }

int actionNotCheckedGroup() { return adviceGroupCount() + 1; }

int actionGroupOf(const CheckedAddress& checked) {
    if (checked.leftOut) return actionNotCheckedGroup();
    if (checked.record.result == CHECK_OK) return ACTION_READY;
    const int row = adviceRowIndex(findAdvice(checked.record.finding));
    return row < 0 ? actionNotCheckedGroup() + 1 : groupOfAdviceRow(row);
}

const char* actionGroupBrief(int group) {
    if (const OwnGroup* own = ownGroup(group)) return own->brief;
    const int row = firstRowOfGroup(group);
    return row < 0 ? "" : findingAdviceAt(row).brief;
}

const char* actionGroupGermanBrief(int group) {
    if (const OwnGroup* own = ownGroup(group)) return own->germanBrief;
    const int row = firstRowOfGroup(group);
    return row < 0 ? "" : findingAdviceAt(row).germanBrief;
}

const char* actionGroupGermanNote(int group) {
    const OwnGroup* own = ownGroup(group);
    return own != nullptr ? own->germanNote : nullptr;
}

void addToActionGroup(ActionGroups& groups, const CheckedAddress& checked) {
    const int index = actionGroupOf(checked);
    if (index < 0 || index >= ACTION_GROUP_LIMIT) return;
    ActionGroup& group = groups.groups[index];
    ++group.count;
    if (!checked.leftOut) {
        const int result = summaryResultIndex(checked.record.result);
        if (result >= 0) group.results |= uint64_t{1} << result;
        const int row = adviceRowIndex(findAdvice(checked.record.finding));
        if (row >= 0 && row < 64) group.advice |= uint64_t{1} << row;
    }
    if (group.lastRun != 0 && extendsRun(groups.runs[group.lastRun - 1], checked)) {
        ++groups.runs[group.lastRun - 1].last;
        return;
    }
    if (groups.runCount == ACTION_RUN_LIMIT) {
        ++group.unnamed;
        return;
    }
    AddressRun& run = groups.runs[groups.runCount++];
    run.first = run.last = checked.record.askedAddress;
    run.name = checked.hostName ? checked.text : nullptr;
    run.next = 0;
    if (group.lastRun != 0) {
        groups.runs[group.lastRun - 1].next = groups.runCount;
    } else {
        group.firstRun = groups.runCount;
    }
    group.lastRun = groups.runCount;
}

void writeGroupAddresses(std::FILE* out, const ActionGroups& groups, int index, const char* dash, const char* more,
                         TextStyle style) {
    const ActionGroup& group = groups.groups[index];
    const char* between = "";
    for (int32_t at = group.firstRun; at != 0; at = groups.runs[at - 1].next) {
        const AddressRun& run = groups.runs[at - 1];
        std::fputs(between, out);
        between = ", ";
        if (run.name != nullptr) {
            writeTypedText(out, run.name, style);
            continue;
        }
        writeDotted(out, run.first);
        if (run.last == run.first) continue;
        writeConsoleText(out, dash, style);
        // Within the last number, as a range is typed: 10.0.0.1-9.
        if ((run.first >> 8) == (run.last >> 8)) {
            std::fprintf(out, "%u", run.last & 255);
        } else {
            writeDotted(out, run.last);
        }
    }
    if (group.unnamed > 0) {
        char said[64];
        std::snprintf(said, sizeof said, more, group.unnamed);
        std::fputs(between, out);
        writeConsoleText(out, said, style);
    }
}
