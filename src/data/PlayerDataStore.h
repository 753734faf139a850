#pragma once

#include "data/LeaderboardSlot.h"
#include "data/User.h"
#include "services/host/MessageReceiver.h"
#include "shell/SdkManager.h"

#include "engine/Event.h"
#include "data/PlayerValueWrites.h"
#include "engine/MonoBehaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zarn {

// The one key/value facade for player values. Signed out, values live in the
// local preference store under their own keys; signed in, reads come from the
// cached flat copy of users/<uid> and every write updates that copy at once and
// reaches the database as users/<uid>/<key>, now or after the key's debounce
// delay. The balance "coins" is kept signed in only as the cipher text "tekg2".
//
// In the browser build the store also bridges to the hosting page: calls go out
// by name, and the page's answers come back as messages to the object
// HOST_OBJECT_NAME, a request's answer as "payload&id".
class PlayerDataStore : public engine::MonoBehaviour, public services::host::MessageReceiver {
public:
    static constexpr const char* COINS_KEY = "tekg2";
    static constexpr const char* SUCCESS = "Success";
    static constexpr const char* FAILED = "Failed";
    static constexpr const char* RESULT_SPLITTER = "&";
    static constexpr const char* USERS_ROOT = "users";
    // User names are accounts: the auth service knows them as name@domain.
    static constexpr const char* USERNAME_EMAIL_DOMAIN = "players.zarn.io";
    static constexpr const char* GUEST_EMAIL_DOMAIN = "guests.zarn.io";
    static constexpr const char* GUEST_UID = "1234578";
    static constexpr int START_ELO = 3500;
    static constexpr const char* HOST_OBJECT_NAME = "PlayerDataStore";
    static constexpr int REQUEST_ID_LENGTH = 12;
    static constexpr const char* LEADERBOARD_ADDRESS = "https://zarn.io/api/getleaderboard?stat=";
    // Seconds of engine time (unscaled) a request waits for the page's answer;
    // after that its caller gets the failed answer of its kind.
    static constexpr float PAGE_REPLY_TIMEOUT = 30.0f;

    using SetCallback = std::function<void(const std::string&)>;
    using IntCallback = std::function<void(int)>;
    using StringCallback = std::function<void(const std::string&)>;
    // isRegister: false when an existing record was loaded, true when a new one was written.
    using UserSetCallback = std::function<void(bool isRegister)>;

    // Per-client state: it outlives the scenes that carry the component.
    static std::string& MYUID();
    static std::map<std::string, std::string>& localUserData();
    static bool& lockCoins();
    static PlayerDataStore* Instance();
    static User& currentUser();
    // Raised after a sign-in (isRegister: a new record was made) and after a
    // sign-out (with the empty user).
    static engine::Event<const User&, bool>& OnUserChanged();

    static bool IsLoggedIn();
    static std::string GetUser() { return MYUID(); }
    static std::map<std::string, std::string>& GetLocalUserData() { return localUserData(); }
    static std::string CurrentUsername();
    // A fresh guest display name; nothing is stored.
    static std::string GetNiceGuestName();

    static void SetInt(const std::string& intName, int val, SetCallback setCallback = {}, bool isPublic = false);
    static int GetInt(const std::string& intName, int defaultValue);
    static void SetString(const std::string& stringName, const std::string& val, SetCallback setCallback = {},
                          bool isPublic = false);
    static std::string GetString(const std::string& stringName, const std::string& defaultValue);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& whatKey);
    static void AddInt(const std::string& intName, int val, int& newInt, SetCallback setCallback = {},
                       bool isPublic = false);
    static void AddInt(const std::string& intName, int val, SetCallback setCallback = {}, bool isPublic = false);
    static void SetInts(const std::vector<std::string>& intNames, const std::vector<int>& vals,
                        SetCallback setCallback = {});

    // Stores every value of the batch in one write (signed in: one record write;
    // signed out: one save of the device's store), or none of them: when the
    // write fails the values read as they were before and the player is told
    // why. `then` gets SUCCESS or FAILED.
    static void WriteTogether(const PlayerValueWrites& writes, SetCallback then);

    static void GetRealInt(const std::string& intName, IntCallback getCallback);
    static void GetInt(const std::string& intName, int defaultValue, IntCallback getCallback, bool isPublic);
    static void GetRealString(const std::string& stringName, StringCallback getCallback);

    // Sign-in. Validation failures go to `then`; otherwise `then` gets one
    // answer once the record is read or made: "Success" or what failed.
    static void UsernameLogin(const std::string& username, const std::string& password, SetCallback then);
    // Makes the account, then signs in like UsernameLogin.
    static void UsernameRegister(const std::string& username, const std::string& password, SetCallback then);
    // The first rule the pair breaks, as the player reads it; empty when none.
    static std::string UsernamePasswordError(const std::string& username, const std::string& password, bool signUp);
    // The one sign-in handler: `user` comes from the auth client.
    static void OnLoggedInGoogle(const User& user, SetCallback then = {});
    // The hosting page's report, display name|e-mail|photo|account id: taken only
    // for the account the auth client has signed in.
    static void OnLoggedInGoogle(const std::string& loginData);
    // Reads users/<uid>, or creates it from the defaults when missing, and fills the cache.
    static void SetUser(const std::string& uid, const std::map<std::string, std::string>& defaultJson,
                        const std::map<std::string, std::string>& defaultPublicJson, UserSetCallback call,
                        SetCallback failed = {});
    static void OnLoginOrRegisterVoid(bool isRegister);
    static void AddSession();
    static void OnLoggedOutGoogle();
    // The balance a new record starts with on a channel; none where it gets no "tekg2".
    static std::optional<int> StartBalance(SdkType channel);
    // Display name, e-mail, photo address and account id joined by "|".
    static std::string LoginDataText(const User& user);

    // Signs out: the pending writes go to the account first, then the auth
    // client and the store are signed out (the store's cache is kept).
    static void Logout();
    // Leaderboard submission is switched off: it says so and answers "Failed".
    static void SetPointsToLeaderboards(const std::map<std::string, int>& leaderboards, SetCallback onSet);

    // Where the bridge hands what the page sends to panels that are open; the
    // panels set these while they are shown. An empty one means no such panel.
    struct PanelHooks {
        std::function<void(const std::vector<LeaderboardSlot>& rows, int)> leaderboards;
        std::function<void(const std::vector<std::string>& friendUids)> friendListFriends;
        std::function<void(const std::vector<std::string>& requestUids)> friendListRequests;
        std::function<void(const std::string& inviterUid, const std::string& roomName)> invitePopup;
        // The main menu's friend count, after the friend list; the menu fills it
        // when it wakes and it reaches whichever menu screen is the instance.
        std::function<void(const std::vector<std::string>& friendUids)> mainMenuFriends;
    };
    static PanelHooks& panelHooks();

    // Calls that the page answers. On phones nothing answers: after
    // PAGE_REPLY_TIMEOUT the caller gets the failed answer ("Failed"; the
    // promo code "Error", a user name "Error_Username").
    static void GoogleLogin(SetCallback _onLoginGoogle);
    static void GetData(const std::string& varname, StringCallback call, bool isPublic);
    static void GetDataOn(const std::string& path, bool forceLatest, StringCallback rawCall);
    // Writes to any account's record; the page's rules decide who may.
    static void AdminSetData(const std::string& uid, const std::string& varname, const std::string& value,
                             SetCallback call, bool isPublic);
    // Calls `funcName` with the parameters and a request id; the raw answer goes to `call`.
    static void CallSetDataFunc(const std::string& funcName, StringCallback call,
                                const std::vector<std::string>& parameters);
    static void CreateClan(const std::string& clanName, const std::string& clanColorHex, StringCallback setCallback);
    static void GetFriendsAndRequests();
    static void DecideFriendRequest(const std::string& otherUID, bool accept);
    // Every lookup waits for its own answer: the page's answer may name the
    // e-mail in front of the ":" ("ann@...:uid"); one that does not answers the oldest lookup.
    static void GetUserIdOfUsername(const std::string& username, StringCallback call);
    static void SendFriendRequestTo(const std::string& whoUsername, StringCallback then);
    static void GetUsernameByUID(const std::string& uid, StringCallback callback);
    static void UsePromoCode(const std::string& promoName, StringCallback c);
    static size_t PendingRequestCount();

    // Page messages.
    bool OnHostMessage(const std::string& method, const std::string& text) override;
    static void OnGotData(const std::string& data);
    static void OnSetData(const std::string& result);
    static void OnSetDataNew(const std::string& result);
    static void OnGotUserUID(const std::string& userId);
    static void OnSentFriendRequest(const std::string& result);
    static void OnInvite(const std::string& pars);
    void OnFriendsUpdate(const std::string& friendsList);
    void OnFriendRequestsUpdate(const std::string& requestsList);
    static void OnFriendError(const std::string& whatWentWrong);
    static void OnSessionError(const std::string& err);

    // Leaderboards from the game's web API.
    static void GetLeaderboard(const std::string& leaderboardIdentifier);
    static void OnGotLeaderboard(const std::string& leaderboardDataStr);
    static std::vector<LeaderboardSlot> ConvertNewLeaderboardData(const std::string& apiResponse);
    static float FindMetricValue(const nlohmann::ordered_json& item);
    static std::vector<LeaderboardSlot>& SortLB(std::vector<LeaderboardSlot>& leaderboard, bool reverse);

    // Length of the last friend-request list text; -1 before the first.
    int lastFriendRequestSize = -1;
    SetCallback currentAddPointsCallback;

    // Shown to the player, with the reason after it, when values could not be
    // saved: once when saving starts to fail, again only after one that worked.
    static constexpr const char* SAVE_FAILED_TEXT = "Progress could not be saved: ";
    // Shown when the local preference file could not be read at start.
    static constexpr const char* PREFS_DAMAGED_TEXT = "Saved settings could not be read and start empty: ";
    // Shown when the account's record is not one the game can read; it is left as it is.
    static constexpr const char* RECORD_DAMAGED_TEXT =
        "Your saved progress could not be read and was left as it is: ";
    // The local store is written this often (real time) while it has changes.
    static constexpr float LOCAL_SAVE_SECONDS = 1;
    // Writes the local store now when it has changes; false when it could not.
    static bool SaveLocalValues();
    // Why the player's values could not be saved, locally or to the account;
    // empty when the last save of each worked.
    static std::string SaveError();

    // Runs every debounced write now, for the account it was made for; the
    // sign-out calls it while that account is still signed in.
    static void FlushPendingWrites();
    static bool HasPendingWrite(const std::string& varname);
    static float DEBOUNCE_TIME(const std::string& varname);

    // Text helpers.
    static std::string RemoveTagsNew(const std::string& input);
    static std::string RemoveTagsKeepColorAndVerify(const std::string& input, int characterLimit);
    static std::string RemoveClanIfAny(const std::string& x);
    static std::string RemoveMultiSpaces(const std::string& x);
    static void RunVerifiedCheck(const void* /*originalTxt*/) {}
    // The name other players see, as the menu and the match both set it: cleaned of
    // the tags the game does not allow, and a cleaned name of MAX_NICKNAME_LENGTH
    // characters or more replaced by TOO_LONG_NICKNAME. A blank result changes
    // nothing; "Guest" is the empty name. Stored on the device and sent to the room.
    static void SetNickname(const std::string& nick);
    static constexpr int MAX_NICKNAME_LENGTH = 64;
    static constexpr const char* TOO_LONG_NICKNAME = "ZarnLover";
    static std::string GetCurrentDateInCustomFormat();
    static std::optional<std::string> GetStringFromJson(const std::string& key, const std::string& fullJson);
    // Outside text (an account id, a clan tag) put into a record path must stay one key of it:
    // not blank, none of / . # $ [ ] \ and no control characters.
    static bool IsOneRecordKey(const std::string& text);
    static int CustomPublicJsonInt(const std::string& str, const std::string& rawCall, int _default);
    static bool IsValidString(const std::string& input);
    static std::map<std::string, std::string> CombineDictionaries(const std::map<std::string, std::string>& dict1,
                                                                  const std::map<std::string, std::string>& dict2);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    static void SetData(const std::string& varname, const std::string& value, SetCallback call);
    // Page calls of the browser build; on phones nothing answers.
    static void RequestData(const std::string& path, StringCallback call);
    static engine::Routine FetchLeaderboard(std::string address);
    static void CallPage(const std::string& function, const std::vector<std::string>& args);
};

} // namespace zarn
