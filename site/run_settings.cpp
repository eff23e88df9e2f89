/*
 * Fills the wait and attempts fields with the sweep's defaults, and turns what the fields hold
 * back into the settings of a run or search. Reading starts from the defaults, overwrites them
 * field by field and stops at the first field refused, with a message. The settings point to the
 * caller's address list and communities instead of holding them, so both must stay in place as
 * long as the settings are used.
 */
#include "site/run_settings.h"

#include "check/texts.h"
#include "site/site_resource.h"
#include "sweep/typed_settings.h"
#include "ui/message_box.h"

namespace {

enum { FIELD_CHARACTERS = 64, COMMUNITY_FIELD_CHARACTERS = 1024 };

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Several, separated by blanks; none: "public".
bool readCommunities(HWND window, RunCommunities& communities, SweepSettings& settings) {
    wchar_t wide[COMMUNITY_FIELD_CHARACTERS];
    GetDlgItemTextW(window, IDC_SITE_COMMUNITY, wide, COMMUNITY_FIELD_CHARACTERS);
    // One UTF-16 unit becomes at most three bytes of UTF-8, so a full field fits.
    char typed[3 * COMMUNITY_FIELD_CHARACTERS];
    if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, typed, sizeof typed, nullptr, nullptr) == 0) return false;
    SecureZeroMemory(wide, sizeof wide);
    int count = 0;
    bool fine = true;
    for (char* word = typed; *word && fine;) {
        while (isBlank(*word)) ++word;
        if (*word == 0) break;
        char* end = word;
        while (*end != 0 && !isBlank(*end)) ++end;
        const int length = static_cast<int>(end - word);
        // The length is in UTF-8 bytes: 16 umlauts make 32 octets and pass, 17 do not. A word too
        // many refuses the whole field instead of being dropped.
        fine = count < SNMP_COMMUNITIES && length <= COMMUNITY_OCTETS;
        if (fine) {
            // The count given to lstrcpynA includes the terminator, which the word does not have
            // in `typed`.
            lstrcpynA(communities.text[count], word, length + 1);
            settings.communities[count] = communities.text[count];
            ++count;
        }
        word = end;
    }
    SecureZeroMemory(typed, sizeof typed);
    settings.communityCount = count;
    return fine;
}

void tellTyped(int stringId, const char* typed, char* message, int capacity) {
    const DWORD_PTR values[] = {reinterpret_cast<DWORD_PTR>(typed)};
    formatString(stringId, values, message, capacity);
}

}  // namespace

void showDefaultSettings(HWND window) {
    SweepSettings defaults;
    setSweepDefaults(defaults);
    // Seconds as German writes them: 5, or 2,5.
    char seconds[FIELD_CHARACTERS];
    const int whole = defaults.timeoutMilliseconds / 1000, thousandths = defaults.timeoutMilliseconds % 1000;
    if (thousandths == 0) {
        wsprintfA(seconds, "%d", whole);
    } else {
        wsprintfA(seconds, "%d,%03d", whole, thousandths);
        // 2500 gives "2,500" and then "2,5"; 2050 gives "2,05". The loop needs no other end, as
        // the thousandths are not zero here.
        for (int end = lstrlenA(seconds) - 1; seconds[end] == '0'; --end) seconds[end] = 0;
    }
    SetDlgItemTextA(window, IDC_SITE_TIMEOUT, seconds);
    SetDlgItemInt(window, IDC_SITE_ATTEMPTS, static_cast<UINT>(defaults.attempts), FALSE);
}

bool readRunSettings(HWND window, const AddressList& addresses, RunCommunities& communities, SweepSettings& settings,
                     char* message, int capacity) {
    setSweepDefaults(settings);
    settings.addresses = &addresses;
    char typed[FIELD_CHARACTERS];
    GetDlgItemTextA(window, IDC_SITE_TIMEOUT, typed, sizeof typed);
    if (!readSeconds(typed, settings.timeoutMilliseconds)) {
        tellTyped(IDS_SITE_ERROR_TIMEOUT, typed, message, capacity);
        return false;
    }
    GetDlgItemTextA(window, IDC_SITE_ATTEMPTS, typed, sizeof typed);
    if (!readWholeNumber(typed, 1, 10, settings.attempts)) {
        tellTyped(IDS_SITE_ERROR_ATTEMPTS, typed, message, capacity);
        return false;
    }
    if (!readCommunities(window, communities, settings)) {
        formatString(IDS_SITE_ERROR_COMMUNITY, nullptr, message, capacity);
        return false;
    }
    return true;
}
