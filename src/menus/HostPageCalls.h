#pragma once

#include "services/host/HostCall.h"

#include <string>
#include <vector>

namespace zarn {

/*
  The named calls the menus, the social panels and the editor make to the
  script of the hosting web page. Answers come back later as one-string
  messages to named objects (UIManager.OnPsgpb, UserStatusManager.OnReceivedIsAdmin...).
  Rule: on phones there is no page, so every call here does nothing. Rights
  (admin, account deletion, clan kicks) are the page's to refuse; the client
  only decides what it offers.
*/
class HostPageCalls {
public:
    HostPageCalls() = delete;

    static void CheckIfAdmin();
    // `accountEmail`: the player's name with the store's sign-in e-mail domain.
    static void PromoteUserToAdmin(const std::string& accountEmail);
    static void DeleteAccount(const std::string& accountEmail);
    static void AddCc(const std::string& uid);
    static void DeleteAllAccounts(const std::string& ownUid);
    static void DeleteUID(const std::string& uid);
    static void CheckPsgpb();
    static void GetAndListenForFriends(const std::string& ownUid);
    static void ListenForInvites(const std::string& ownUid);
    // The page keys by address, and "." may not appear in its keys.
    static void SetUserEmail(const std::string& ownUid, const std::string& email, bool flag);
    static void StartListeningForClanChanges(const std::string& ownUid, const std::string& clanTag);
    static void ListenForFriendPresence(const std::string& friendUid);
    static void RemoveListenerForFriendPresence(const std::string& friendUid);
    static void SendInvite(const std::string& ownUid, const std::string& friendUid, const std::string& roomName);
    static void RemoveFriend(const std::string& ownUid, const std::string& friendUid);
    static void AcceptAllInvites(const std::string& ownUid);
    static void SaveMap(const std::string& mapText);
    static void LoadMap();
    static void ProcessCustomMapImage();

private:
    static void Call(const std::string& function, std::vector<services::host::HostArg> args = {});
};

} // namespace zarn
