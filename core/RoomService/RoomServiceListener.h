#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RoomService/RoomMessages.h"

namespace cardroom {

// Receives a device's room-service events, on the frame thread between frames. Every handler does nothing
// unless overridden. When an event arrives the service's own view (RoomProperties, members, master client)
// already includes it.
class RoomServiceListener {
public:
    virtual ~RoomServiceListener() = default;

    virtual void OnConnectedToLobby() {}
    // The connection is gone: lost, resumed elsewhere, refused, or ended by Disconnect.
    virtual void OnDisconnected(std::int32_t /*code*/) {}
    // The connection was lost while in a room; the service is getting back into it and the room's view
    // stays as last delivered. OnReconnected or OnDisconnected(ResumeFailed) follows.
    virtual void OnConnectionLost(std::int32_t /*code*/) {}
    // Back in the room after OnConnectionLost: the room's view, its members and master client included, is
    // the room as it is now. The properties changed meanwhile arrived just before (RoomService::CatchingUp).
    virtual void OnReconnected() {}
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}

    // OnCreatedRoom comes first for the member that created the room, then OnJoinedRoom for every join.
    virtual void OnCreatedRoom() {}
    virtual void OnJoinedRoom() {}
    virtual void OnCreateRoomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRoomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}

    // The change as it was written (a null value: the key was removed).
    virtual void OnRoomPropertiesChanged(const PropertyTable& /*changed*/) {}
    virtual void OnPlayerEntered(const RoomMember& /*member*/) {}
    virtual void OnPlayerLeft(const RoomMember& /*member*/) {}
    virtual void OnMasterClientSwitched(const RoomMember& /*newMaster*/) {}
    virtual void OnRoomFlagsChanged() {}

    // Every remote call that arrives, also those with a registered method (RoomService::SetRemoteMethod).
    virtual void OnRemoteCall(const RemoteCall& /*call*/) {}
    // Any other refused request; a lost compare-and-set arrives here with ExpectedMismatch.
    virtual void OnRequestFailed(const RequestFailed& /*failure*/) {}
};

}  // namespace cardroom
