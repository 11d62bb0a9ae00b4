// The dialog layer: every confirmation and message of the game is a dialog drawn in
// the room. A dialog copies the look of the controls it covers (the snapshot),
// deactivates them so they neither update, draw nor take input, draws them as still
// pictures under a dimming veil, and shows its message and buttons. Closing it
// reactivates everything and removes every dialog and dialog button at once.
#pragma once
#include <string>
#include <vector>

#include "../../engine/instance.h"

namespace sw {

class Game;

// One covered control as it looked when the dialog opened.
struct SnapshotEntry {
    SpriteId sprite = kNoSprite;
    double x = 0, y = 0, alpha = 1, xscale = 1, yscale = 1;
    double price = 0;  // item buttons only
};

// Every dialog and every button a dialog creates.
class par_pause : public Instance {
    SW_PARENT(par_pause, Instance)
public:
    par_pause() { depth = -1000; }
    std::vector<SnapshotEntry> snapshot;

    // Appends every active instance of `type`, in creation order.
    void take_snapshot(const ObjectType& type);
    template <class T> void take_snapshot() { take_snapshot(T::static_type()); }
    // Each entry as frame 0 of its image, untinted, unrotated, at its alpha and scales.
    void draw_snapshot() const;
    // Black at 0.6 over the room and once more over the message band (0, 200)-(480, 500).
    void draw_veil() const;
    // The message in the text font, white, centred on x = 240 with its top at y = 250.
    void draw_message(const std::string& text) const;

    // Reactivates every deactivated instance, then removes the whole dialog layer.
    static void close(Engine& engine);
    // Closes the dialog as a no or an ok button does, with the confirm sound.
    void dismiss();

    // The dialogs that take the back key close on it, silently.
    bool back_closes = false;
    void on_back() override;
};

// A dialog button at one of the layer's places, drawing its own image in front.
class par_pause_button : public par_pause {
    SW_PARENT(par_pause_button, par_pause)
public:
    par_pause_button() { depth = -1001; }
};

// Closes its dialog, with the confirm sound.
class obj_pause_no : public par_pause_button {
    SW_OBJECT(obj_pause_no, par_pause_button)
public:
    void on_create() override { set_sprite("spr_pause_no"); }
    void on_pressed() override;
};

// Where a dialog's buttons stand.
constexpr double kYesX = 120, kNoX = 360, kOkX = 240, kButtonY = 420;

}  // namespace sw
