// The title screen: the wordmark, the start button, the more-games link and the
// drifting sparks.
#pragma once
#include "../../engine/instance.h"

namespace sw {

// The wordmark moves in along its path; its floating decoration fades in and bobs.
class obj_title : public Instance {
    SW_OBJECT(obj_title, Instance)
public:
    double alpha = -1, wiggle = 0;
    bool toggle_wiggle = false;
    void on_create() override;
    void on_step() override;
    void on_path_end() override;
    void on_draw() override;
};

// Unfolds over 10 frames; once fully shown a press leads to the promotion screen.
class obj_menu_start : public Instance {
    SW_OBJECT(obj_menu_start, Instance)
public:
    bool disappear = false;
    void on_create() override;
    void on_step() override;
    void on_pressed() override;
};

// Opens the store's list of the maker's games, at any time.
class obj_more_games : public Instance {
    SW_OBJECT(obj_more_games, Instance)
public:
    void on_create() override;
    void on_step() override;
    void on_pressed() override;
};

// A spark that floats up with additive blending and comes back from below.
class par_particle : public Instance {
    SW_PARENT(par_particle, Instance)
public:
    void on_create() override;
    void on_step() override;
    void on_draw() override;

protected:
    virtual const Path& path() const = 0;
    virtual double base_speed() const = 0;
    void start_path();
};

class obj_particle_big : public par_particle {
    SW_OBJECT(obj_particle_big, par_particle)
protected:
    const Path& path() const override;
    double base_speed() const override { return 4; }
    void on_create() override;
};

class obj_particle_small : public par_particle {
    SW_OBJECT(obj_particle_small, par_particle)
protected:
    const Path& path() const override;
    double base_speed() const override { return 2; }
    void on_create() override;
};

}  // namespace sw
