#pragma once
// The game's message bus: every state change is announced here under a SendType with an
// array of untyped arguments. Receivers register in InitMsg and remove exactly the same
// pairs in ClearMsg. Main thread only.
//     eng::Value args[] = {productId};
//     Send::SendMsg(SendType::ProductionUpgrade, args);
//     Send::SendMsg(SendType::GoldChange);
#include <span>

#include "framework/BaseSend.h"
#include "framework/SendType.h"

class Send : public BaseSend<SendType, Send> {
public:
    static void RegisterMsg(SendType _type, const BroadcastCallBack& _callback) {
        Instance().BaseRegisterMsg(_type, _callback);
    }
    static void UnregisterMsg(SendType _type, const BroadcastCallBack& _callback) {
        Instance().BaseUnregisterMsg(_type, _callback);
    }
    static void SendMsg(SendType _type, std::span<const eng::Value> _objs = {}) {
        Instance().BaseSendMsg(_type, _objs);
    }
};
