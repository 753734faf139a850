/*
 * Answers the web API's calls from a store. Serve matches path and method against one table,
 * parses the query or form where a call needs it, and passes it to one method per call; these
 * check their input, ask Check for the caller's rights where needed, use the store and build a
 * WebResponse. Bad input becomes a 4xx answer, while a standard exception from below becomes a
 * 500. Settings and store live in one State behind a shared_ptr, so copies of the service, such as
 * those Attach gives the router, work on the same data.
 */
#include "services/webapi/WebApiService.h"

#include "engine/WebRequestRouter.h"
#include "engine/World.h"
#include "services/webapi/FormData.h"

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace services::webapi {

namespace {

using engine::WebRequestMessage;
using engine::WebResponse;

constexpr size_t MaxUidLength = 128;
constexpr size_t MaxStatLength = 64;
// RandomHex(8) makes ids of 16 characters, which must fit this limit, or uploaded maps could not
// be played, approved or voted on.
constexpr size_t MaxMapIdLength = 20;
constexpr size_t MaxTokenLength = 64;
constexpr size_t MaxBearerLength = 256;
constexpr size_t MaxEventBytes = 128;
constexpr size_t MaxMessageBytes = 2048;
constexpr size_t MaxTitleBytes = 100;
constexpr size_t MaxDescriptionBytes = 2000;

WebResponse Text(long status, std::string body) {
    return {status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(body)};
}

// dump throws on text that is not valid UTF-8; Serve turns that into a 500.
WebResponse Json(const nlohmann::json& value) {
    return {200, {{"Content-Type", "application/json"}}, value.dump()};
}

bool IsIdChar(char c, bool dashes) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           (dashes && c == '-');
}

// The length is checked first, so the loop is bounded. An empty text is no id. With dashes off,
// "kills_2" passes and "kills-2" does not.
bool IsId(std::string_view text, size_t maxLength, bool dashes = true) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text)
        if (!IsIdChar(c, dashes)) return false;
    return true;
}

bool IsUid(std::string_view text) { return IsId(text, MaxUidLength); }
bool IsStat(std::string_view text) { return IsId(text, MaxStatLength, false); }

// Well-formed UTF-8 without control characters (line breaks only where allowed),
// so that whatever is stored can be written back as JSON.
bool IsCleanText(std::string_view text, size_t maxBytes, bool lineBreaks = false) {
    if (text.empty() || text.size() > maxBytes) return false;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            bool allowed = c >= 0x20 && c != 0x7f;
            if (lineBreaks) allowed = allowed || c == '\n' || c == '\r' || c == '\t';
            if (!allowed) return false;
            ++i;
            continue;
        }
        // The leading bits give the number of bytes that follow; -1 covers a stray continuation
        // byte and leads of longer, invalid forms. The next line also refuses a sequence cut off
        // by the end of the text.
        int extra = (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) return false;
        // The mask keeps the lead byte's payload: for C3 A9, extra is 1, the mask 0x1f leaves 3,
        // and appending the six bits 0x29 gives 0xE9.
        uint32_t code = c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses a character written with more bytes than it needs (C0 80 gives 0, below 0x80),
        // values beyond Unicode's last code point, and surrogates.
        if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

std::optional<int> ParseInt(std::string_view text, int low, int high) {
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, and the comparison with the end of the
    // text refuses trailing characters, so "7" passes while " 7", "+7" and "7x" do not. Overflow
    // sets ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The named field's text; null when absent or a file.
const std::string* Field(const FormData& form, std::string_view name) {
    // The pointer leads into form, so form must outlive it. A part with a file name counts as
    // absent, so the caller answers as for a missing field.
    const engine::WebFormPart* part = form.Find(name);
    return part && part->fileName.empty() ? &part->value : nullptr;
}

std::string RandomHex(int bytes) {
    std::vector<unsigned char> raw(bytes);
    // Throws rather than go on without random bytes. Each byte gives two digits, so 32 bytes make
    // 64 characters and 0xAF becomes "af".
    if (RAND_bytes(raw.data(), bytes) != 1) throw std::runtime_error("web API: no random source");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

bool SameToken(const std::string& given, const std::string& expected) {
    // The sizes must match before the comparison, which reads the same count from both.
    // CRYPTO_memcmp takes the same time wherever the first difference lies, unlike ==.
    return given.size() == expected.size() && CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0;
}

std::optional<FormData> ReadForm(const WebRequestMessage& request) {
    const std::string type = request.Header("Content-Type");
    if (type.rfind("multipart/form-data", 0) == 0) return FormData::FromMultipart(request.body, type);
    return FormData::FromUrlEncoded(request.body);
}

std::optional<nlohmann::json> ReadJsonObject(const std::string& body) {
    // With exceptions turned off, a syntax error gives a discarded value. Valid JSON that is no
    // object, such as [1], is refused as well, so JsonText can look up keys in the result.
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

const std::string* JsonText(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // Null both for an absent key and for a value of another type, so {"message": 5} is answered
    // as missing. The pointer leads into object.
    return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

nlohmann::json Number(double value) {
    // Writes 3.0 as 3 but leaves 2.5 a double. Below 9e15, which is under 2^53, a double holds
    // whole numbers exactly and the cast cannot overflow.
    if (std::trunc(value) == value && std::fabs(value) < 9e15) return static_cast<int64_t>(value);
    return value;
}

enum class Verb { Get, Post };

} // namespace

std::string WebApiService::StoreFileIn(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return (folder / "webapi.sqlite3").string();
}

// store reads its path from the member, because value has been moved from by then; settings must
// therefore be declared before store.
WebApiService::State::State(Settings value) : settings(std::move(value)), store(settings.storePath) {
    // A token left empty is replaced by 64 random hex digits, new for each State.
    if (settings.moderatorToken.empty()) settings.moderatorToken = RandomHex(32);
    if (settings.approverToken.empty()) settings.approverToken = RandomHex(32);
    if (!settings.clock) settings.clock = [] { return std::chrono::system_clock::now(); };
}

WebApiService::WebApiService() : WebApiService(Settings{}) {}

WebApiService::WebApiService(Settings settings) : state(std::make_shared<State>(std::move(settings))) {}

void WebApiService::Attach(engine::WebRequestRouter& router) const {
    // The lambda holds a copy of the service and with it a share of State, so the handlers stay
    // valid after this object is gone.
    auto serve = [service = *this](const WebRequestMessage& m) { return service.Serve(m); };
    if (auto& damage = state->store.damage(); damage && engine::World::Current())
        engine::World::Current()->log().Write(engine::LogLevel::Warning, damage->message);
    // Registered with and without the host address, for requests of either form.
    router.Register(state->settings.address + ApiPrefix, serve);
    router.Register(ApiPrefix, serve);
}

void WebApiService::SetStat(const std::string& uid, const std::string& stat, double value) const {
    if (!IsUid(uid)) throw std::invalid_argument("web API: bad uid");
    if (!IsStat(stat)) throw std::invalid_argument("web API: bad stat name");
    if (!std::isfinite(value)) throw std::invalid_argument("web API: stat values must be finite");
    state->store.SetStat(uid, stat, value);
}

// The one reading of "Authorization: Bearer <token>": the moderator's or the
// approver's token, or a signed-in player's, whose account then acts.
WebApiService::Credential WebApiService::Check(const WebRequestMessage& request, Allowance need) const {
    const std::string header = request.Header("Authorization");
    if (header.empty()) return {Text(401, "Missing bearer token"), {}};
    constexpr std::string_view scheme = "Bearer ";
    // For "Bearer abc" the scheme takes 7 characters and the token is "abc". The scheme alone,
    // with no token after it, is malformed.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0 ||
        header.size() - scheme.size() > MaxBearerLength)
        return {Text(401, "Malformed bearer token"), {}};
    const std::string token = header.substr(scheme.size());
    // Without an accountOf function nobody is signed in. The returned account is checked like any
    // uid, since the callers pass it on to the store as one.
    if (need == Allowance::Account) {
        std::optional<std::string> account =
            state->settings.accountOf ? state->settings.accountOf(token) : std::nullopt;
        if (!account || !IsUid(*account)) return {Text(401, "Not signed in"), {}};
        return {std::nullopt, *account};
    }
    const std::string& allowed =
        need == Allowance::Moderate ? state->settings.moderatorToken : state->settings.approverToken;
    // 401 means no usable credential, 403 a well-formed token without the right.
    if (!SameToken(token, allowed)) return {Text(403, "Not allowed"), {}};
    return {};
}

WebResponse WebApiService::Serve(const WebRequestMessage& request) const {
    struct Route {
        const char* path;
        Verb verb;
    };
    static constexpr Route routes[] = {
        {"/api/date", Verb::Get},          {"/api/getleaderboard", Verb::Get}, {"/api/addToBlacklist", Verb::Post},
        {"/api/message", Verb::Post},      {"/api/track", Verb::Post},         {"/api/getPopularMaps", Verb::Get},
        {"/api/playMap", Verb::Post},      {"/api/approveMap", Verb::Post},    {"/api/setMapConfig", Verb::Post},
        {"/api/getMapConfig", Verb::Get},  {"/api/likeMap", Verb::Post},       {"/api/uploadMap", Verb::Post},
    };
    const std::string path = request.path();
    const Route* route = nullptr;
    for (const Route& r : routes)
        if (path == r.path) route = &r;
    if (!route) return Text(404, "Not found");
    const char* verb = route->verb == Verb::Get ? "GET" : "POST";
    if (request.method != verb) {
        WebResponse refused = Text(405, std::string("Only ") + verb + " is served here");
        refused.headers.emplace_back("Allow", verb);
        return refused;
    }
    // Checked here as well because in-process requests do not pass through HttpServer.
    if (request.body.size() > MaxBodyBytes) return Text(413, "Request too large");
    try {
        // These four come first because they take no parsed form: three read the body themselves
        // and Date needs no input.
        if (path == "/api/message") return Message(request);
        if (path == "/api/setMapConfig") return SetMapConfig(request);
        if (path == "/api/uploadMap") return UploadMap(request);
        if (path == "/api/date") return Date();
        auto values = route->verb == Verb::Get ? FormData::FromUrlEncoded(request.query()) : ReadForm(request);
        if (!values) return Text(400, route->verb == Verb::Get ? "Malformed query" : "Malformed form");
        if (path == "/api/getleaderboard") return GetLeaderboard(*values);
        if (path == "/api/addToBlacklist") return AddToBlacklist(request, *values);
        if (path == "/api/track") return Track(*values);
        if (path == "/api/getPopularMaps") return GetPopularMaps(request, *values);
        if (path == "/api/playMap") return PlayMap(*values);
        if (path == "/api/approveMap") return ApproveMap(request, *values);
        if (path == "/api/getMapConfig") return GetMapConfig(*values);
        // What is left can only be likeMap. A new route needs its own line above, or it would end
        // up here.
        return LikeMap(request, *values);
    } catch (const std::exception&) {
        // The store's own text may name its file; the caller only learns that it failed.
        return Text(500, "Store error");
    }
}

WebResponse WebApiService::Date() const {
    // Cut to whole days in UTC, which system_clock counts in, so the result does not depend on the
    // machine's time zone. Month and day get no leading zeros: the fifth of March starts with
    // "3/5/".
    const auto today = std::chrono::floor<std::chrono::days>(state->settings.clock());
    const std::chrono::year_month_day date{today};
    const std::string text = std::to_string(static_cast<unsigned>(date.month())) + "/" +
                             std::to_string(static_cast<unsigned>(date.day())) + "/" +
                             std::to_string(static_cast<int>(date.year()));
    return Json({{"currentDate", text}});
}

WebResponse WebApiService::GetLeaderboard(const FormData& query) const {
    const std::string* stat = Field(query, "stat");
    if (!stat) return Text(400, "Missing stat");
    if (!IsStat(*stat)) return Text(400, "Bad stat name");
    nlohmann::json rows = nlohmann::json::array();
    // Each row names the value after the stat itself, as in {"uid": "p1", "kills": 12}. No rows
    // give an empty array, not an error.
    for (auto& [uid, value] : state->store.Leaderboard(*stat, MaxLeaderboardRows))
        rows.push_back({{"uid", uid}, {*stat, Number(value)}});
    return Json(rows);
}

WebResponse WebApiService::AddToBlacklist(const WebRequestMessage& request, const FormData& form) const {
    if (auto caller = Check(request, Allowance::Moderate); caller.refused) return *caller.refused;
    const std::string* uid = Field(form, "uid");
    if (!uid) return Text(400, "Missing uid");
    if (!IsUid(*uid)) return Text(400, "Bad uid");
    state->store.AddToBlacklist(*uid);
    return Text(200, "Blacklisted " + *uid);
}

WebResponse WebApiService::Message(const WebRequestMessage& request) const {
    auto body = ReadJsonObject(request.body);
    if (!body) return Text(400, "Expected a JSON object");
    const std::string* message = JsonText(*body, "message");
    if (!message) return Text(400, "Missing message");
    if (!IsCleanText(*message, MaxMessageBytes)) return Text(400, "Bad message");
    state->store.AddMessage(*message);
    return Text(200, "Message received");
}

WebResponse WebApiService::Track(const FormData& form) const {
    const std::string* name = Field(form, "eventName");
    if (!name) return Text(400, "Missing eventName");
    if (!IsCleanText(*name, MaxEventBytes)) return Text(400, "Bad eventName");
    state->store.CountEvent(*name);
    return Text(200, "OK");
}

WebResponse WebApiService::GetPopularMaps(const WebRequestMessage& request, const FormData& query) const {
    const std::string* startText = Field(query, "startIndex");
    const std::string* endText = Field(query, "endIndex");
    const std::string* showPublic = Field(query, "showPublic");
    if (!startText || !endText || !showPublic) return Text(400, "Missing startIndex, endIndex or showPublic");
    auto start = ParseInt(*startText, 0, 1'000'000);
    auto end = ParseInt(*endText, 0, 1'000'000);
    if (!start || !end || *end < *start) return Text(400, "Bad index range");
    // The page size is taken as end minus start: with the limit of 100 that the answer names, 0
    // and 100 pass while 0 and 101 do not. Equal indices pass too.
    if (*end - *start > MaxMapsPerPage) return Text(400, "At most 100 maps per page");
    // Compared as exact words, so a misspelt value is refused rather than read as false, which
    // would ask for an approver's token.
    if (*showPublic != "true" && *showPublic != "false") return Text(400, "showPublic must be true or false");
    // Maps waiting for approval are unreviewed: only an approver sees them.
    if (*showPublic == "false")
        if (auto caller = Check(request, Allowance::Approve); caller.refused) return *caller.refused;
    nlohmann::json maps = nlohmann::json::array();
    for (auto& map : state->store.PopularMaps(*showPublic == "true", *start, *end))
        maps.push_back({{"id", map.id},
                        {"title", map.title},
                        {"description", map.description},
                        {"createdBy", map.createdBy},
                        {"thumbsUp", map.thumbsUp},
                        {"thumbsDown", map.thumbsDown},
                        {"playCount", map.playCount},
                        {"isPublic", map.isPublic}});
    return Json(maps);
}

WebResponse WebApiService::PlayMap(const FormData& form) const {
    const std::string* id = Field(form, "mapId");
    if (!id) return Text(400, "Missing mapId");
    if (!IsId(*id, MaxMapIdLength)) return Text(400, "Bad mapId");
    // A false from the store is answered as an unknown map; ApproveMap and LikeMap read it the
    // same way.
    if (!state->store.CountPlay(*id)) return Text(404, "Unknown map");
    return Text(200, "Play counted");
}

WebResponse WebApiService::ApproveMap(const WebRequestMessage& request, const FormData& form) const {
    if (auto caller = Check(request, Allowance::Approve); caller.refused) return *caller.refused;
    const std::string* id = Field(form, "mapId");
    if (!id) return Text(400, "Missing mapId");
    if (!IsId(*id, MaxMapIdLength)) return Text(400, "Bad mapId");
    if (!state->store.Approve(*id)) return Text(404, "Unknown map");
    return Text(200, "Map approved");
}

// When the store refuses the token, its owner decides the answer: 409 if it is the caller's own,
// 403 if another account holds it.
WebResponse WebApiService::SetMapConfig(const WebRequestMessage& request) const {
    const Credential caller = Check(request, Allowance::Account);
    if (caller.refused) return *caller.refused;
    auto body = ReadJsonObject(request.body);
    if (!body) return Text(400, "Expected a JSON object");
    const std::string* token = JsonText(*body, "token");
    const std::string* config = JsonText(*body, "mapConfig");
    if (!token || !config) return Text(400, "Missing token or mapConfig");
    if (!IsId(*token, MaxTokenLength)) return Text(400, "Bad token");
    // Tested apart from IsCleanText, which would also refuse it, so that an oversized map gets 413
    // instead of 400. An empty one gets 400.
    if (config->size() > MaxMapBytes) return Text(413, "Map too large");
    if (!IsCleanText(*config, MaxMapBytes, true)) return Text(400, "Bad mapConfig");
    // A token names one map for good, so every player of a room fetches the same one.
    if (!state->store.SetMapConfig(*token, caller.account, *config))
        return state->store.MapConfigOwner(*token) == caller.account ? Text(409, "Map configuration already set")
                                                                      : Text(403, "Token taken by another account");
    return Text(200, "Map configuration saved");
}

WebResponse WebApiService::GetMapConfig(const FormData& query) const {
    const std::string* token = Field(query, "token");
    if (!token) return Text(400, "Missing token");
    if (!IsId(*token, MaxTokenLength)) return Text(400, "Bad token");
    auto config = state->store.MapConfig(*token);
    if (!config) return Text(404, "Unknown token");
    // The stored text goes out as it is; passing it through Json would wrap it in quotes as a
    // string.
    return {200, {{"Content-Type", "application/json"}}, *config};
}

WebResponse WebApiService::LikeMap(const WebRequestMessage& request, const FormData& form) const {
    const Credential caller = Check(request, Allowance::Account);
    if (caller.refused) return *caller.refused;
    const std::string* value = Field(form, "valuestr");
    const std::string* uid = Field(form, "uid");
    const std::string* id = Field(form, "mapId");
    if (!value || !uid || !id) return Text(400, "Missing valuestr, uid or mapId");
    auto vote = ParseInt(*value, -1, 1);
    if (!vote) return Text(400, "Bad vote");
    if (!IsUid(*uid)) return Text(400, "Bad uid");
    if (!IsId(*id, MaxMapIdLength)) return Text(400, "Bad mapId");
    // The form's uid must match the account behind the token, and the vote is stored under that
    // account.
    if (*uid != caller.account) return Text(403, "uid is not the signed-in account");
    if (!state->store.Vote(*id, caller.account, *vote > 0)) return Text(404, "Unknown map");
    return Json({{"message", "Thanks for voting!"}});
}

WebResponse WebApiService::UploadMap(const WebRequestMessage& request) const {
    const Credential caller = Check(request, Allowance::Account);
    if (caller.refused) return *caller.refused;
    // The pointers below lead into form, so it must stay in place until AddMap has returned.
    auto form = FormData::FromMultipart(request.body, request.Header("Content-Type"));
    if (!form) return Text(400, "Expected a multipart form");
    const std::string* title = Field(*form, "title");
    const std::string* description = Field(*form, "description");
    const std::string* createdBy = Field(*form, "createdBy");
    const std::string* isPublic = Field(*form, "isPublic");
    // Find instead of Field, because Field returns null for a part with a file name.
    const engine::WebFormPart* thumbnail = form->Find("thumbnail");
    const engine::WebFormPart* mapFile = form->Find("mapFile");
    if (!title || !description || !createdBy || !isPublic || !thumbnail || !mapFile)
        return Text(400, "Missing title, description, createdBy, isPublic, thumbnail or mapFile");
    if (!IsCleanText(*title, MaxTitleBytes)) return Text(400, "Bad title");
    if (!IsCleanText(*description, MaxDescriptionBytes, true)) return Text(400, "Bad description");
    if (!IsUid(*createdBy)) return Text(400, "Bad createdBy");
    if (*createdBy != caller.account) return Text(403, "createdBy is not the signed-in account");
    if (*isPublic != "true" && *isPublic != "false") return Text(400, "isPublic must be true or false");
    // A file part needs both a name and content; a plain field called thumbnail is not enough.
    if (thumbnail->fileName.empty() || thumbnail->value.empty()) return Text(400, "Missing thumbnail file");
    if (mapFile->fileName.empty() || mapFile->value.empty()) return Text(400, "Missing map file");
    if (thumbnail->value.size() > MaxThumbnailBytes) return Text(413, "Thumbnail too large");
    if (mapFile->value.size() > MaxMapBytes) return Text(413, "Map too large");
    if (!IsCleanText(mapFile->value, MaxMapBytes, true)) return Text(400, "Bad map file");
    // A map goes public only through an approver, whatever the uploader asks.
    WebApiStore::MapRecord map{RandomHex(8), *title, *description, caller.account, 0, 0, 0, false};
    // Nothing is stored before this point, so a refused upload leaves no trace.
    state->store.AddMap(map, mapFile->value, thumbnail->value);
    return Json({{"id", map.id}});
}

} // namespace services::webapi
