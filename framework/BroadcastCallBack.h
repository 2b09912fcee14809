#pragma once
// A message-bus handler: one method of one object taking the message's argument array.
// Handlers compare equal when they are bound to the same object and method, so a handler
// built afresh from the same pair removes or de-duplicates one registered earlier. A handler
// whose target is an engine object leaves the bus when that object is destroyed.
// Register with the method fixed at compile time: the bus then calls the method directly, as
// fast as a list of std::function. The run-time form costs one more jump per call and
// compares equal to it, so either form removes what the other registered.
//     Send::RegisterMsg(SendType::GoldChange,
//                       BroadcastCallBack::From<&MainWindow::GoldChange>(this));
//     Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &MainWindow::GoldChange));
#include <span>

#include "engine/core/Delegate.h"
#include "engine/core/Value.h"

using BroadcastCallBack = eng::Delegate<void(std::span<const eng::Value> _objs)>;
