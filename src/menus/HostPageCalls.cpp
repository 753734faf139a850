/*
 * Forwards named requests and their arguments to the script of the page that hosts the game. The
 * public methods pick the function name and the order of the arguments, and SetUserEmail also
 * reworks two of its values. They all go through Call, the one place that drops requests on
 * phones. Nothing is returned, so a caller cannot tell a dropped request from a forwarded one.
 */
#include "menus/HostPageCalls.h"

#include "engine/Application.h"
#include "services/host/HostPage.h"

#include <algorithm>

namespace zarn {

// Takes the arguments by value so that the list built by each caller can be moved on to the page.
void HostPageCalls::Call(const std::string& function, std::vector<services::host::HostArg> args) {
    if (engine::Application::Current().isMobilePlatform()) return;
    services::host::HostPage::Current().Call(function, std::move(args));
}

void HostPageCalls::CheckIfAdmin() { Call("checkIfAdmin"); }
void HostPageCalls::PromoteUserToAdmin(const std::string& accountEmail) { Call("promoteUserToAdmin", {accountEmail}); }
void HostPageCalls::DeleteAccount(const std::string& accountEmail) { Call("deleteAccount", {accountEmail}); }
void HostPageCalls::AddCc(const std::string& uid) { Call("addcc", {uid}); }
void HostPageCalls::DeleteAllAccounts(const std::string& ownUid) { Call("deleteAllAccounts", {ownUid}); }
void HostPageCalls::DeleteUID(const std::string& uid) { Call("deleteUID", {uid}); }
void HostPageCalls::CheckPsgpb() { Call("checkpsgpb"); }
void HostPageCalls::GetAndListenForFriends(const std::string& ownUid) { Call("getAndListenForFriends", {ownUid}); }
void HostPageCalls::ListenForInvites(const std::string& ownUid) { Call("listenForInvites", {ownUid}); }

void HostPageCalls::SetUserEmail(const std::string& ownUid, const std::string& email, bool flag) {
    // Works on a copy, as every "." becomes "-" for the key: "first.last" is sent as "first-last".
    std::string key = email;
    std::replace(key.begin(), key.end(), '.', '-');
    // The flag travels as the text "true" or "false", not as a boolean.
    Call("setUserEmail", {ownUid, key, std::string(flag ? "true" : "false")});
}

void HostPageCalls::StartListeningForClanChanges(const std::string& ownUid, const std::string& clanTag) {
    Call("startListeningForClanChanges", {ownUid, clanTag});
}
void HostPageCalls::ListenForFriendPresence(const std::string& friendUid) { Call("listenForFriendPresence", {friendUid}); }
void HostPageCalls::RemoveListenerForFriendPresence(const std::string& friendUid) {
    Call("removeListenerForFriendPresence", {friendUid});
}
// The list carries no parameter names, so the order matters: own uid, friend's uid, room.
void HostPageCalls::SendInvite(const std::string& ownUid, const std::string& friendUid, const std::string& roomName) {
    Call("sendInvite", {ownUid, friendUid, roomName});
}
void HostPageCalls::RemoveFriend(const std::string& ownUid, const std::string& friendUid) {
    Call("removeFriend", {ownUid, friendUid});
}
void HostPageCalls::AcceptAllInvites(const std::string& ownUid) { Call("acceptAllInvites", {ownUid}); }
void HostPageCalls::SaveMap(const std::string& mapText) { Call("saveMap", {mapText}); }
void HostPageCalls::LoadMap() { Call("loadMap"); }
void HostPageCalls::ProcessCustomMapImage() { Call("processCustomMapImage"); }

} // namespace zarn
