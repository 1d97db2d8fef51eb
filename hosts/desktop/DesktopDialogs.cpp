#include "DesktopDialogs.h"

#include <SDL.h>

#include "profile/TTUserDefault.h"

namespace {

// Shows a message box and returns the id of the pressed button, or
// `fallback` when no box can be shown (no display, or closed with the window).
int ask(const char* title, const std::string& message, const SDL_MessageBoxButtonData* buttons,
        int count, int fallback) {
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GL_GetCurrentWindow();
    box.title = title;
    box.message = message.c_str();
    box.numbuttons = count;
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return fallback;
    return pressed;
}

}  // namespace

bool askToLeaveGame() {
    // In the player's language, like every other text the player reads.
    const std::string stay = TTUserDefault::getStringForKey("exitGameStay");
    const std::string leave = TTUserDefault::getStringForKey("exitGameLeave");
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, stay.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, leave.c_str()},
    };
    return ask("zorpix", TTUserDefault::getStringForKey("exitGameQuestion"), buttons, 2, 0) == 1;
}

BillingAnswer askBillingAnswer(const std::string& payCode, const std::string& orderId) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "Pay"},
        {0, 1, "Fail"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "Cancel"},
    };
    const std::string message =
        "Billing stand-in (no real money)\npay code " + payCode + "\norder " + orderId;
    switch (ask("zorpix billing", message, buttons, 3, 2)) {
        case 0:
            return BillingAnswer::Approve;
        case 1:
            return BillingAnswer::Fail;
        default:
            return BillingAnswer::Cancel;
    }
}
