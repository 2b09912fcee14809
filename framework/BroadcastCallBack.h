#pragma once
// A message-bus handler: one method of one object taking the message's argument array.
// Handlers compare equal when they are bound to the same object and method, so a handler
// built afresh from the same pair removes or de-duplicates one registered earlier. A handler
// whose target is an engine object leaves the bus when that object is destroyed.
//     Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &MainWindow::GoldChange));
#include <span>

#include "engine/core/Delegate.h"
#include "engine/core/Value.h"

using BroadcastCallBack = eng::Delegate<void(std::span<const eng::Value> _objs)>;
