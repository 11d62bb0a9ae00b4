#include "promotion.h"

#include "../../engine/engine.h"
#include "../game.h"
#include "menus.h"
#include "silkward/settings.h"

namespace sw {

void obj_skipads::on_pressed() { engine().goto_room("room_menu"); }

// The main menu follows the promotion; it is made ready while the promotion stands still.
void obj_adsbig::on_create() {
    set_sprite("spr_adsbig");
    main_menu_prefetch(game_of(*this));
}

void obj_adsbig::on_pressed() { game_of(*this).platform().links->open(settings::kStoreFreeEdition); }

}  // namespace sw
