// Pictures for checking the character art by eye: the three views of the outfit in a
// data folder, and a contact sheet of every garment frame on the figure.
#pragma once
#include <string>

#include "session.h"

namespace sw {

// Writes main.png (the full figure over her backdrop), mini.png (the main menu's
// preview) and portrait.png (the mini-game portrait) into `folder`.
bool write_views(Session& session, const std::string& folder);
// One PNG with every garment frame worn on the figure, in sample tints.
bool write_contact_sheet(Session& session, const std::string& path);

}  // namespace sw
