/*
 * Credits the owner's hits, kills, assists and chickens. OnHitted shows the markers, notes the
 * victim's view id in IDsHitted and calls OnKilled when the hit killed the victim's copy. OnKilled
 * works out streak, points and label, passes them to the leaderboard and, in gun game, moves the
 * ladder on. Blasts go out as an RPC, are applied on the receiving copies by ApplyBlast, and reach
 * OnHitted on the owner's copy for one target. IDsHitted outlives the hit, so
 * OnOtherPlayerEliminated can later turn it into an assist.
 */
#include "combat/Shooter.h"

#include "catalogue/WeaponCarrier.h"
#include "combat/Hitmark.h"
#include "combat/Knife.h"
#include "combat/ShooterInternal.h"
#include "combat/Sniper.h"
#include "combat/WorldHitmark.h"
#include "data/PlayerDataStore.h"
#include "economy/MissionManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "menus/ChatManager.h"
#include "modes/BattleRoyaleManager.h"
#include "modes/GunGameProgress.h"
#include "modes/GunGameTopPanel.h"
#include "modes/LeaderboardManager.h"
#include "modes/SearchAndDestroyManager.h"
#include "player/Health.h"
#include "player/PlayerInput.h"
#include "rooms/MapInfo.h"
#include "rooms/NetworkManager.h"
#include "services/realtime/RealtimeClient.h"
#include "services/realtime/Room.h"
#include "shell/AudioManager.h"
#include "shell/DebugNew.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zarn {

using namespace shooter_internal;

namespace {

constexpr int kKillMoney = 200;

constexpr const char* kKillStreakFormat =
    "<color=white>{0}</color><color=#bfbfbf> is on a <color=#d6b300>{1}</color> Kill Streak</color>";

// An entry's index is its kill row minus 2, so the order matters: row 2 is the first entry with 50
// points, row 25 the last with 280. The flag marks the rows OnKilled also announces in chat.
const std::array<Shooter::KillRow, 24> kKillRows{{
    {50, "DOUBLE KILL", false},
    {60, "TRIPLE KILL", true},
    {70, "QUADRA KILL", false},
    {80, "<color=red>PENTA</color> KILL", true},
    {90, "<color=red>HEXA</color> KILL", false},
    {100, "<color=red>HEPTA</color> KILL", true},
    {110, "<color=red>OCTA</color> KILL", false},
    {120, "<color=red>NONA</color> KILL", false},
    {130, "<color=red>DECA</color> KILL", true},
    {140, "<color=red>UNDECIMA</color> KILL", false},
    {150, "<color=red>DUODECIMA</color> KILL", true},
    {160, "<color=red>TREDECIMA</color> KILL", false},
    {170, "<color=red>QUATTUORDECIMA</color> KILL", false},
    {180, "<color=red>QUINDECIMA</color> KILL", true},
    {190, "<color=red>SEXTODECIMA</color> KILL", false},
    {200, "<color=red>SEPTENDECIMA</color> KILL", true},
    {210, "<color=red>OCTODECIMA</color> KILL", false},
    {220, "<color=red>NOVEMDECIMA</color> KILL", false},
    {230, "<color=red>VIGESIMA</color> KILL", true},
    {240, "<color=red>VIGESIMA-UNA</color> KILL", false},
    {250, "<color=red>VIGESIMA-DUAE</color> KILL", false},
    {260, "<color=red>VIGESIMA-TRES</color> KILL", false},
    {270, "<color=red>VIGESIMA-QUATTUOR</color> KILL", false},
    {280, "<color=red>VIGESIMA-QUINQUE</color> KILL", true},
}};

// False without a current room, so the statistics it guards are skipped there as well as in hidden
// rooms.
bool InVisibleRoom() {
    const services::realtime::Room* room = services::realtime::RealtimeClient::Current().CurrentRoom();
    return room && room->IsVisible();
}

void PlaySound(const char* name) {
    if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(name);
}

// A comma goes in only after a label with visible text: "HEADSHOT" and "NO-SCOPE" give "HEADSHOT,
// NO-SCOPE". An empty part changes nothing, so no comma is left dangling.
void Join(std::string& label, const std::string& part) {
    if (part.empty()) return;
    if (label.find_first_not_of(' ') != std::string::npos) label += ", ";
    else label.clear();
    label += part;
}

// Adds to an int property of the local player; skipped while leaving the room.
void AddToMyProperty(const std::string& key, int add) {
    services::realtime::RealtimeClient& rooms = services::realtime::RealtimeClient::Current();
    services::realtime::Player* me = rooms.LocalPlayer();
    if (!me || !rooms.CurrentRoom()) return;
    // A missing property, or one that is not an int, counts as 0. What is sent is the new total,
    // not the increase.
    const Value* now = me->CustomProperties().Find(key);
    const int current = now && now->Is<int>() ? now->AsInt() : 0;
    me->SetCustomProperties({{key, current + add}});
}

void AddToPublicInt(const std::string& key) {
    PlayerDataStore::SetInt(key, PlayerDataStore::GetInt(key, 0) + 1, {}, true);
}

} // namespace

// ---- Kill credit (owner) ----

Shooter::KillRow Shooter::KillRowOf(int row) {
    // Rows 2 to 25 have an entry. A single kill (row 1) and rows past the table get a default row
    // instead of an index out of range.
    if (row < 2 || row > static_cast<int>(kKillRows.size()) + 1) return {};
    return kKillRows[static_cast<size_t>(row - 2)];
}

std::string Shooter::KillStreakLine(const std::string& playerName, int row) {
    return Replace(Replace(kKillStreakFormat, "{0}", playerName), "{1}", KillRowOf(row).label);
}

bool Shooter::IsOwnHealth(const Health* who) const { return who && who == GetComponent<Health>(); }

std::string Shooter::MyDisplayName() const {
    services::realtime::RealtimeClient& rooms = services::realtime::RealtimeClient::Current();
    services::realtime::Player* me = rooms.LocalPlayer();
    return Health::DisplayName(me, me ? me->ActorNumber() : 0);
}

// Handles one hit dealt by this shooter. Without a victim only the damage is remembered; otherwise
// the kill is credited first, then the markers are filled in and the victim is noted for a later
// assist.
void Shooter::OnHitted(int damageDealt, Health* who, const std::string& hitTag) {
    lastDamageDealt = damageDealt;
    if (!who) return;
    Hitmark* hitmark = GetAvailableHitmark();
    if (hitTag == kHitTagNames[1]) {
        BattleRoyaleManager* royale = BattleRoyaleManager::Instance();
        // Sound, headshot count and mission progress share this condition: a visible room and,
        // where a battle royale manager exists, a running game, so headshots before its start do
        // not count.
        if (InVisibleRoom() && !(royale && !BattleRoyaleManager::GameIsRunning())) {
            PlaySound("headshot");
            ++totalHeadshotsSoFar();
            if (MissionManager* missions = MissionManager::instance())
                missions->OnGotHeadshot(WeaponCarrier::currentClassIndex(), 1);
        }
    } else {
        PlaySound("hitted");
    }
    // Only the hit that took the victim's copy to 0 kills; later hits on the
    // same dead copy credit nothing.
    const bool killed = who->LastHitKilled();
    if (killed) OnKilled(damageDealt, who, hitTag);
    if (hitmark) {
        // Scale and colour are set for both outcomes because markers are reused; a plain hit would
        // otherwise keep the large red look of an earlier kill.
        hitmark->transform().SetLocalScale(killed ? engine::Vector3{1.6f, 1.6f, 1.6f} : engine::Vector3{1, 1, 1});
        hitmark->SetColor(killed ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1));
        hitmark->SetText("-" + std::to_string(damageDealt));
        hitmark->gameObject().SetActive(true);
    }
    if (SearchAndDestroyManager::Instance()) AddToMyProperty("zarnstrikedamage", damageDealt);
    WorldHitmark* number = GetAvailableWorldHitmark();
    if (number) {
        number->Init(cam.get(), std::to_string(damageDealt), hitTag == kHitTagNames[1], who->currentHealth == 0,
                     who->transform(), transform());
        number->gameObject().SetActive(true);
    }
    if (NetworkView* victim = who->GetComponent<NetworkView>()) {
        const int id = victim->ViewID();
        // A victim is listed once however often it is hit, since OnOtherPlayerEliminated erases a
        // single entry per assist.
        if (std::find(IDsHitted.begin(), IDsHitted.end(), id) == IDsHitted.end()) IDsHitted.push_back(id);
    }
    if (gameObject().activeInHierarchy()) StartCoroutine(IenuDisableHitmarks(hitmark, number));
}

// Prefers a marker that is not showing. When all are busy the first one is reused, so a fast burst
// overwrites it; the result can be null, which OnHitted checks.
Hitmark* Shooter::GetAvailableHitmark() const {
    for (const auto& mark : hitmarks)
        if (mark && !mark->gameObject().activeSelf()) return mark.get();
    return hitmarks.empty() ? nullptr : hitmarks.front().get();
}

WorldHitmark* Shooter::GetAvailableWorldHitmark() const {
    for (const auto& mark : worldHitmarks)
        if (mark && !mark->gameObject().activeSelf()) return mark.get();
    return worldHitmarks.empty() ? nullptr : worldHitmarks.front().get();
}

// The hit marker goes after 1 second and the world number after 3.5 in total, in real time. Both
// are held as references and tested after each wait, as they may be destroyed meanwhile.
engine::Routine Shooter::IenuDisableHitmarks(engine::Ref<Hitmark> hitmark, engine::Ref<WorldHitmark> worldHitmark) {
    co_await engine::WaitForSecondsRealtime{1};
    if (hitmark) hitmark->gameObject().SetActive(false);
    co_await engine::WaitForSecondsRealtime{2.5f};
    if (worldHitmark) worldHitmark->gameObject().SetActive(false);
}

// Points add up from hit tag, weapon and streak. An unscoped sniper headshot as second kill in a
// row gives 150 + 50 + 50 = 250 and "HEADSHOT, NO-SCOPE, DOUBLE KILL".
void Shooter::OnKilled(int /*damageDealt*/, Health* who, const std::string& hitTag) {
    // Dying to one's own rocket or barrel earns no streak, money, points or statistics.
    if (IsOwnHealth(who)) return;
    const bool visible = InVisibleRoom();
    if (SearchAndDestroyManager::Instance()) {
        AddToMyProperty("zarnstrikekills", 1);
        SearchAndDestroyManager::SetMoney(SearchAndDestroyManager::Money() + kKillMoney);
    }
    if (BattleRoyaleManager::GameIsRunning()) ++BattleRoyaleManager::Instance()->totalKills;

    const float now = Now();
    // The window is measured from the previous kill, not from the start of the streak, so each
    // kill in time extends it. A later one starts again at 1.
    currentKillRow = currentKillRow > 0 && now - lastKilledTime < KILL_ROW_DELTA_TIME ? currentKillRow + 1 : 1;
    lastKilledTime = now;
    if (visible && currentKillRow > PlayerDataStore::GetInt("maxKillStreak", 0)) {
        PlayerDataStore::SetInt("maxKillStreak", currentKillRow, {}, true);
        PlayerDataStore::SetPointsToLeaderboards({{"KillStreak", currentKillRow}}, {});
    }

    // A hit tag without a branch below keeps these 100 points and an empty label.
    int points = 100;
    std::string label;
    if (hitTag == "Headshot") {
        points = 150;
        label = "HEADSHOT";
        PlaySound("headshot-kill");
    } else if (hitTag == "Legshot") {
        points = 50;
        label = "LEGSHOT";
    } else if (hitTag == "Rocket") {
        points = 110;
        label = "ROCKET";
    } else if (hitTag == "Barrel") {
        points = 400;
        label = "BARREL";
    }

    PlayerInput* input = GetComponent<PlayerInput>();
    const bool aiming = input && input->Aiming();
    // The weapon bonus and the primary or secondary count read the weapon and slot in hand, so
    // they must come before StepGunGameLadder, which replaces both.
    Weapon* weapon = currentLocalWeapon.get();
    if (!aiming && dynamic_cast<Sniper*>(weapon)) {
        points += 50;
        Join(label, "NO-SCOPE");
    } else if (dynamic_cast<Knife*>(weapon)) {
        points += 150;
        Join(label, "KNIFE");
        if (visible) AddToPublicInt("knifeKills");
    }

    const KillRow row = KillRowOf(currentKillRow);
    points += row.points;
    Join(label, row.label);
    if (row.chat)
        if (ChatManager* chat = ChatManager::Instance())
            chat->ClientSendMessage(KillStreakLine(MyDisplayName(), currentKillRow), -1, false);
    PlaySound("onkilled");

    if (visible) AddToPublicInt(currentLocalWeaponIndex() == 0 ? "primaryKills" : "secondaryKills");
    if (LeaderboardManager* board = LeaderboardManager::Instance()) board->AddScoreAndKill(points, visible);
    const GameModePtr& mode = NetworkManager::currentGameMode();
    if (mode && mode->IsTeamMode() && teamMember) teamMember->OnKilledOther();
    // Score and statistics are already booked here. A finished ladder ends the match, so the kill
    // popup is skipped.
    if (isGunGame() && !StepGunGameLadder()) return;
    if (onKilledUI) onKilledUI->Show(points, label);
}

// Returns false only when the ladder is finished. With 20 weapons, stepping from 19 to 20 finishes
// it, and the index goes back to 19 so the panels refreshed below still read an existing step. A
// missing mode or empty list finishes at once with index 0.
bool Shooter::StepGunGameLadder() {
    const GameModePtr& mode = NetworkManager::currentGameMode();
    const int rungs = mode ? static_cast<int>(mode->weaponList.size()) : 0;
    int& rung = currentGunGameWeaponIndex();
    ++rung;
    const bool finished = rung >= rungs;
    if (finished) rung = std::max(0, rungs - 1);
    GunGameTopPanel::OnGunChanged();
    if (MapInfo* match = MapInfo::instance())
        if (match->gunGameTopPanel) match->gunGameTopPanel->Refresh();
    if (gunGameProgressUI) gunGameProgressUI->Refresh();
    if (finished) {
        if (NetworkView* view = networkView()) view->RPC("RPCForceGameEndedForAll", RpcTarget::AllBufferedViaServer);
        return false;
    }
    // An unfinished ladder means the list is longer than the index, so `mode` is set and the
    // lookup stays inside the list.
    const WeaponCarrierData* catalogue = Catalogue();
    const int w = catalogue ? WeaponCarrier::FindIndexByName(catalogue->allWeapons,
                                                             mode->weaponList[static_cast<size_t>(rung)])
                            : -1;
    if (w < 0) {
        DebugNew::LogWarning("Shooter: gun-game step " + std::to_string(rung) + " names no weapon");
        return true;
    }
    // The same weapon fills the first three slots, so switching among them cannot leave the
    // current step.
    selectedWeaponIndexes() = {w, w, w, -1, -1};
    UpdateWeaponUIAndSetIndex0();
    if (PlayerInput* input = GetComponent<PlayerInput>()) input->OnClassChangedExternally();
    return true;
}

void Shooter::EnsureKill(int viewID) {
    NetworkView* view = networkView();
    if (!view || !view->IsMine()) return;
    // The earlier buffered call is removed first, so the buffer does not gather one entry per
    // kill.
    services::realtime::RealtimeClient::Current().RemoveBufferedRPCs(*view, kEnsureKillRpc);
    view->RPC(kEnsureKillRpc, RpcTarget::AllBuffered, viewID);
}

void Shooter::RPCEnsureKill(int whoId) {
    NetworkView* victim = NetworkView::Find(whoId);
    Health* health = victim ? victim->gameObject().GetComponent<Health>() : nullptr;
    NetworkView* mine = networkView();
    // The victim's health runs the death on its own client only, and once.
    if (health) health->LocalDie(mine ? mine->Owner() : nullptr, this, "Body", true);
}

// ---- Assists and blast relays ----

void Shooter::OnOtherPlayerEliminated(Shooter* killer, int whoID) {
    // Runs for the owner's copy and not for the killer, who already got the kill. Erasing the id
    // means another assist on this victim needs a new hit.
    if (!isMine || killer == this) return;
    auto at = std::find(IDsHitted.begin(), IDsHitted.end(), whoID);
    if (at == IDsHitted.end()) return;
    IDsHitted.erase(at);
    PlaySound("onkilled");
    NetworkView* mine = networkView();
    // The shooter's own view can be in the list after a blast that hit himself; his own
    // elimination adds no score.
    if (!mine || mine->ViewID() != whoID) LeaderboardManager::AddScore(grantXpOnAssist);
    if (onKilledUI) onKilledUI->Show(grantXpOnAssist, "ASSIST");
    AddToPublicInt("assists");
}

void Shooter::ExplosiveDamage(int damage, bool showFeedback, const std::vector<int>& targetViewIDs) {
    if (damage <= 0 || targetViewIDs.empty()) return;
    // A second blast within one second is dropped, not queued. Empty blasts return earlier and
    // leave the timer alone.
    if (Now() - lastExplosiveDamageSendTime < 1) {
        DebugNew::LogWarning("RPCExplosiveDamage() (sending) was called too soon!");
        return;
    }
    lastExplosiveDamageSendTime = Now();
    if (NetworkView* view = networkView())
        view->RPC("RPCExplosiveDamage", RpcTarget::All, damage, showFeedback, Value::IntArray(targetViewIDs));
}

void Shooter::RPCExplosiveDamage(int damage, bool showFeedback, const std::vector<int>& targetViewIDs) {
    // Receiving has its own timer. The owner also receives the blast it sends, and with one shared
    // timer its sending would block that.
    if (Now() - lastExplosiveDamageReceiveTime < 1) {
        DebugNew::LogWarning("RPCExplosiveDamage() (receiving) was called too soon!");
        return;
    }
    lastExplosiveDamageReceiveTime = Now();
    // The single damage value is repeated per target to fit ApplyBlast, which pairs damages and
    // targets by index.
    Health* first = ApplyBlast(std::vector<int>(targetViewIDs.size(), damage), targetViewIDs, "Rocket");
    if (isMine && first && showFeedback) {
        lastHitTag = "Rocket";
        OnHitted(damage, first, "Rocket");
    }
}

void Shooter::BarrelExplosiveDamage(const std::vector<int>& damages, bool showFeedback,
                                    const std::vector<int>& targetViewIDs) {
    if (damages.empty() || targetViewIDs.empty()) return;
    if (NetworkView* view = networkView())
        view->RPC("RPCBarrelExplosiveDamage", RpcTarget::All, Value::IntArray(damages), showFeedback,
                  Value::IntArray(targetViewIDs));
}

void Shooter::RPCBarrelExplosiveDamage(const std::vector<int>& damages, bool showFeedback,
                                       const std::vector<int>& targetViewIDs) {
    Health* first = ApplyBlast(damages, targetViewIDs, "Barrel");
    if (!isMine || !first || !showFeedback) return;
    lastHitTag = "Barrel";
    // OnHitted needs the damage of the target that ApplyBlast returned, which need not be the
    // first entry: damages {90, 40} for targets {-1, 7} report 40.
    for (size_t i = 0; i < targetViewIDs.size() && i < damages.size(); ++i) {
        NetworkView* view = NetworkView::Find(targetViewIDs[i]);
        if (view && view->GetComponent<Health>() == first) {
            OnHitted(damages[i], first, "Barrel");
            return;
        }
    }
}

// Returns the first target that was given damage, or null if none was. An id of -1, a view that no
// longer resolves and a spawn-protected player are passed over.
Health* Shooter::ApplyBlast(const std::vector<int>& damages, const std::vector<int>& targetViewIDs,
                            const std::string& hitTag) {
    NetworkView* mine = networkView();
    Health* first = nullptr;
    // A target without its own damage entry is skipped rather than read past the list.
    for (size_t i = 0; i < targetViewIDs.size() && i < damages.size(); ++i) {
        if (targetViewIDs[i] == -1) continue;
        NetworkView* view = NetworkView::Find(targetViewIDs[i]);
        Health* health = view ? view->GetComponent<Health>() : nullptr;
        if (!health || health->IsSpawnProtected()) continue;
        health->TakeHealth(false, damages[i], hitTag, mine ? mine->Owner() : nullptr, this,
                           health->transform().position());
        if (!first) first = health;
    }
    return first;
}

// ---- Chickens ----

int Shooter::ChickenType(int scoreToGive) {
    // Tested from the highest threshold down: 2500 gives 2, 500 gives 1 and 499 gives 0.
    if (scoreToGive >= 20000) return 3;
    if (scoreToGive >= 2000) return 2;
    if (scoreToGive >= 500) return 1;
    return 0;
}

void Shooter::OnKilledChick(int scoreToGive) {
    if (!isMine) return;
    LeaderboardManager::AddScore(scoreToGive);
    AddToPublicInt("chickenKills");
    const bool visible = InVisibleRoom();
    const std::string suffix = visible ? "" : " (Private Match)";
    struct Rare {
        const char* key;
        const char* line;
    };
    // Indexed by ChickenType minus 1, so the order must follow its thresholds. The lines begin
    // with a closing tag because the message opens a white one before the name.
    static constexpr std::array<Rare, 3> kRare{{
        {"cluckettsKilled", "</color><color=#ed4dff> Has Eliminated Cluckett!</color>"},
        {"bromsKilled", "</color><color=red> Has Eliminated the GRUESOME AND MALICIOUS BROM !!!</color>"},
        {"toviksKilled", "</color><color=green> Has Eliminated tovik.</color>"},
    }};
    const int type = ChickenType(scoreToGive);
    if (type > 0) {
        const Rare& rare = kRare[static_cast<size_t>(type - 1)];
        if (visible) AddToPublicInt(rare.key);
        if (ChatManager* chat = ChatManager::Instance())
            chat->ClientSendMessage("<color=white>" + MyDisplayName() + rare.line + suffix, -1, false);
    }
    if (MissionManager* missions = MissionManager::instance()) missions->OnKilledChicken(type, visible);
    // Read after the increment above, so this kill is included; the leaderboard gets the total at
    // 10, 20, 30 and so on.
    const int kills = PlayerDataStore::GetInt("chickenKills", 0);
    if (visible && kills % 10 == 0) PlayerDataStore::SetPointsToLeaderboards({{"Chickens", kills}}, {});
}

} // namespace zarn
