#pragma once

#include <string>

#include "RoomService/RoomService.h"
#include "RoomService/RoomServiceListener.h"
#include "Utils/Singleton.h"

namespace cardroom {

// A single-instance object that also receives its device's room-service events: override the On...
// handlers of RoomServiceListener. It is registered with the device's RoomService for as long as it lives.
template <class T>
class RoomSingleton : public Singleton<T>, public RoomServiceListener {
protected:
    explicit RoomSingleton(std::string name = {}) : Singleton<T>(std::move(name)) {
        RoomService::Of(this->Device()).AddListener(this);
    }
    ~RoomSingleton() override { RoomService::Of(this->Device()).RemoveListener(this); }
};

}  // namespace cardroom
