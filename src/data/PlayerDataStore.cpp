/*
 * Keeps the player's values and moves them between the local prefs, the account database and the
 * host page. An empty MYUID means a guest, whose values live in the prefs. After a sign-in,
 * SetUser fills localUserData from the account record; plain reads come from that copy, and writes
 * change it first and then reach the database through CloudClient, some after a delay. Calls to
 * the page are answered later through OnHostMessage, which finds the waiting callback by request
 * id or, for some kinds, by order. The shared state sits in the current World's
 * PlayerDataStoreStatics.
 */
#include "data/PlayerDataStore.h"

#include "catalogue/WeaponCarrier.h"
#include "data/CloudClient.h"
#include "data/JsonAndDictionary.h"
#include "data/NewEncryptor.h"
#include "data/RandomStringGenerator.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/World.h"
#include "services/cloud/DatabaseClient.h"
#include "services/host/HostPage.h"
#include "services/host/PendingReplies.h"
#include "services/realtime/RealtimeClient.h"
#include "services/tween/Tweens.h"
#include "shell/AlltimeUIManager.h"
#include "shell/DateFormat.h"
#include "shell/DebugNew.h"
#include "shell/PointerLock.h"
#include "shell/SdkManager.h"
#include "shell/TextHelpers.h"
#include "shell/TextPattern.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>
#include <string_view>
#include <cctype>
#include <charconv>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <set>

namespace zarn {

namespace {

// A debounced write waiting for its delay: it remembers the account it was made for.
struct PendingWrite {
    // MYUID at the time the write was queued; by the time the timer fires another account may be
    // signed in.
    std::string uid;
    std::string value;
    PlayerDataStore::SetCallback call;
    // Must be killed when the entry is dropped: the timer finds its entry by key, so a stale one
    // would send a newer write of the same key too early.
    services::tween::Tween timer;
};

// One accepted sign-in report: who is signing in, and who waits for the answer.
struct SignInAttempt {
    std::string uid;
    // Until this is set, callers queue in `waiting`; afterwards a late caller gets `result`
    // straight away.
    bool done = false;
    std::string result;
    std::vector<PlayerDataStore::SetCallback> waiting;

    // The result is stored and the list moved out before a callback runs, so a callback that
    // reports the same sign-in again finds it finished and cannot change the list being walked. A
    // second Answer, as a superseded attempt gets when its record read returns, finds nobody
    // waiting and so calls nobody twice.
    void Answer(const std::string& answer) {
        done = true;
        result = answer;
        auto callbacks = std::move(waiting);
        waiting.clear();
        for (auto& call : callbacks)
            if (call) call(answer);
    }
};

// An account id asked of the page for one e-mail.
struct IdLookup {
    std::string email;
    PlayerDataStore::StringCallback call;
    // In unscaled seconds, from ReplyDeadline; the entry is overdue once the clock reaches it.
    double deadline = 0;
};

// A friend request waiting for the page's word that it was sent.
struct FriendRequest {
    PlayerDataStore::StringCallback then;
    double deadline = 0;
};

// Why the last save failed, and whether the player was told since one worked.
struct SaveState {
    // Empty when the last save worked.
    std::string error;
    bool reported = false;
};

struct PlayerDataStoreStatics {
    std::string MYUID;
    std::map<std::string, std::string> localUserData;
    std::map<std::string, PendingWrite> debouncers;
    bool lockCoins = false;
    engine::Ref<PlayerDataStore> Instance;
    User currentUser;
    engine::Event<const User&, bool> OnUserChanged;
    // The lowest float, so the first sign-in is not taken for a repeat of an earlier one.
    float googleLoginTimer = std::numeric_limits<float>::lowest();
    std::shared_ptr<SignInAttempt> signIn;
    int setUserGeneration = 0; // a record read answered after a newer sign-in or a sign-out is dropped
    // The delayed session count of the latest sign-in; a new sign-in kills the one before.
    services::tween::Tween sessionTimer;

    // Requests waiting for the page, by request id; each one times out.
    services::host::PendingReplies getCallbackDictionary;
    services::host::PendingReplies setCallbackDictionary;
    services::host::PendingReplies setCallbackDictionaryNew;
    // Set once Bridge has added the expiry hook to this World, so the hook is not added twice.
    bool expiryHooked = false;
    // Single pending callbacks: a new request of the kind replaces the old one.
    PlayerDataStore::StringCallback onLoginGoogle;
    services::host::PendingReply currentGetPromoCallback;
    // Id lookups and friend requests waiting for the page, oldest first: a page
    // may be asked again before it answers, and each answer has one caller.
    std::deque<IdLookup> idLookups;
    std::deque<FriendRequest> friendRequests;
    std::map<std::string, std::string> usernameCache;
    PlayerDataStore::PanelHooks panelHooks;
    // Saving the local store and writing to the account fail separately.
    SaveState local, account;
    // Real time before which LateUpdate does not save again; 0 lets the first save through at
    // once.
    float nextLocalSaveAt = 0;
    bool damagedPrefsReported = false;
};

// Declared early because NoteSave needs it; the body stands further down with the page helpers.
void Notify(const std::string& text, bool isError);

// Stores the error each time but tells the player once per run of failures. With fail, fail,
// success, fail, the first and the fourth call notify, because the success resets `reported`.
void NoteSave(SaveState& state, const std::string& error) {
    state.error = error;
    if (error.empty()) {
        state.reported = false;
        return;
    }
    if (state.reported) return;
    state.reported = true;
    DebugNew::LogError(PlayerDataStore::SAVE_FAILED_TEXT + error);
    Notify(PlayerDataStore::SAVE_FAILED_TEXT + error, true);
}


std::optional<int> ParseWholeNumber(const std::string& text) {
    // Whole decimal numbers only, as the record stores them ("3500", "-1").
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a "-" but no "+", so a leading plus is stepped over by hand; a lone
    // "+" then leaves nothing and is refused below.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text has to be used up: "12a" stops early, and "3000000000" does not fit an int.
    // Both give nullopt, which callers turn into their default.
    if (ec != std::errc{} || ptr != last || first == last) return std::nullopt;
    return value;
}

// Keeps the first `limit` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int limit) {
    if (limit <= 0) return "";
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut below
        // falls only in front of a new character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // With "héllo" and a limit of 2, "é" takes bytes 1 and 2, so the third character starts at
        // byte 3 and "hé" is returned.
        if (seen == limit) return text.substr(0, i);
        ++seen;
    }
    return text;
}

// Counts the bytes that start a character, so "é" counts once although it takes two bytes.
size_t CharacterCount(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void ShowLoading(const std::string& text, bool isLoading, float duration = 0.2f) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->SetLoadingTransition(text, isLoading, {}, duration);
}

// Writes to the account given, whoever is signed in now. The outcome goes into the `account` save
// state: success clears the error, and a failure records the database's reason through the second
// callback. The statics are looked up again when the answer comes, since it may come frames later.
void WriteNow(const std::string& uid, const std::string& varname, const std::string& value,
              PlayerDataStore::SetCallback call) {
    CloudClient::SetUserString(
        uid, varname, value,
        [call = std::move(call)](const std::string& result) {
            if (result == PlayerDataStore::SUCCESS) NoteSave(engine::World::CurrentStatics<PlayerDataStoreStatics>().account, "");
            if (call) call(result);
        },
        [](const std::string& error) { NoteSave(engine::World::CurrentStatics<PlayerDataStoreStatics>().account, error); });
}

// Cancels the delayed write of `varname`: a later write or a delete supersedes
// it. One made for another account is still owed to that account.
void DropPendingWrite(PlayerDataStoreStatics& s, const std::string& varname) {
    auto it = s.debouncers.find(varname);
    if (it == s.debouncers.end()) return;
    // The entry is out of the map before the timer is killed or a write starts, so a callback that
    // sets the same key again starts from a clean slot. When the account is still the same, the
    // write is dropped together with its callback, which is then not called.
    PendingWrite earlier = std::move(it->second);
    s.debouncers.erase(it);
    earlier.timer.Kill();
    if (earlier.uid != s.MYUID) WriteNow(earlier.uid, varname, earlier.value, std::move(earlier.call));
}

// Equip indexes are clamped to the catalogue, wherever they were stored.
int SafeEquipIndex(const std::string& intName, int value) {
    if (intName == "hat") return WeaponCarrier::SafeHatIndex(value);
    if (intName == "emote") return WeaponCarrier::SafeEmoteIndex(value);
    return value;
}

} // namespace

// These accessors return references into the shared state, so assigning through them changes what
// the rest of the store reads. MYUID in particular switches the getters and setters between the
// prefs and the account.
std::string& PlayerDataStore::MYUID() { return engine::World::CurrentStatics<PlayerDataStoreStatics>().MYUID; }
std::map<std::string, std::string>& PlayerDataStore::localUserData() { return engine::World::CurrentStatics<PlayerDataStoreStatics>().localUserData; }
bool& PlayerDataStore::lockCoins() { return engine::World::CurrentStatics<PlayerDataStoreStatics>().lockCoins; }
PlayerDataStore* PlayerDataStore::Instance() { return engine::World::CurrentStatics<PlayerDataStoreStatics>().Instance.get(); }
User& PlayerDataStore::currentUser() { return engine::World::CurrentStatics<PlayerDataStoreStatics>().currentUser; }
engine::Event<const User&, bool>& PlayerDataStore::OnUserChanged() { return engine::World::CurrentStatics<PlayerDataStoreStatics>().OnUserChanged; }

bool PlayerDataStore::IsLoggedIn() { return !MYUID().empty(); }

void PlayerDataStore::Awake() {
    engine::World::CurrentStatics<PlayerDataStoreStatics>().Instance = this;
    auto& prefs = engine::PlayerPrefs::Current();
    // "guestName" is a different key from the "guestNiceName" that Start fills; each gets its own
    // random name.
    if (TextHelpers::IsBlank(prefs.GetString("guestName"))) prefs.SetString("guestName", GetNiceGuestName());
}

// Asks the page for a signed-in user in each case, then builds a guest identity only where the
// channel has no accounts. With accounts, currentUser stays as it is until a sign-in report
// arrives.
void PlayerDataStore::Start() {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    // The flag lives in the World's statics, not in the component, so a second store component in
    // the same World does not repeat the message.
    if (const std::string& damaged = engine::PlayerPrefs::Current().LoadError(); !damaged.empty() && !s.damagedPrefsReported) {
        s.damagedPrefsReported = true;
        Notify(PREFS_DAMAGED_TEXT + damaged, true);
    }
    CallPage("requestUserData", {});
    if (SdkManager::AccountsEnabled()) return;
    auto& prefs = engine::PlayerPrefs::Current();
    std::string guestName = prefs.GetString("guestNiceName");
    if (TextHelpers::IsBlank(guestName)) {
        guestName = GetNiceGuestName();
        prefs.SetString("guestNiceName", guestName);
    }
    std::string channel = SdkManager::SdkTypeName(SdkManager::CurrentSdkType());
    User guest{guestName, channel + "@" + GUEST_EMAIL_DOMAIN, channel + "_empty", GUEST_UID};
    engine::World::CurrentStatics<PlayerDataStoreStatics>().currentUser = guest;
    // "accountCreateDate" marks prefs that have been seeded before. Without this test each start
    // would set elo back to START_ELO and overwrite the creation date.
    if (!prefs.HasKey("accountCreateDate")) {
        prefs.SetString("uid", GUEST_UID);
        prefs.SetString("accountCreateDate", GetCurrentDateInCustomFormat());
        prefs.SetString("profileURL", guest.photoURL);
        prefs.SetString("myUsername", guestName);
        prefs.SetInt("elo", START_ELO);
    }
    engine::World::CurrentStatics<PlayerDataStoreStatics>().currentUser.displayName = RemoveTagsNew(engine::World::CurrentStatics<PlayerDataStoreStatics>().currentUser.displayName);
    // Runs after the prefs are seeded and the name is cleaned, so listeners can read both.
    engine::World::CurrentStatics<PlayerDataStoreStatics>().OnUserChanged.Invoke(engine::World::CurrentStatics<PlayerDataStoreStatics>().currentUser, false);
}

// Saves changed prefs at most once per LOCAL_SAVE_SECONDS; all changes made in between go out in
// one save. Real time is used, so a paused game still saves.
void PlayerDataStore::LateUpdate() {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    const float now = engine::Time::Current().realtimeSinceStartup;
    if (!engine::PlayerPrefs::Current().Dirty() || now < s.nextLocalSaveAt) return;
    // Moved forward before the save, so a save that fails also waits the full interval and is not
    // tried again every frame.
    s.nextLocalSaveAt = now + LOCAL_SAVE_SECONDS;
    SaveLocalValues();
}

bool PlayerDataStore::SaveLocalValues() {
    auto& prefs = engine::PlayerPrefs::Current();
    // With nothing changed there is no work, unless the last save failed; then an explicit call
    // tries again.
    if (!prefs.Dirty() && prefs.SaveError().empty()) return true;
    const bool saved = prefs.Save();
    NoteSave(engine::World::CurrentStatics<PlayerDataStoreStatics>().local, prefs.SaveError());
    return saved;
}

// Joins the two errors with "; " when both stores failed for different reasons, and gives a shared
// reason once. Empty means that the last save to each worked.
std::string PlayerDataStore::SaveError() {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    if (s.local.error.empty()) return s.account.error;
    if (s.account.error.empty() || s.account.error == s.local.error) return s.local.error;
    return s.local.error + "; " + s.account.error;
}

std::string PlayerDataStore::CurrentUsername() {
    if (IsLoggedIn() || SdkManager::AccountsEnabled()) return GetString("myUsername", "");
    auto& prefs = engine::PlayerPrefs::Current();
    if (prefs.HasKey("guestNiceName")) return prefs.GetString("guestNiceName");
    // This name is not stored, so until "guestNiceName" exists each call may return a different
    // one.
    return GetNiceGuestName();
}

std::string PlayerDataStore::GetNiceGuestName() {
    return "Guest" + std::to_string(engine::Random::Current().Range(1, 1000));
}

// Seconds a write of this key waits in SetData; 0 sends it at once. The name is lowered before the
// lookup, so "totalKills" waits 7 seconds, and a new entry in the set has to be spelled in lower
// case.
float PlayerDataStore::DEBOUNCE_TIME(const std::string& varname) {
    static const std::set<std::string> sevenSeconds{"assists",      "totaldeaths",    "totalscore",    "totalkills",
                                                    "chickenkills", "chickenskilled", "totalheadshots"};
    std::string key = TextHelpers::ToLower(varname);
    if (sevenSeconds.count(key)) return 7.0f;
    if (key == "playtime") return 10.0f;
    return 0.0f;
}

// Changes the local copy first, so a read right after the call sees the new value while the
// database write is still to come. Each call for a delayed key restarts its delay: with 7 seconds,
// calls at second 0 and second 5 lead to one write, at second 12, with the later value.
void PlayerDataStore::SetData(const std::string& varname, const std::string& value, SetCallback call) {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    s.localUserData[varname] = value;
    // Has to come before the new entry is made: it kills the old timer and sends on a write still
    // owed to another account, which the assignments below would otherwise overwrite.
    DropPendingWrite(s, varname);
    float delay = DEBOUNCE_TIME(varname);
    if (delay <= 0.01f) {
        WriteNow(s.MYUID, varname, value, std::move(call));
        return;
    }
    PendingWrite& pending = s.debouncers[varname];
    pending.uid = s.MYUID;
    pending.value = value;
    pending.call = std::move(call);
    pending.timer = services::tween::Tweens::DelayedCall(
        delay,
        [varname] {
            auto& st = engine::World::CurrentStatics<PlayerDataStoreStatics>();
            // Found again by key, not captured, because a flush, a delete or a newer write may
            // have taken the entry meanwhile.
            auto it = st.debouncers.find(varname);
            if (it == st.debouncers.end()) return;
            PendingWrite write = std::move(it->second);
            // Erased before the write, so a callback that sets the same key can queue a new entry
            // without losing it here.
            st.debouncers.erase(it);
            WriteNow(write.uid, varname, write.value, std::move(write.call));
        },
        true);
}

// Sends all delayed writes now, each to the account it was queued for. The map is moved out first
// because a write's callback may queue new entries while this loop runs.
void PlayerDataStore::FlushPendingWrites() {
    auto pending = std::move(engine::World::CurrentStatics<PlayerDataStoreStatics>().debouncers);
    // A moved-from map may hold anything, so it is emptied explicitly.
    engine::World::CurrentStatics<PlayerDataStoreStatics>().debouncers.clear();
    for (auto& [varname, write] : pending) {
        write.timer.Kill();
        WriteNow(write.uid, varname, write.value, std::move(write.call));
    }
}

// The delayed writes go out first, while the account they belong to is still signed in; the
// database would refuse them later. MYUID is not cleared here but in OnLoggedOutGoogle, when the
// page reports the sign-out.
void PlayerDataStore::Logout() {
    FlushPendingWrites();
    CallPage("LogoutUser", {});
    CloudClient::Logout();
}

// Returns the first rule broken, or an empty text when both are acceptable. Lengths count
// characters, not bytes: a name needs 2 to 15 and a password at least 6.
std::string PlayerDataStore::UsernamePasswordError(const std::string& username, const std::string& password,
                                                   bool signUp) {
    if (CharacterCount(username) < 2) return "Username is too short";
    if (CharacterCount(username) > 15) return "Username is too long";
    if (CharacterCount(password) < 6) return "Password is too short";
    // "*" is refused only for a new name, so an account that already has one in its name can still
    // sign in.
    std::string forbiddenInName = signUp ? " /|.`,*" : " /|.`,";
    // IsValidString also limits the name to a set of ASCII characters, so "José" passes the length
    // checks but is refused here.
    if (username.find_first_of(forbiddenInName) != std::string::npos || !IsValidString(username))
        return signUp ? "Detected forbidden characters/words in the Username"
                      : "Detected forbidden characters in the Username";
    if (password.find_first_of(" /\"") != std::string::npos)
        return signUp ? "Detected forbidden characters/words in the Password"
                      : "Detected forbidden characters in the Password";
    return "";
}

void PlayerDataStore::UsernameLogin(const std::string& username, const std::string& password, SetCallback then) {
    if (std::string error = UsernamePasswordError(username, password, false); !error.empty()) {
        if (then) then(error);
        return;
    }
    // A username account is an e-mail account under a fixed domain. GetUserIdOfUsername builds the
    // same address to look a player up, so the two must change together.
    CloudClient::EmailPasswordLogin(username + "@" + USERNAME_EMAIL_DOMAIN, password, std::move(then));
}

void PlayerDataStore::UsernameRegister(const std::string& username, const std::string& password, SetCallback then) {
    if (std::string error = UsernamePasswordError(username, password, true); !error.empty()) {
        if (then) then(error);
        return;
    }
    CloudClient::EmailPasswordRegister(username + "@" + USERNAME_EMAIL_DOMAIN, password, std::move(then));
}

// The field order is the one that OnLoggedInGoogle(const std::string&) splits: name, e-mail,
// picture, id.
std::string PlayerDataStore::LoginDataText(const User& user) {
    return user.displayName + "|" + user.email + "|" + user.photoURL + "|" + user.UID;
}

// For a channel without a start balance the result is empty, and the new account's record then
// gets no coins entry at all.
std::optional<int> PlayerDataStore::StartBalance(SdkType channel) {
    switch (channel) {
    case SdkType::Vanilla: return SdkManager::DEFAULT_ZP_VANILLA;
    case SdkType::Poki: return SdkManager::DEFAULT_ZP_POKI;
    case SdkType::Standalone: return SdkManager::DEFAULT_ZP_STANDALONE;
    default: return std::nullopt;
    }
}

void PlayerDataStore::OnLoggedInGoogle(const std::string& loginData) {
    // Split from the right: a "|" in the display name stays in the name.
    std::vector<std::string> fields;
    std::string rest = loginData;
    // Cuts off the last field three times and inserts it in front, so `fields` ends up as e-mail,
    // picture, id. "A|B|mail|pic|id" gives those three and leaves "A|B" as the name. A report with
    // fewer bars gives fewer fields and is refused below.
    for (int i = 0; i < 3; ++i) {
        size_t bar = rest.rfind('|');
        if (bar == std::string::npos) break;
        fields.insert(fields.begin(), rest.substr(bar + 1));
        rest.erase(bar);
    }
    CloudClient* client = CloudClient::Instance();
    const auto* signedIn = client && client->auth && client->auth->CurrentUser() ? &*client->auth->CurrentUser() : nullptr;
    // The id in the report has to match the user the auth client holds; otherwise the page could
    // switch the game to an account whose record it cannot read or write.
    if (fields.size() != 3 || !signedIn || fields[2] != signedIn->uid) {
        DebugNew::LogError("OnLoggedInGoogle: ignored a login report for an account that is not signed in");
        return;
    }
    // Only the name and picture come from the report; e-mail and id are taken from the auth
    // client.
    OnLoggedInGoogle(User{rest, signedIn->email, fields[1], signedIn->uid});
}

// Starts one sign-in: cleans the reported fields, prepares the values of a new record and lets
// SetUser read or create it. `then` gets SUCCESS once localUserData is filled, FAILED when a newer
// sign-in or a sign-out overtook this one, and otherwise "Error: " with the reason.
void PlayerDataStore::OnLoggedInGoogle(const User& reported, SetCallback then) {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    const float now = engine::Time::Current().time;
    // A second report of the same sign-in shares the first one's answer.
    if (now < s.googleLoginTimer && s.signIn && s.signIn->uid == reported.UID) {
        // A repeat without a callback has nothing to wait for and is dropped.
        if (!then) return;
        if (s.signIn->done) then(s.signIn->result);
        else s.signIn->waiting.push_back(std::move(then));
        return;
    }
    // With a report at 10.0 seconds, one for the same id at 10.3 joins it, while one at 10.6
    // starts a new sign-in.
    s.googleLoginTimer = now + 0.5f;

    User user{RemoveTagsNew(reported.displayName), RemoveTagsNew(reported.email), RemoveTagsNew(reported.photoURL),
              RemoveTagsNew(reported.UID)};
    DebugNew::Log("OnLoggedInGoogle:loginData:" + LoginDataText(user));
    const std::string unwanted = " /`";
    user.displayName = TextHelpers::WithoutChars(user.displayName, unwanted);
    // A name that held nothing but unwanted characters is replaced by the part of the e-mail
    // before "@". Without an "@", find gives npos and the whole text is used.
    if (TextHelpers::IsBlank(user.displayName)) user.displayName = TextHelpers::WithoutChars(user.email.substr(0, user.email.find('@')), unwanted);
    s.currentUser = user;
    ShowLoading("Welcome Back, " + user.displayName + "!", true);

    // The values for an account without a record; SetUser drops them when it finds one, so an
    // existing balance or elo is not reset by signing in.
    std::map<std::string, std::string> privateContent{{"uid", user.UID}};
    if (auto balance = StartBalance(SdkManager::CurrentSdkType()))
        privateContent[COINS_KEY] = NewEncryptor::Encrypt(std::to_string(*balance), user.UID);
    std::map<std::string, std::string> publicContent{{"accountCreateDate", GetCurrentDateInCustomFormat()},
                                                     {"profileURL", user.photoURL},
                                                     {"myUsername", user.displayName},
                                                     {"elo", std::to_string(START_ELO)}};

    auto attempt = std::make_shared<SignInAttempt>();
    attempt->uid = user.UID;
    if (then) attempt->waiting.push_back(std::move(then));
    if (s.signIn && !s.signIn->done) s.signIn->Answer(FAILED); // superseded by this sign-in
    // Set before SetUser starts, because the failure callback below compares itself with it; an
    // answer during the call would otherwise look superseded.
    s.signIn = attempt;
    SetUser(
        user.UID, privateContent, publicContent,
        [attempt](bool isRegister) {
            // Listeners of OnUserChanged run before those who wait for the sign-in, so the latter
            // find the game already switched to the account.
            OnLoginOrRegisterVoid(isRegister);
            attempt->Answer(SUCCESS);
        },
        [attempt](const std::string& error) {
            // An overtaken attempt may only answer its own callers. Going on would clear the MYUID
            // and currentUser of the sign-in that replaced it.
            if (engine::World::CurrentStatics<PlayerDataStoreStatics>().signIn != attempt) return attempt->Answer(FAILED);
            // Without its record the account cannot be played: back to signed out.
            engine::World::CurrentStatics<PlayerDataStoreStatics>().MYUID.clear();
            engine::World::CurrentStatics<PlayerDataStoreStatics>().currentUser = User::Clean();
            ShowLoading(error, false);
            if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(error);
            // MYUID is already empty here, so listeners that ask IsLoggedIn get false.
            engine::World::CurrentStatics<PlayerDataStoreStatics>().OnUserChanged.Invoke(engine::World::CurrentStatics<PlayerDataStoreStatics>().currentUser, false);
            attempt->Answer("Error: " + error);
        });

    // Keeps the part after the last "/": "a/b/p.png" is stored as "p.png", and a text without a
    // slash is stored whole. This runs as soon as the sign-in has started, whatever its outcome.
    size_t slash = user.photoURL.rfind('/');
    engine::PlayerPrefs::Current().SetString("currentProfileURL",
                                             slash == std::string::npos ? user.photoURL : user.photoURL.substr(slash + 1));
}

// Makes `uid` the current account and loads its record. `call` gets false when a record was read
// and true when a new one was made from the defaults; in the other cases `failed` gets the reason.
// MYUID is set at once, before the record is there, and stays set on failure: the caller has to
// clear it.
void PlayerDataStore::SetUser(const std::string& uid, const std::map<std::string, std::string>& defaultJson,
                              const std::map<std::string, std::string>& defaultPublicJson, UserSetCallback call,
                              SetCallback failed) {
    // Must be set before GetUserData, which reads the record of the account named here.
    CloudClient::UID() = uid;
    engine::World::CurrentStatics<PlayerDataStoreStatics>().MYUID = uid;
    // Tells a late answer from a current one. If this sign-in takes 5 and a sign-out raises the
    // counter to 6, the answer to 5 finds 6 and fails without touching localUserData.
    const int generation = ++engine::World::CurrentStatics<PlayerDataStoreStatics>().setUserGeneration;
    auto current = [generation] { return engine::World::CurrentStatics<PlayerDataStoreStatics>().setUserGeneration == generation; };
    auto fail = [failed](const std::string& error) {
        if (failed) failed(error);
    };
    CloudClient::GetUserData(
        [=](const std::string& reply) {
            if (!current()) return fail(FAILED);
            // An empty reply and the text "null" both mean that the account has no record yet.
            if (!reply.empty() && reply != "null") {
                // A record the game cannot read is refused, not played on: its
                // first write would replace it with that one key.
                const auto record = nlohmann::json::parse(reply, nullptr, false);
                if (!record.is_object()) {
                    const std::string why = record.is_discarded() ? "the record is not JSON" : "the record is not a JSON object";
                    DebugNew::LogError("users/" + uid + ": " + why + ", left as it is: " + reply.substr(0, 200));
                    return fail(RECORD_DAMAGED_TEXT + why);
                }
                // The whole map is replaced, so no value of an earlier account stays behind.
                engine::World::CurrentStatics<PlayerDataStoreStatics>().localUserData = JsonAndDictionary::ConvertToDictionary(reply);
                if (call) call(false);
                return;
            }
            CloudClient::SetUserData(JsonAndDictionary::ToJson(defaultJson), JsonAndDictionary::ToJson(defaultPublicJson),
                                     [=](const std::string& result) {
                                         // Checked a second time, since another sign-in or a
                                         // sign-out may have happened while the new record was
                                         // being written.
                                         if (!current()) return fail(FAILED);
                                         if (result != SUCCESS) return fail("Failed to set user data");
                                         // The copy is filled from the same defaults that were
                                         // just written, which saves reading the record back.
                                         engine::World::CurrentStatics<PlayerDataStoreStatics>().localUserData = CombineDictionaries(defaultJson, defaultPublicJson);
                                         if (call) call(true);
                                     });
        },
        [=](const std::string& error) {
            DebugNew::LogError("Failed to get user data: " + error);
            fail(current() ? "Failed to get user data: " + error : FAILED);
        });
}

void PlayerDataStore::OnLoginOrRegisterVoid(bool isRegister) {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    ShowLoading("Logged in successfully!", false, 0.2f);
    s.currentUser.displayName = RemoveTagsNew(s.currentUser.displayName);
    s.OnUserChanged.Invoke(s.currentUser, isRegister);
    // Stops the count still waiting from an earlier sign-in; two sign-ins within 5 seconds would
    // otherwise add two sessions.
    s.sessionTimer.Kill();
    s.sessionTimer = services::tween::Tweens::DelayedCall(5.0f, [] { AddSession(); }, false);
}

// Asks again whether someone is signed in, as the player may have signed out during the 5 seconds;
// SetInt would then write the count to the guest's prefs.
void PlayerDataStore::AddSession() {
    if (IsLoggedIn()) SetInt("sessions", GetInt("sessions", 0) + 1);
}

// Ends the account's session in the game. Raising the generation makes record answers still under
// way fail, and a sign-in in progress is answered FAILED. localUserData is left filled, but with
// MYUID empty the getters read the prefs, and the next SetUser replaces it. Delayed writes stay
// queued, since each one carries its own account.
void PlayerDataStore::OnLoggedOutGoogle() {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    ++s.setUserGeneration;
    if (s.signIn && !s.signIn->done) s.signIn->Answer(FAILED);
    s.signIn.reset();
    s.currentUser = User::Clean();
    s.MYUID.clear();
    // Last, so listeners see the cleaned user and an empty MYUID.
    s.OnUserChanged.Invoke(s.currentUser, false);
}

void PlayerDataStore::SetPointsToLeaderboards(const std::map<std::string, int>&, SetCallback onSet) {
    DebugNew::LogWarning("SetPointsToLeaderboards is disabled for now!");
    // Nothing was submitted.
    if (onSet) onSet(FAILED);
}

bool PlayerDataStore::HasPendingWrite(const std::string& varname) { return engine::World::CurrentStatics<PlayerDataStoreStatics>().debouncers.count(varname) != 0; }

// A guest's value goes to the prefs and is answered at once. For an account, SetData takes it as
// decimal text, except "coins": that is enciphered and stored under COINS_KEY, so code that looks
// into localUserData for "coins" does not find the balance there.
void PlayerDataStore::SetInt(const std::string& intName, int val, SetCallback setCallback, bool /*isPublic*/) {
    if (!IsLoggedIn()) {
        engine::PlayerPrefs::Current().SetInt(intName, val);
        if (setCallback) setCallback(SUCCESS);
        return;
    }
    if (intName != "coins") {
        SetData(intName, std::to_string(val), std::move(setCallback));
        return;
    }
    if (lockCoins()) {
        // A locked balance is refused before the local copy changes, so GetInt goes on giving the
        // old one.
        if (setCallback) setCallback(FAILED);
        return;
    }
    SetData(COINS_KEY, NewEncryptor::Encrypt(std::to_string(val), MYUID()), std::move(setCallback));
}

// Reads the prefs for a guest and the local copy for an account, without asking the database. The
// stored value goes through SafeEquipIndex; a returned default does not, so callers must pass a
// usable one.
int PlayerDataStore::GetInt(const std::string& intName, int defaultValue) {
    if (!IsLoggedIn()) {
        auto& prefs = engine::PlayerPrefs::Current();
        if (!prefs.HasKey(intName)) return defaultValue;
        return SafeEquipIndex(intName, prefs.GetInt(intName, defaultValue));
    }
    bool isCoins = intName == "coins";
    const std::string key = isCoins ? COINS_KEY : intName;
    auto& data = localUserData();
    auto it = data.find(key);
    // A missing key becomes an empty text, which is no number and so ends in the default. A
    // balance that does not decipher takes the same way.
    std::string text = it == data.end() ? "" : it->second;
    if (isCoins) text = NewEncryptor::Decrypt(text, MYUID());
    auto parsed = ParseWholeNumber(text);
    if (!parsed) return defaultValue;
    return SafeEquipIndex(intName, *parsed);
}

// The string counterpart of SetInt. It treats no key specially, so "coins" set here would be
// stored as plain text and not reach COINS_KEY.
void PlayerDataStore::SetString(const std::string& stringName, const std::string& val, SetCallback setCallback,
                                bool /*isPublic*/) {
    if (!IsLoggedIn()) {
        engine::PlayerPrefs::Current().SetString(stringName, val);
        if (setCallback) setCallback(SUCCESS);
        return;
    }
    SetData(stringName, val, std::move(setCallback));
}

std::string PlayerDataStore::GetString(const std::string& stringName, const std::string& defaultValue) {
    if (!IsLoggedIn()) return engine::PlayerPrefs::Current().GetString(stringName, defaultValue);
    auto& data = localUserData();
    auto it = data.find(stringName);
    // ConvertToDictionary turns a JSON null into the text "null", so that text counts as no value,
    // here and in HasKey.
    if (it == data.end() || it->second == "null") return defaultValue;
    return it->second;
}

bool PlayerDataStore::HasKey(const std::string& key) {
    if (!IsLoggedIn()) return engine::PlayerPrefs::Current().HasKey(key);
    auto& data = localUserData();
    auto it = data.find(key);
    return it != data.end() && it->second != "null";
}

void PlayerDataStore::DeleteKey(const std::string& whatKey) {
    if (!IsLoggedIn()) {
        DebugNew::LogError("Can't DeleteKey'" + whatKey + "'! not logged in!");
        return;
    }
    // Gone for this client's reads at once, as a write would show; a delayed
    // write of the key would bring it back, so it is dropped.
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    // Erased before DropPendingWrite, which may start a write for another account; that one goes
    // to the database and does not touch this map.
    s.localUserData.erase(whatKey);
    DropPendingWrite(s, whatKey);
    CallPage("deleteAtPath", {"/users/" + MYUID() + "/" + whatKey});
}

// Adds to the value GetInt knows, the local one, so two calls in a row add up even while their
// writes are under way. `newInt` is set before the write is answered and holds the sum even when
// the write is refused.
void PlayerDataStore::AddInt(const std::string& intName, int val, int& newInt, SetCallback setCallback,
                             bool isPublic) {
    newInt = GetInt(intName, 0) + val;
    SetInt(intName, newInt, std::move(setCallback), isPublic);
}

void PlayerDataStore::AddInt(const std::string& intName, int val, SetCallback setCallback, bool isPublic) {
    int ignored = 0;
    AddInt(intName, val, ignored, std::move(setCallback), isPublic);
}

void PlayerDataStore::SetInts(const std::vector<std::string>& intNames, const std::vector<int>& vals,
                              SetCallback setCallback) {
    // Names and values are paired by position; whatever the longer list has beyond the shorter one
    // is ignored.
    size_t count = std::min(intNames.size(), vals.size());
    if (!IsLoggedIn() || count == 0) {
        for (size_t i = 0; i < count; ++i) engine::PlayerPrefs::Current().SetInt(intNames[i], vals[i]);
        if (setCallback) setCallback(SUCCESS);
        return;
    }
    // One answer, once every write has answered: "Failed" when any of them failed.
    struct Outcome {
        size_t waiting;
        bool failed;
        SetCallback call;
    };
    // Shared by all the callbacks and kept alive by them. The count is complete before the first
    // write starts, so a write refused at once, such as locked coins, cannot bring it to 0 early:
    // with three writes, the third answer is the one that calls back.
    auto outcome = std::make_shared<Outcome>(Outcome{count, false, std::move(setCallback)});
    for (size_t i = 0; i < count; ++i) {
        SetInt(intNames[i], vals[i], [outcome](const std::string& result) {
            if (result != SUCCESS) outcome->failed = true;
            if (--outcome->waiting == 0 && outcome->call) outcome->call(outcome->failed ? FAILED : SUCCESS);
        });
    }
}

// A later value for the same key replaces the earlier one, even of the other type, so
// WriteTogether sees each key once.
void PlayerValueWrites::SetInt(const std::string& key, int value) {
    entries[key] = Entry{true, value, {}};
}

void PlayerValueWrites::SetString(const std::string& key, const std::string& value) {
    entries[key] = Entry{false, 0, value};
}

// Values collected here hide the store's, so a caller can work with a balance it has changed but
// not yet written. A key collected as text gives the default, not the older number from the store.
int PlayerValueWrites::GetInt(const std::string& key, int defaultValue) const {
    auto it = entries.find(key);
    if (it == entries.end()) return PlayerDataStore::GetInt(key, defaultValue);
    return it->second.isInt ? it->second.number : defaultValue;
}

// The mirror of GetInt: a key collected as a number gives the default.
std::string PlayerValueWrites::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = entries.find(key);
    if (it == entries.end()) return PlayerDataStore::GetString(key, defaultValue);
    return it->second.isInt ? defaultValue : it->second.text;
}

namespace {

// Said every time, not once per run: the player just lost a purchase's effect.
// A store's failure is noted as reported, so it is not said a second time.
void ReportWriteTogetherFailure(SaveState* state, const std::string& reason) {
    if (state) {
        state->error = reason;
        state->reported = true;
    }
    DebugNew::LogError(PlayerDataStore::SAVE_FAILED_TEXT + reason);
    Notify(PlayerDataStore::SAVE_FAILED_TEXT + reason, true);
}

} // namespace

// Writes all collected values or none. A guest's go to the prefs with one save, an account's to
// the database in one write; when that fails, the old values are put back, the player is told, and
// `then` gets FAILED. An empty collection succeeds without touching either store.
void PlayerDataStore::WriteTogether(const PlayerValueWrites& writes, SetCallback then) {
    auto answer = [then = std::move(then)](bool written) {
        if (then) then(written ? SUCCESS : FAILED);
    };
    if (writes.empty()) return answer(true);
    if (!IsLoggedIn()) {
        auto& prefs = engine::PlayerPrefs::Current();
        std::vector<std::pair<std::string, std::optional<engine::PlayerPrefs::Value>>> before;
        for (const auto& [key, entry] : writes.entries) {
            // Read before the line below overwrites it; without the old value a failed save could
            // not be undone.
            before.emplace_back(key, prefs.Get(key));
            if (entry.isInt) prefs.SetInt(key, entry.number);
            else prefs.SetString(key, entry.text);
        }
        // Saved at once and not left to LateUpdate, because the answer has to say whether the
        // values were stored.
        const bool saved = prefs.Save();
        auto& local = engine::World::CurrentStatics<PlayerDataStoreStatics>().local;
        if (saved) {
            NoteSave(local, "");
        } else {
            // Puts the values in memory back as well; otherwise the next periodic save could store
            // what was just reported as failed.
            for (const auto& [key, value] : before) prefs.Restore(key, value);
            ReportWriteTogetherFailure(&local, prefs.SaveError());
        }
        return answer(saved);
    }
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    // All texts are built before the cache is touched, so a locked balance can refuse the whole
    // set with nothing to undo.
    std::map<std::string, std::string> texts;
    for (const auto& [key, entry] : writes.entries) {
        if (!entry.isInt) {
            texts[key] = entry.text;
        } else if (key == "coins") {
            if (lockCoins()) {
                ReportWriteTogetherFailure(nullptr, "the balance is locked");
                return answer(false);
            }
            // The same key and cipher as in SetInt, so GetInt reads the balance back the same way.
            texts[COINS_KEY] = NewEncryptor::Encrypt(std::to_string(entry.number), s.MYUID);
        } else {
            texts[key] = std::to_string(entry.number);
        }
    }
    // The cache takes the values at once, as single writes do; a failure puts
    // back what was there unless something wrote the key since.
    std::vector<std::pair<std::string, std::optional<std::string>>> before;
    for (const auto& [key, text] : texts) {
        auto it = s.localUserData.find(key);
        // An empty optional records that the key was absent, so that undoing erases it and does
        // not leave an empty text.
        before.emplace_back(key, it == s.localUserData.end() ? std::nullopt : std::optional<std::string>(it->second));
        s.localUserData[key] = text;
        // A delayed write queued earlier would land after this one and put an older value back
        // into the record.
        DropPendingWrite(s, key);
    }
    // Shared by the two callbacks below: the reason arrives first, and the result callback then
    // shows it. Without a reason the message falls back to FAILED.
    auto reason = std::make_shared<std::string>();
    CloudClient::SetUserStrings(
        s.MYUID, texts,
        [texts, before, reason, answer](const std::string& result) {
            auto& st = engine::World::CurrentStatics<PlayerDataStoreStatics>();
            const bool written = result == SUCCESS;
            if (written) {
                NoteSave(st.account, "");
            } else {
                for (const auto& [key, value] : before) {
                    auto it = st.localUserData.find(key);
                    // Say 5 became 6 here. If the copy still holds 6, it goes back to 5; if it
                    // holds 7, a later write set it and it is left alone.
                    if (it == st.localUserData.end() || it->second != texts.at(key)) continue;
                    if (value) it->second = *value;
                    else st.localUserData.erase(it);
                }
                ReportWriteTogetherFailure(&st.account, reason->empty() ? std::string(FAILED) : *reason);
            }
            answer(written);
        },
        [reason](const std::string& error) { *reason = error; });
}

void PlayerDataStore::GetRealInt(const std::string& intName, IntCallback getCallback) {
    GetInt(intName, 0, std::move(getCallback), false);
}

// Asks the page for the stored value and does not look at the local copy, so the answer comes
// later and may differ from what the other GetInt returns. A guest's private value is answered at
// once from the prefs.
void PlayerDataStore::GetInt(const std::string& intName, int defaultValue, IntCallback getCallback, bool isPublic) {
    if (!IsLoggedIn() && !isPublic) {
        if (getCallback) getCallback(engine::PlayerPrefs::Current().GetInt(intName, 0));
        return;
    }
    std::string path = std::string("users/") + MYUID() + (isPublic ? "/public/" : "/") + intName;
    RequestData(path, [getCallback, defaultValue](const std::string& raw) {
        // The timeout text, "null" and any other reply that is not a whole number all give the
        // default.
        if (getCallback) getCallback(ParseWholeNumber(raw).value_or(defaultValue));
    });
}

void PlayerDataStore::GetRealString(const std::string& stringName, StringCallback getCallback) {
    if (!IsLoggedIn()) {
        if (getCallback) getCallback(engine::PlayerPrefs::Current().GetString(stringName, ""));
        return;
    }
    // The raw text of the page is passed on; when the page does not answer in time, the callback
    // gets FAILED.
    RequestData("users/" + MYUID() + "/" + stringName, std::move(getCallback));
}

namespace {

// The payload is everything before the last "&": request ids never hold one,
// so a payload that does still reaches its request.
std::optional<std::pair<std::string, std::string>> SplitPageReply(const std::string& text) {
    // "a&b&id7" splits into "a&b" and "id7"; without a separator there is no id to match and the
    // reply is dropped.
    size_t amp = text.rfind(PlayerDataStore::RESULT_SPLITTER);
    if (amp == std::string::npos) return std::nullopt;
    return std::make_pair(text.substr(0, amp), text.substr(amp + 1));
}

std::string NewRequestId() { return RandomStringGenerator::Generate(PlayerDataStore::REQUEST_ID_LENGTH); }

void CallPageWith(const std::string& function, std::vector<services::host::HostArg> args) {
    services::host::HostPage::Current().Call(function, std::move(args));
}

// Takes the pending callback of `id` out of `pending`; empty when none waits.
PlayerDataStore::StringCallback TakePending(services::host::PendingReplies& pending, const std::string& id) {
    PlayerDataStore::StringCallback call;
    if (!pending.Take(id, call)) return {};
    // A request made without a callback gives one that does nothing, so an empty result means only
    // one thing: no request with this id is waiting.
    return call ? call : [](const std::string&) {};
}

// Every request that waits for the page, answered with its failure once it is overdue.
void ExpirePageRequests(PlayerDataStoreStatics& s, double now) {
    s.getCallbackDictionary.Expire(now);
    s.setCallbackDictionary.Expire(now);
    s.setCallbackDictionaryNew.Expire(now);
    s.currentGetPromoCallback.Expire(now);
    // Taken out first: an answer may start a new request.
    std::vector<PlayerDataStore::StringCallback> lookupsDue, requestsDue;
    std::erase_if(s.idLookups, [&](IdLookup& l) {
        if (l.deadline > now) return false;
        lookupsDue.push_back(std::move(l.call));
        return true;
    });
    std::erase_if(s.friendRequests, [&](FriendRequest& r) {
        if (r.deadline > now) return false;
        requestsDue.push_back(std::move(r.then));
        return true;
    });
    // "Error" is also what OnGotUserUID gives for an unreadable answer, so SendFriendRequestTo
    // handles both the same way.
    for (auto& call : lookupsDue)
        if (call) call("Error");
    for (auto& then : requestsDue)
        if (then) then("Failed");
}

// The bridge's state, with its expiry checked once a frame after the page's
// messages, so that an answer in the last frame still counts.
PlayerDataStoreStatics& Bridge() {
    engine::World& world = engine::World::Require();
    auto& s = world.Statics<PlayerDataStoreStatics>();
    if (!s.expiryHooked) {
        s.expiryHooked = true;
        services::host::HostPage::Of(world);
        world.AddHook(engine::World::Phase::Dispatch, [&world] {
            ExpirePageRequests(world.Statics<PlayerDataStoreStatics>(), world.time().preciseUnscaledTime);
        });
    }
    return s;
}

// Unscaled: a slowed or paused game does not stretch the wait for the page.
double ReplyDeadline() {
    return engine::Time::Current().preciseUnscaledTime + PlayerDataStore::PAGE_REPLY_TIMEOUT;
}

// Reads `path` through the page; without an answer in time `expired` runs instead.
void GetDataRaw(const std::string& path, bool forceLatest, PlayerDataStore::StringCallback call,
                std::function<void()> expired) {
    std::string id = NewRequestId();
    // Registered before the page is called, so an answer that comes during the call finds its
    // callback.
    Bridge().getCallbackDictionary.Add(id, std::move(call), ReplyDeadline(), std::move(expired));
    CallPageWith("getDataRaw", {forceLatest, path, id});
}

// Waits for the answer to `id`; without one in time `call` gets `failed`.
void Await(services::host::PendingReplies& pending, const std::string& id, PlayerDataStore::StringCallback call,
           const std::string& failed) {
    // `call` is held twice, once for the answer and once for the timeout; whichever comes first
    // takes the entry out, so only one of them runs.
    pending.Add(id, call, ReplyDeadline(), [call, failed] {
        if (call) call(failed);
    });
}

// Empties the slot before calling, so a callback that starts a new request can fill it without
// having it wiped afterwards.
void Answer(PlayerDataStore::StringCallback& pending, const std::string& text) {
    auto call = std::move(pending);
    pending = nullptr;
    if (call) call(text);
}

// "a, b" gives "a" and "b". A blank list gives no ids, while a comma at the end adds an empty one.
std::vector<std::string> SplitIds(const std::string& list) {
    std::vector<std::string> ids;
    if (TextHelpers::IsBlank(list)) return ids;
    std::string compact = TextHelpers::WithoutChars(list, " ");
    size_t start = 0;
    while (true) {
        size_t comma = compact.find(',', start);
        ids.push_back(compact.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return ids;
}

void Notify(const std::string& text, bool isError) {
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance()) overlay->ShowErrorNotification(text, isError);
}

// Reads a JSON number, or a string that is a number from end to end: "12.5" gives 12.5, and "12
// pts" gives nothing. A number beyond the float range is clamped, but a string beyond it is
// refused.
std::optional<float> ReadNumber(const nlohmann::ordered_json& value) {
    if (value.is_number()) {
        // Clamped first: a double beyond the float range does not convert.
        constexpr double highest = std::numeric_limits<float>::max();
        const double number = value.get<double>();
        return static_cast<float>(std::clamp(number, -highest, highest));
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    float number = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, number);
    if (ec != std::errc{} || ptr != last || first == last) return std::nullopt;
    return number;
}

} // namespace

PlayerDataStore::PanelHooks& PlayerDataStore::panelHooks() { return engine::World::CurrentStatics<PlayerDataStoreStatics>().panelHooks; }

// Counts the requests that carry an id; id lookups, friend requests and the promo code are not
// included.
size_t PlayerDataStore::PendingRequestCount() {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    return s.getCallbackDictionary.Count() + s.setCallbackDictionary.Count() + s.setCallbackDictionaryNew.Count();
}

// `path` is passed to the page as it is. `call` gets the page's text, or FAILED after the timeout,
// so a stored value spelled the same cannot be told from a failure.
void PlayerDataStore::RequestData(const std::string& path, StringCallback call) {
    std::string id = NewRequestId();
    Await(Bridge().getCallbackDictionary, id, std::move(call), FAILED);
    CallPage("getData", {path, id});
}

// No deadline is set for this one: the player may take any time in the sign-in window.
void PlayerDataStore::GoogleLogin(SetCallback _onLoginGoogle) {
    engine::World::CurrentStatics<PlayerDataStoreStatics>().onLoginGoogle = std::move(_onLoginGoogle);
    CallPage("GoogleLogin", {});
}

void PlayerDataStore::GetData(const std::string& varname, StringCallback call, bool isPublic) {
    RequestData("users/" + MYUID() + (isPublic ? "/public/" : "/") + varname, std::move(call));
}

void PlayerDataStore::GetDataOn(const std::string& path, bool forceLatest, StringCallback rawCall) {
    GetDataRaw(path, forceLatest, rawCall, [rawCall] {
        if (rawCall) rawCall(FAILED);
    });
}

// Writes through the page for whichever account `uid` names. localUserData is not changed, so
// writing to one's own account this way does not show in the getters.
void PlayerDataStore::AdminSetData(const std::string& uid, const std::string& varname, const std::string& value,
                                   SetCallback call, bool isPublic) {
    std::string id = NewRequestId();
    Await(Bridge().setCallbackDictionary, id, std::move(call), FAILED);
    CallPage("setDataNew", {"users/" + uid + (isPublic ? "/public" : ""), varname, value, id});
}

void PlayerDataStore::CallSetDataFunc(const std::string& funcName, StringCallback call,
                                      const std::vector<std::string>& parameters) {
    std::string id = NewRequestId();
    Await(Bridge().setCallbackDictionaryNew, id, std::move(call), FAILED);
    std::vector<std::string> args = parameters;
    DebugNew::Log(engine::Format("final index{0} adding reqid", {std::to_string(args.size())}));
    // The request id goes in as the last argument; the page function has to send it back behind
    // the "&" for OnSetDataNew to find the callback.
    args.push_back(id);
    DebugNew::Log("final:");
    for (size_t i = 0; i < args.size(); ++i)
        DebugNew::Log(engine::Format("final[{0}]:{1}", {std::to_string(i), args[i]}));
    CallPage(funcName, args);
}

void PlayerDataStore::CreateClan(const std::string& clanName, const std::string& clanColorHex,
                                 StringCallback setCallback) {
    std::string id = NewRequestId();
    Await(Bridge().setCallbackDictionaryNew, id, std::move(setCallback), FAILED);
    // The page gets the colour without its "#": "#ff8800" becomes "ff8800", and a text without one
    // is passed unchanged.
    std::string hex = clanColorHex.rfind('#', 0) == 0 ? clanColorHex.substr(1) : clanColorHex;
    CallPage("createClan", {clanName, MYUID(), hex, id});
}

void PlayerDataStore::GetFriendsAndRequests() {
    CallPage("getAndListenForFriendRequests", {MYUID()});
    CallPage("getAndListenForFriends", {MYUID()});
}

void PlayerDataStore::DecideFriendRequest(const std::string& otherUID, bool accept) {
    CallPage("respondToFriendRequest", {MYUID(), otherUID, accept ? "ok" : "reject"});
}

void PlayerDataStore::GetUserIdOfUsername(const std::string& username, StringCallback call) {
    std::string email = username + "@" + USERNAME_EMAIL_DOMAIN;
    // The address is kept with the callback, because an answer to this call carries no request id
    // and is matched by e-mail or by order.
    Bridge().idLookups.push_back({email, std::move(call), ReplyDeadline()});
    CallPage("getUIDByEmail", {email});
}

// Works in two steps, the id of the name first and the request itself after that. `then` gets one
// answer: the not-found text, the page's result, or "Failed" after the timeout.
void PlayerDataStore::SendFriendRequestTo(const std::string& whoUsername, StringCallback then) {
    // Mutable because the callback is moved on into the queue below, which a const capture would
    // not allow.
    GetUserIdOfUsername(whoUsername, [then = std::move(then)](const std::string& otherUid) mutable {
        if (TextHelpers::ToLower(otherUid).find("error") != std::string::npos) {
            if (then) then("<color=red>User not found");
            return;
        }
        Bridge().friendRequests.push_back({std::move(then), ReplyDeadline()});
        CallPage("sendFriendRequest", {MYUID(), otherUid});
    });
}

void PlayerDataStore::GetUsernameByUID(const std::string& uid, StringCallback callback) {
    if (TextHelpers::IsBlank(uid)) {
        if (callback) callback("Error_Username");
        return;
    }
    // A known name is answered before this method returns; otherwise the callback runs in a later
    // frame. Callers have to cope with both.
    if (auto it = engine::World::CurrentStatics<PlayerDataStoreStatics>().usernameCache.find(uid); it != engine::World::CurrentStatics<PlayerDataStoreStatics>().usernameCache.end()) {
        if (callback) callback(it->second);
        return;
    }
    auto onName = [uid, callback](const std::string& raw) {
        // The page sends the value as JSON text, so a name arrives with its quotes.
        std::string name = TextHelpers::WithoutChars(raw, "\"");
        if (TextHelpers::IsBlank(name) || name == "null") name = "Banned_User";
        // "Banned_User" is cached like a real name, so an account without one is asked for only
        // once.
        engine::World::CurrentStatics<PlayerDataStoreStatics>().usernameCache[uid] = name;
        if (callback) callback(name);
    };
    // No answer says nothing about the account: not cached, and not "Banned_User".
    GetDataRaw("users/" + uid + "/public/myUsername", false, onName, [callback] {
        if (callback) callback("Error_Username");
    });
}

void PlayerDataStore::UsePromoCode(const std::string& promoName, StringCallback c) {
    if (!IsLoggedIn()) {
        if (c) c("Error");
        return;
    }
    Bridge().currentGetPromoCallback.Set(c, ReplyDeadline(), [c] {
        if (c) c("Error");
    });
    CallPage("usePromoCode", {MYUID(), promoName});
}

void PlayerDataStore::OnGotData(const std::string& data) {
    auto reply = SplitPageReply(data);
    if (!reply) return;
    // An id that has already timed out is no longer there, so a late answer is dropped and the
    // callback does not run twice.
    if (auto call = TakePending(engine::World::CurrentStatics<PlayerDataStoreStatics>().getCallbackDictionary, reply->second)) call(reply->first);
}

void PlayerDataStore::OnSetData(const std::string& result) {
    auto reply = SplitPageReply(result);
    if (!reply) return;
    auto call = TakePending(engine::World::CurrentStatics<PlayerDataStoreStatics>().setCallbackDictionary, reply->second);
    if (!call) return;
    // A payload that is not a JSON object with a text "err" is no proof of success.
    auto err = nlohmann::json::parse(reply->first, nullptr, false);
    // A missing, null, blank or "null" err means success. A payload of {"err":null} gives SUCCESS;
    // {"err":"denied"}, {"err":5} and text that is not JSON give FAILED.
    bool ok = err.is_object() && (!err.contains("err") || err["err"].is_null() ||
                                  (err["err"].is_string() && (TextHelpers::IsBlank(err["err"].get<std::string>()) ||
                                                              err["err"].get<std::string>() == "null")));
    call(ok ? SUCCESS : FAILED);
}

// Passes the payload on as it came, so each caller of CallSetDataFunc or CreateClan has to read it
// for success itself.
void PlayerDataStore::OnSetDataNew(const std::string& result) {
    auto reply = SplitPageReply(result);
    if (!reply) return;
    auto call = TakePending(engine::World::CurrentStatics<PlayerDataStoreStatics>().setCallbackDictionaryNew, reply->second);
    if (!call) {
        DebugNew::Log("onsetdata: reqid " + reply->second + " does not exist!");
        return;
    }
    call(reply->first);
}

void PlayerDataStore::OnGotUserUID(const std::string& userId) {
    std::string answer = "Error";
    const size_t colon = userId.find(':');
    if (colon != std::string::npos) {
        size_t next = userId.find(':', colon + 1);
        // Takes the text between the first and the second ":" and drops quotes and line breaks, so
        // "mail:'abc1':x" gives "abc1". Without a colon the answer stays "Error" and goes to the
        // oldest lookup.
        answer = TextHelpers::WithoutChars(userId.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1),
                              "\r\n '");
    } else {
        DebugNew::LogError("ERROR: username is: " + userId);
    }
    auto& lookups = engine::World::CurrentStatics<PlayerDataStoreStatics>().idLookups;
    if (lookups.empty()) return;
    // An answer that names its e-mail in front of the ":" goes to that lookup;
    // any other goes to the oldest, the page answering in the order asked.
    auto lookup = lookups.begin();
    if (colon != std::string::npos) {
        const std::string named = TextHelpers::ToLower(TextHelpers::WithoutChars(userId.substr(0, colon), "\r\n '\""));
        auto match = std::find_if(lookups.begin(), lookups.end(),
                                  [&named](const IdLookup& l) { return TextHelpers::ToLower(l.email) == named; });
        if (match != lookups.end()) lookup = match;
    }
    StringCallback call = std::move(lookup->call);
    // Removed before the callback runs, because the callback may start another lookup and change
    // the queue.
    lookups.erase(lookup);
    if (call) call(answer);
}

// The page's answer names no request, so it goes to the one sent first; one that has already timed
// out is gone from the queue.
void PlayerDataStore::OnSentFriendRequest(const std::string& result) {
    auto& waiting = engine::World::CurrentStatics<PlayerDataStoreStatics>().friendRequests;
    if (waiting.empty()) return;
    StringCallback then = std::move(waiting.front().then);
    waiting.pop_front();
    if (then) then(result);
}

// "ann:room7:x" gives the inviter "ann" and the room "room7". Without a ":" the whole text is the
// inviter and the room is empty.
void PlayerDataStore::OnInvite(const std::string& pars) {
    size_t colon = pars.find(':');
    std::string inviter = pars.substr(0, colon);
    std::string room;
    if (colon != std::string::npos) {
        size_t next = pars.find(':', colon + 1);
        room = pars.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    }
    if (auto& popup = engine::World::CurrentStatics<PlayerDataStoreStatics>().panelHooks.invitePopup) popup(inviter, room);
}

void PlayerDataStore::OnFriendsUpdate(const std::string& friendsList) {
    auto ids = SplitIds(friendsList);
    if (auto& list = engine::World::CurrentStatics<PlayerDataStoreStatics>().panelHooks.friendListFriends) list(ids);
    if (auto& menu = engine::World::CurrentStatics<PlayerDataStoreStatics>().panelHooks.mainMenuFriends) menu(ids);
}

void PlayerDataStore::OnFriendRequestsUpdate(const std::string& requestsList) {
    const int size = static_cast<int>(requestsList.size());
    // Compares the length of the list's text, not the number of ids: "a,b" after "a" is longer and
    // is announced. -1 means that no list has arrived yet, so requests already waiting at the
    // start are not announced as new.
    if (lastFriendRequestSize != -1 && size > lastFriendRequestSize)
        Notify("<color=yellow>You have a new friend request!", false);
    lastFriendRequestSize = size;
    auto ids = SplitIds(requestsList);
    if (auto& list = engine::World::CurrentStatics<PlayerDataStoreStatics>().panelHooks.friendListRequests) list(ids);
}

void PlayerDataStore::OnFriendError(const std::string& whatWentWrong) {
    if (!IsLoggedIn()) return;
    Notify(whatWentWrong, true);
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog("Error", "Friends Error: " + whatWentWrong + ". Do You want to try again? ", [] {});
}

void PlayerDataStore::OnSessionError(const std::string& err) {
    Notify(err, true);
    // Frees the cursor so that the player can click in the dialog below.
    PointerLock::LockCursor(false);
    // Passed for both of the dialog's callbacks, so either choice ends in the same call to the
    // page.
    auto signOut = [] { CallPage("signOutSessionError", {}); };
    if (AlltimeUIManager* overlay = AlltimeUIManager::instance())
        overlay->Dialog("Session Error", "Session Error: " + err + ".\nLogin again?", signOut, signOut);
}

// Hands a message of the page to its handler by method name. Returns false for a name it does not
// know, so the caller can tell that nothing here took it.
bool PlayerDataStore::OnHostMessage(const std::string& method, const std::string& text) {
    auto& s = engine::World::CurrentStatics<PlayerDataStoreStatics>();
    if (method == "OnGotData") OnGotData(text);
    else if (method == "OnSetData") OnSetData(text);
    else if (method == "OnSetDataNew") OnSetDataNew(text);
    else if (method == "OnGoogleLogin") {
        // The callback stays registered, so a later message of this kind calls it again until
        // GoogleLogin replaces it.
        if (s.onLoginGoogle) s.onLoginGoogle(text);
    } else if (method == "OnLoggedInGoogle") OnLoggedInGoogle(text);
    else if (method == "OnLoggedOutGoogle") OnLoggedOutGoogle();
    else if (method == "OnGetPromoCode") {
        StringCallback call;
        // Take may succeed for a request made without a callback, hence the second test.
        if (s.currentGetPromoCallback.Take(call) && call) call(text);
    }
    else if (method == "OnAddedPoints") Answer(currentAddPointsCallback, text);
    else if (method == "OnGotLeaderboard") OnGotLeaderboard(text);
    else if (method == "OnFriendsUpdate") OnFriendsUpdate(text);
    else if (method == "OnFriendRequestsUpdate") OnFriendRequestsUpdate(text);
    else if (method == "OnFriendError") OnFriendError(text);
    else if (method == "OnGotUserUID") OnGotUserUID(text);
    else if (method == "OnSentFriendRequest") OnSentFriendRequest(text);
    else if (method == "OnInvite") OnInvite(text);
    else if (method == "OnSessionError") OnSessionError(text);
    else if (method == "ond") {
        Notify("Disconnected", true);
        Notify("Reconnecting...", false);
    } else if (method == "onc") Notify("Connected", false);
    else return false;
    return true;
}

void PlayerDataStore::GetLeaderboard(const std::string& leaderboardIdentifier) {
    DebugNew::Log("Called GetLeaderboard with identifier of: " + leaderboardIdentifier);
    // Case and spaces are ignored, so "Clan Kills" counts as a clan board, and "totalKills" is
    // asked for in its place.
    const bool clan = TextHelpers::WithoutChars(TextHelpers::ToLower(leaderboardIdentifier), " ").find("clan") != std::string::npos;
    const std::string stat = clan ? "totalKills" : leaderboardIdentifier;
    // The stat travels as one query value: "&" or "=" in it must not add parameters.
    if (PlayerDataStore* store = Instance())
        store->StartCoroutine(FetchLeaderboard(LEADERBOARD_ADDRESS + engine::WebRequest::EscapeURL(stat)));
}

// The address is taken by value because the routine goes on after its caller has returned; a
// reference would then point to a text that is gone. On an error the panel is not called and keeps
// what it shows.
engine::Routine PlayerDataStore::FetchLeaderboard(std::string address) {
    DebugNew::Log("Requesting leaderboard: " + address);
    auto request = engine::WebRequest::Get(address);
    co_await request.Send();
    if (request.result() == engine::WebRequest::Result::ConnectionError ||
        request.result() == engine::WebRequest::Result::ProtocolError) {
        DebugNew::Log("Error: " + request.error());
        co_return;
    }
    DebugNew::Log("Successfully received leaderboard data: " + request.text());
    OnGotLeaderboard(request.text());
}

void PlayerDataStore::OnGotLeaderboard(const std::string& leaderboardDataStr) {
    auto rows = ConvertNewLeaderboardData(leaderboardDataStr);
    if (auto& panel = engine::World::CurrentStatics<PlayerDataStoreStatics>().panelHooks.leaderboards) return panel(rows, -1);
    DebugNew::LogError("ERRORRR!!! LeaderboardsPanel.TryGetInstance is null! This means that there is no "
                       "LeaderboardsPanel available, report this asap ");
}

// One row per object in the array, in the order of the answer; entries that are not objects are
// skipped, and a row without a text "uid" gets an empty name. An answer that does not parse gives
// no rows.
std::vector<LeaderboardSlot> PlayerDataStore::ConvertNewLeaderboardData(const std::string& apiResponse) {
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(apiResponse);
        // Thrown only to reach the handler below, so a wrong shape is logged and answered like a
        // parse error.
        if (!doc.is_array()) throw std::runtime_error("the answer is not a JSON array");
    } catch (const std::exception& e) {
        DebugNew::Log(std::string("Failed to deserialize JSON: ") + e.what());
        return {};
    }
    std::vector<LeaderboardSlot> rows;
    for (const auto& item : doc) {
        if (!item.is_object()) continue;
        auto uid = item.find("uid");
        std::string name = uid != item.end() && uid->is_string() ? uid->get<std::string>() : "";
        rows.push_back({name, FindMetricValue(item), false});
    }
    return rows;
}

// Takes the first field that reads as a number, in the order of the text; the ordered JSON type
// matters here, since the plain one sorts by key. {"uid":"7","name":"x","kills":"12"} gives 12.
float PlayerDataStore::FindMetricValue(const nlohmann::ordered_json& item) {
    if (!item.is_object()) return 0;
    for (auto it = item.begin(); it != item.end(); ++it) {
        // An id made of digits would otherwise be taken for the value.
        if (it.key() == "uid") continue;
        if (auto number = ReadNumber(it.value())) return *number;
    }
    return 0;
}

// Sorts the given list itself, highest value first unless `reverse` is set. Rows with equal values
// may change places.
std::vector<LeaderboardSlot>& PlayerDataStore::SortLB(std::vector<LeaderboardSlot>& leaderboard, bool reverse) {
    std::sort(leaderboard.begin(), leaderboard.end(), [reverse](const LeaderboardSlot& a, const LeaderboardSlot& b) {
        return reverse ? a.Value < b.Value : a.Value > b.Value;
    });
    return leaderboard;
}
void PlayerDataStore::CallPage(const std::string& function, const std::vector<std::string>& args) {
    std::vector<services::host::HostArg> hostArgs(args.begin(), args.end());
    services::host::HostPage::Current().Call(function, std::move(hostArgs));
}

namespace {

// Every run from "<" to the next ">" removed, without a pattern: the answer when a
// pattern gave up on a text.
std::string StripEveryTag(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // Each round moves `at` forward. "a<b>c<>d" adds "a" and jumps behind the tag, then adds
        // "c<", and the last round adds ">d", which gives "ac<>d".
        const std::size_t open = text.find('<', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('>', open + 1);
        if (close == std::string_view::npos) { // no tag closes after here
            result.append(text, at);
            break;
        }
        if (close == open + 1) { // "<>" holds no tag
            result.append(text, at, close - at);
            at = close;
            continue;
        }
        result.append(text, at, open - at);
        at = close + 1;
    }
    return result;
}

void LogGaveUp(const char* helper, std::size_t length) {
    engine::Debug::LogWarning(std::string(helper) + ": a text of " + std::to_string(length) +
                              " bytes took too long to match; cleaned the plain way instead");
}

} // namespace

// "<b>Hi</b>" gives "Hi", while "<>" and an unclosed "<b" stay. ReplaceAll returns nothing when
// the matching gave up; the plain scan then removes the same tags.
std::string PlayerDataStore::RemoveTagsNew(const std::string& input) {
    static const TextPattern tag("<[^>]+>");
    if (auto cleaned = tag.ReplaceAll(input, "")) return *cleaned;
    LogGaveUp("RemoveTagsNew", input.size());
    return StripEveryTag(input);
}

// Cleans a name that may keep colour, alpha and sprite tags. It first drops badges that do not
// lead the text, then other tags, then repeated sprites, and cuts last. Tags count towards the
// limit, so a coloured name has room for fewer visible characters.
std::string PlayerDataStore::RemoveTagsKeepColorAndVerify(const std::string& input, int characterLimit) {
    static constexpr std::string_view badge = "<sprite=0>";
    std::string text = input;
    // A text that starts with the badge skips this; its further badges are removed as repeats
    // below. Otherwise each badge goes: "hi<sprite=0>yo" becomes "hiyo".
    if (text.find(badge) != std::string::npos && text.rfind(badge, 0) != 0) {
        // One pass: a text made of badges costs no more than any other.
        std::string kept;
        kept.reserve(text.size());
        for (std::size_t at = 0;;) {
            const std::size_t found = text.find(badge, at);
            kept.append(text, at, found == std::string::npos ? std::string::npos : found - at);
            if (found == std::string::npos) break;
            at = found + badge.size();
        }
        text = std::move(kept);
    }
    // Removes a tag unless it is one of the listed forms or their closing form:
    // "<b><color=#ff0000>x</color></b>" keeps "<color=#ff0000>x</color>".
    static const TextPattern otherTags(R"(<(?!\/?(color=#\w+|alpha=#\w+|sprite=\d+|color|alpha)\b)[^>]+>)", true);
    static const TextPattern sprite(R"(<sprite=(\d+)>)");
    std::optional<std::string> allowed = otherTags.ReplaceAll(text, "");
    std::optional<std::vector<TextPattern::Span>> sprites = allowed ? sprite.FindAll(*allowed) : std::nullopt;
    // Covers both patterns, since the second is not run when the first gave up. The fallback
    // removes the colour and sprite tags too.
    if (!sprites) {
        LogGaveUp("RemoveTagsKeepColorAndVerify", input.size());
        return FirstCharacters(StripEveryTag(text), characterLimit);
    }

    // Holds views into `allowed`, which therefore must not change before the loop is done.
    std::set<std::string_view> seen;
    std::string kept;
    kept.reserve(allowed->size());
    std::size_t last = 0;
    const std::string_view all = *allowed;
    for (const TextPattern::Span& m : *sprites) {
        kept.append(all, last, m.at - last);
        const std::string_view tag = all.substr(m.at, m.length);
        // insert reports whether the tag is new, so a sprite is kept at its first place only:
        // "<sprite=1>a<sprite=1>b<sprite=2>" becomes "<sprite=1>ab<sprite=2>".
        if (seen.insert(tag).second) kept.append(tag);
        last = m.at + m.length;
    }
    kept.append(all, last);
    return FirstCharacters(kept, characterLimit);
}

void PlayerDataStore::SetNickname(const std::string& nick) {
    std::string name = RemoveTagsKeepColorAndVerify(nick, MAX_NICKNAME_LENGTH + 1);
    if (CharacterCount(name) >= static_cast<size_t>(MAX_NICKNAME_LENGTH)) name = TOO_LONG_NICKNAME;
    // A name with nothing left after cleaning changes nothing, and the earlier nickname stays in
    // use. "Guest" is different: it is stored and sent as an empty name.
    if (TextHelpers::IsBlank(name)) return;
    if (name == "Guest") name.clear();
    DebugNew::Log("OK: Set Nickname:" + name);
    engine::PlayerPrefs::Current().SetString("nickname", name);
    services::realtime::RealtimeClient::Current().SetNickName(name);
}

std::string PlayerDataStore::RemoveClanIfAny(const std::string& x) {
    // The lazy ".*?" stops at the first "]", so "[A]Bob[B]" gives "Bob", where a greedy match
    // would remove everything.
    static const TextPattern clan(R"(\[.*?\])");
    if (auto cleaned = clan.ReplaceAll(x, "")) return *cleaned;
    LogGaveUp("RemoveClanIfAny", x.size());
    // The earliest "[" since the last line break pairs with the next "]".
    std::string result;
    // A position in `result`, not in `x`; the two drift apart once a bracket has been removed.
    std::size_t open = std::string::npos;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] == '\n') open = std::string::npos;
        else if (x[i] == '[' && open == std::string::npos) open = result.size();
        else if (x[i] == ']' && open != std::string::npos) {
            // Cuts off what was copied since the "[": for "[ABC] Bob" the result held "[ABC" and
            // becomes empty, so " Bob" remains. The "]" itself is skipped.
            result.resize(open);
            open = std::string::npos;
            continue;
        }
        result += x[i];
    }
    return result;
}

// Makes each run of spaces one space: "a   b" gives "a b". Spaces at the start or end also shrink
// to one and are not removed.
std::string PlayerDataStore::RemoveMultiSpaces(const std::string& x) {
    static const TextPattern spaces(" +");
    if (auto cleaned = spaces.ReplaceAll(x, " ")) return *cleaned;
    LogGaveUp("RemoveMultiSpaces", x.size());
    std::string result;
    for (char c : x)
        if (c != ' ' || result.empty() || result.back() != ' ') result += c;
    return result;
}

std::string PlayerDataStore::GetCurrentDateInCustomFormat() { return DateFormat::OrdinalUsDate(DateFormat::TodayUtc()); }

// Tells whether a text can stand as one key of the record. A "/" would turn users/<uid>/<key> into
// a deeper path and so write somewhere else; a blank text, control characters and the other listed
// signs are refused as well.
bool PlayerDataStore::IsOneRecordKey(const std::string& text) {
    if (TextHelpers::IsBlank(text)) return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || std::string_view("/.#$[]\\").find(c) != std::string_view::npos;
    });
}

// Nullopt means only that the key is absent. A text that is not a JSON object and a null value
// both give an empty text. Numbers and booleans come back as text, and an array or object as
// indented JSON.
std::optional<std::string> PlayerDataStore::GetStringFromJson(const std::string& key, const std::string& fullJson) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(fullJson);
        if (!doc.is_object()) throw std::runtime_error("the text is not a JSON object");
    } catch (const std::exception& e) {
        DebugNew::Log(std::string("Error parsing JSON: ") + e.what());
        return "";
    }
    auto it = doc.find(key);
    if (it == doc.end()) return std::nullopt;
    const auto& v = *it;
    if (v.is_string()) return v.get<std::string>();
    // Spelled with a capital, unlike the "true" that ConvertToDictionary stores.
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    if (v.is_null()) return "";
    if (v.is_number_float()) return engine::ToInvariantString(v.get<double>());
    if (v.is_number()) return v.dump();
    return v.dump(2);
}

// Gives the default for a missing key and for anything that is not a whole number: "12" and 12
// give 12, while "3.5", true and null give the default.
int PlayerDataStore::CustomPublicJsonInt(const std::string& str, const std::string& rawCall, int _default) {
    auto text = GetStringFromJson(str, rawCall);
    if (!text) return _default;
    return ParseWholeNumber(*text).value_or(_default);
}

// Accepts the listed ASCII characters only; an empty text fails, since the pattern needs at least
// one. "@" is not among them, which matters because UsernameLogin puts its own "@" behind the
// name. A match that gave up counts as not valid.
bool PlayerDataStore::IsValidString(const std::string& input) {
    static const TextPattern pattern(R"re(^[a-zA-Z0-9!%^&*()_+\-=\[\]{};':"\|,.<>/?]+$)re");
    if (std::optional<bool> valid = pattern.Matches(input)) return *valid;
    LogGaveUp("IsValidString", input.size());
    return false;
}

std::map<std::string, std::string> PlayerDataStore::CombineDictionaries(const std::map<std::string, std::string>& dict1,
                                                                        const std::map<std::string, std::string>& dict2) {
    auto combined = dict1;
    // emplace leaves an existing key alone, so where both maps have a key the value of dict1
    // stays.
    for (auto& [k, v] : dict2) combined.emplace(k, v);
    return combined;
}

} // namespace zarn
