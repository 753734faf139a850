/*
 * Gives connection states, disconnect causes and remote-call targets as text, spelled exactly like
 * their enumerators. Each function is a single switch that keeps no state and returns a string
 * literal, so the pointer stays valid for the whole run and must not be freed.
 */
#include "services/realtime/Types.h"

namespace services::realtime {

const char* ToString(ClientState state) {
    // With no default label here, a compiler that checks enum switches can warn when a new state
    // is added without a case.
    switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::ConnectingToNameServer: return "ConnectingToNameServer";
    case ClientState::ConnectedToNameServer: return "ConnectedToNameServer";
    case ClientState::ConnectingToMasterServer: return "ConnectingToMasterServer";
    case ClientState::ConnectedToMasterServer: return "ConnectedToMasterServer";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
    case ClientState::Disconnecting: return "Disconnecting";
    }
    // Reached only by a number that is no enumerator, such as a ClientState cast from 99. Without
    // this return such a call would run off the end of the function, which is undefined behaviour.
    return "?";
}

// None is answered like any other cause, so a caller that wants to show nothing when there is no
// cause must test for it first.
const char* ToString(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ExceptionOnConnect: return "ExceptionOnConnect";
    case DisconnectCause::DnsExceptionOnConnect: return "DnsExceptionOnConnect";
    case DisconnectCause::ServerAddressInvalid: return "ServerAddressInvalid";
    case DisconnectCause::Exception: return "Exception";
    case DisconnectCause::ServerTimeout: return "ServerTimeout";
    case DisconnectCause::ClientTimeout: return "ClientTimeout";
    case DisconnectCause::DisconnectByServerLogic: return "DisconnectByServerLogic";
    case DisconnectCause::DisconnectByServerReasonUnknown: return "DisconnectByServerReasonUnknown";
    case DisconnectCause::InvalidAuthentication: return "InvalidAuthentication";
    case DisconnectCause::CustomAuthenticationFailed: return "CustomAuthenticationFailed";
    case DisconnectCause::AuthenticationTicketExpired: return "AuthenticationTicketExpired";
    case DisconnectCause::MaxCcuReached: return "MaxCcuReached";
    case DisconnectCause::InvalidRegion: return "InvalidRegion";
    case DisconnectCause::OperationNotAllowedInCurrentState: return "OperationNotAllowedInCurrentState";
    case DisconnectCause::DisconnectByClientLogic: return "DisconnectByClientLogic";
    case DisconnectCause::DisconnectByOperationLimit: return "DisconnectByOperationLimit";
    case DisconnectCause::DisconnectByDisconnectMessage: return "DisconnectByDisconnectMessage";
    case DisconnectCause::ApplicationQuit: return "ApplicationQuit";
    }
    return "?";
}

// The result is the name, not the number fixed for the target: AllViaServer gives "AllViaServer",
// not "5".
const char* ToString(RpcTarget target) {
    switch (target) {
    case RpcTarget::All: return "All";
    case RpcTarget::Others: return "Others";
    case RpcTarget::MasterClient: return "MasterClient";
    case RpcTarget::AllBuffered: return "AllBuffered";
    case RpcTarget::OthersBuffered: return "OthersBuffered";
    case RpcTarget::AllViaServer: return "AllViaServer";
    case RpcTarget::AllBufferedViaServer: return "AllBufferedViaServer";
    }
    return "?";
}

} // namespace services::realtime
