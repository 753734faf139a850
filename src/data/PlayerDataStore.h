#pragma once

#include "data/User.h"

#include "engine/MonoBehaviour.h"
#include "engine/Object.h"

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
class PlayerDataStore : public engine::MonoBehaviour {
public:
    static constexpr const char* COINS_KEY = "tekg2";
    static constexpr const char* SUCCESS = "Success";
    static constexpr const char* FAILED = "Failed";
    static constexpr const char* RESULT_SPLITTER = "&";
    static constexpr const char* USERS_ROOT = "users";

    using SetCallback = std::function<void(const std::string&)>;
    using IntCallback = std::function<void(int)>;
    using StringCallback = std::function<void(const std::string&)>;

    // Per-client state: it outlives the scenes that carry the component.
    static std::string& MYUID();
    static std::map<std::string, std::string>& localUserData();
    static bool& lockCoins();
    static PlayerDataStore* Instance();
    static User& currentUser();

    static bool IsLoggedIn();
    static std::string GetUser() { return MYUID(); }
    static std::map<std::string, std::string>& GetLocalUserData() { return localUserData(); }
    static std::string CurrentUsername();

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

    static void GetRealInt(const std::string& intName, IntCallback getCallback);
    static void GetInt(const std::string& intName, int defaultValue, IntCallback getCallback, bool isPublic);
    static void GetRealString(const std::string& stringName, StringCallback getCallback);

    // Signs out: the pending writes go to the account first, then the store is
    // signed out (its cache is kept).
    static void Logout();
    // Leaderboard submission is switched off; it only says so.
    static void SetPointsToLeaderboards(const std::map<std::string, int>& leaderboards, SetCallback onSet);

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
    static std::string GetCurrentDateInCustomFormat();
    static std::optional<std::string> GetStringFromJson(const std::string& key, const std::string& fullJson);
    static int CustomPublicJsonInt(const std::string& str, const std::string& rawCall, int _default);
    static bool IsValidString(const std::string& input);
    static std::map<std::string, std::string> CombineDictionaries(const std::map<std::string, std::string>& dict1,
                                                                  const std::map<std::string, std::string>& dict2);

    void Awake() override;

private:
    static void SetData(const std::string& varname, const std::string& value, SetCallback call);
    // Page calls of the browser build; on phones nothing answers.
    static void GetData(const std::string& path, StringCallback call);
    static void CallPage(const std::string& function, const std::vector<std::string>& args);
};

} // namespace zarn
