#pragma once

#include <string>

#include "DesktopHostBridge.h"

// The host's native dialogs on a desktop, as message boxes over the window.

// "Leave the game?" Returns true when the player confirms.
bool askToLeaveGame();

// The billing stand-in: Pay / Fail / Cancel for one purchase. No money moves.
BillingAnswer askBillingAnswer(const std::string& payCode, const std::string& orderId);
