// The runtime's frame phases, deferred changes, deactivation, type changes, depth
// order, paths, motion and collisions, driven through a bare engine.
#include <string>
#include <vector>

#include "support/harness.h"

namespace sw::test {
namespace {

// Shared by all probes in the program, so it outlives any one engine. SetUp empties it for each
// test, and tests clear it again once their own setup has written to it.
std::vector<std::string> journal;

// Writes every handler it runs into the journal, tagged with its name.
class obj_probe : public Instance {
    SW_OBJECT(obj_probe, Instance)
public:
    // A probe's creation handler runs inside create(), before the caller can set a tag, which is
    // why creations appear as "p:create" even for probes that are renamed straight afterwards.
    std::string tag = "p";
    void on_create() override { journal.push_back(tag + ":create"); }
    void on_destroy() override { journal.push_back(tag + ":destroy"); }
    void on_room_start() override { journal.push_back(tag + ":room_start"); }
    void on_room_end() override { journal.push_back(tag + ":room_end"); }
    void on_game_start() override { journal.push_back(tag + ":game_start"); }
    void on_step() override { journal.push_back(tag + ":step"); }
    void on_draw() override { journal.push_back(tag + ":draw"); }
    void on_alarm(int i) override { journal.push_back(tag + ":alarm" + std::to_string(i)); }
    void on_pressed() override { journal.push_back(tag + ":pressed"); }
    void on_released() override { journal.push_back(tag + ":released"); }
    void on_held() override { journal.push_back(tag + ":held"); }
    void on_global_pressed() override { journal.push_back(tag + ":gpressed"); }
    void on_global_released() override { journal.push_back(tag + ":greleased"); }
    void on_back() override { journal.push_back(tag + ":back"); }
    void on_async(const AsyncEvent& e) override { journal.push_back(tag + ":async" + std::to_string(e.id)); }
};

// A common parent for two interchangeable types. Its flag stands for state that has to survive
// when an instance turns from one into the other.
class par_family : public Instance {
    SW_PARENT(par_family, Instance)
public:
    double flag = 0;
    // Carries the family's own field over from the instance being replaced. The cast gives null
    // for an instance outside the family, and the flag then keeps its value.
    void adopt(const Instance& from) override {
        if (auto* f = dynamic_cast<const par_family*>(&from)) flag = f->flag;
    }
};
class obj_child_a : public par_family {
    SW_OBJECT(obj_child_a, par_family)
};
class obj_child_b : public par_family {
    SW_OBJECT(obj_child_b, par_family)
};

class RuntimeTest : public ::testing::Test {
protected:
    // The journal is global and would otherwise still hold the entries of the previous test.
    void SetUp() override {
        journal.clear();
        box = f.solid("spr_box", 10, 10);
    }
    // The box sprite gives the probe its 10 by 10 area. Presses and collisions are tested against
    // that area, so a probe at (0, 0) is hit by a press at (5, 5).
    obj_probe* probe(const char* tag, double x = 0, double y = 0) {
        auto* p = f.engine.create<obj_probe>(x, y);
        p->tag = tag;
        p->sprite_index = box;
        return p;
    }
    EngineFixture f;
    SpriteId box = kNoSprite;
};

TEST_F(RuntimeTest, RoomEntryCreatesThenGameStartThenRoomStart) {
    const RoomId r = f.room("room_a", {{&obj_probe::static_type(), 0, 0, {}}, {&obj_probe::static_type(), 5, 5, {}}});
    const RoomId r2 = f.room("room_b", {{&obj_probe::static_type(), 0, 0, {}}});
    f.engine.start(r);
    // Each stage runs over all the room's instances before the next one begins, so a game start or
    // room start handler can count on every instance placed in the room having been created.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:create", "p:game_start", "p:game_start",
                                                 "p:room_start", "p:room_start"}));
    journal.clear();
    f.engine.goto_room(r2);
    EXPECT_EQ(f.engine.room(), r) << "a room change waits for the end of the frame";
    f.engine.frame();
    EXPECT_EQ(f.engine.room(), r2);
    // The old room's frame is finished and drawn before the change; no game start in later rooms.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:step", "p:step", "p:draw", "p:draw", "p:room_end", "p:room_end",
                                                 "p:create", "p:room_start"}));
}

TEST_F(RuntimeTest, PhasesRunInOrderAndInCreationOrder) {
    f.engine.start(f.room("room_a"));
    obj_probe* a = probe("a", 0, 0);
    probe("b", 0, 0);
    // An alarm of 1 goes off in the very next frame, which places it in the same journal as the
    // input and the async event queued below.
    a->alarm[2] = 1;
    f.engine.push_input({InputEvent::Kind::Back, 0, 0});
    f.engine.push_input({InputEvent::Kind::Press, 5, 5});
    f.engine.post_async(AsyncEvent{AsyncEvent::Kind::Question, 9, true, {}});
    // Drops the two creation entries, leaving just what the single frame writes.
    journal.clear();
    f.engine.frame();
    // Timers come first, then the back key, presses on the instance, presses anywhere, holding,
    // async events, the update and the drawing. Within a phase a precedes b, as it was created
    // first. Both lie under (5, 5), so both get the press.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:alarm2", "a:back", "b:back", "a:pressed", "b:pressed",
                                                 "a:gpressed", "b:gpressed", "a:held", "b:held", "a:async9",
                                                 "b:async9", "a:step", "b:step", "a:draw", "b:draw"}));
}

TEST_F(RuntimeTest, AlarmSetToNFiresNFramesLater) {
    f.engine.start(f.room("room_a"));
    obj_probe* a = probe("a");
    a->alarm[0] = 3;
    int fired_at = 0;
    // Frames are counted from 1 to match the alarm's value. The loop runs on past frame 3 because
    // fired_at keeps the latest firing, so a second one would show as 4 or 5.
    for (int i = 1; i <= 5; ++i) {
        journal.clear();
        f.engine.frame();
        // Alarms are the first phase of a frame, so looking at the first entry is enough.
        if (!journal.empty() && journal.front() == "a:alarm0") fired_at = i;
    }
    EXPECT_EQ(fired_at, 3);
}

TEST_F(RuntimeTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    f.engine.start(f.room("room_a"));
    probe("a", 0, 0);
    f.engine.push_input({InputEvent::Kind::Press, 5, 5});
    // The release waits for the following frame. Were both handled at once, a quick tap would
    // never count as held, and code that looks at the held state in its update would miss it.
    f.engine.push_input({InputEvent::Kind::Release, 5, 5});
    journal.clear();
    f.engine.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:pressed", "a:gpressed", "a:held", "a:step", "a:draw"}));
    journal.clear();
    f.engine.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:released", "a:greleased", "a:step", "a:draw"}));
    journal.clear();
    // The box covers 0 to 9, so (50, 50) misses it: the global handler still runs, but neither the
    // pressed nor the held one does.
    f.engine.push_input({InputEvent::Kind::Press, 50, 50});  // off the instance
    f.engine.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:gpressed", "a:step", "a:draw"}));
}

// The spawner is older than the victim, so its update comes first. The victim is destroyed before
// its turn and must write no step.
TEST_F(RuntimeTest, CreatedDuringAPhaseJoinsTheNextPhasesAndDestroyedLeavesAtOnce) {
    struct obj_spawner : Instance {
        SW_OBJECT(obj_spawner, Instance)
        void on_step() override {
            journal.push_back("spawner:step");
            // The new probe is made while the step phase is under way, so it gets no step this
            // frame but is drawn in it. Its creation entry still carries the default tag.
            auto* p = engine().create<obj_probe>(0, 0);
            p->tag = "new";
            engine().each<obj_probe>([](obj_probe& q) {
                if (q.tag == "victim") q.destroy();
            });
        }
    };
    f.engine.start(f.room("room_a"));
    f.engine.create<obj_spawner>(0, 0);
    probe("victim");
    journal.clear();
    f.engine.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner:step", "p:create", "victim:destroy", "new:draw"}));
    EXPECT_EQ(f.engine.count<obj_probe>(), 1);
}

TEST_F(RuntimeTest, DeactivationFreezesWholeUntilItsRoomGoes) {
    // Without the freeze, five frames would move the probe to x = 15, set off its alarm in the
    // second frame and deliver the press. Each of these is checked to have stayed as it was.
    f.engine.start(f.room("room_a"));
    obj_probe* a = probe("a", 0, 0);
    a->alarm[0] = 2;
    a->hspeed = 3;
    f.engine.deactivate(obj_probe::static_type());
    EXPECT_EQ(f.engine.count<obj_probe>(), 0) << "queries do not find deactivated instances";
    journal.clear();
    f.engine.push_input({InputEvent::Kind::Press, 5, 5});
    for (int i = 0; i < 5; ++i) f.engine.frame();
    EXPECT_TRUE(journal.empty()) << "no timers, input, update or drawing";
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(a->alarm[0], 2);
    // The change takes effect at the end of the next frame. A frozen instance is still removed
    // with its room, which the empty instance list confirms.
    f.engine.goto_room(f.room("room_b"));
    f.engine.frame();
    EXPECT_TRUE(journal.empty()) << "no room end, and it goes with its room";
    EXPECT_EQ(f.engine.all_instances().size(), 0u);
}

TEST_F(RuntimeTest, DeactivatedInstanceResumesExactlyWhereItStood) {
    f.engine.start(f.room("room_a"));
    obj_probe* a = probe("a", 0, 0);
    a->alarm[0] = 2;
    a->hspeed = 3;
    f.engine.deactivate(a);
    // These four frames must not count: the alarm of 2 would otherwise have gone off long before
    // the instance is woken.
    for (int i = 0; i < 4; ++i) f.engine.frame();
    f.engine.activate_all();
    journal.clear();
    f.engine.frame();
    f.engine.frame();
    // Two active frames at 3 pixels each. The first writes a step and a draw, so the alarm, due in
    // the second, is the third entry.
    EXPECT_EQ(a->x, 6);
    EXPECT_EQ(journal.front(), "a:step");
    EXPECT_EQ(journal[2], "a:alarm0");
}

TEST_F(RuntimeTest, ParentQueriesReachDescendantsAndTypeChangeKeepsState) {
    f.engine.start(f.room("room_a"));
    auto* a = f.engine.create<obj_child_a>(10, 20);
    // Created after the first instance so that the creation order has something to show: a
    // replacement added at the end of the list would come behind this probe.
    auto* first = probe("after");
    a->flag = 1;
    a->image_alpha = 0.3;
    a->alarm[1] = 7;
    const Path line("line", {{0, 0}, {10, 0}});
    // A relative path starts from where the instance stands, so one frame at speed 2 leads from x
    // = 10 to x = 12 and leaves y at 20.
    a->path_start(line, 2, PathEnd::Stop, true);
    EXPECT_EQ(f.engine.count<par_family>(), 1);
    EXPECT_EQ(f.engine.count<obj_child_b>(), 0);
    // The result must be used from here on in place of the old pointer. The flag comes over
    // through adopt(), while position, alarms, opacity and path are kept without help from the
    // type.
    Instance* b = f.engine.change_type(a, obj_child_b::static_type());
    EXPECT_TRUE(b->is<obj_child_b>());
    EXPECT_TRUE(b->is<par_family>());
    EXPECT_EQ(static_cast<par_family*>(b)->flag, 1);
    EXPECT_EQ(b->x, 10);
    EXPECT_EQ(b->image_alpha, 0.3);
    EXPECT_EQ(b->alarm[1], 7);
    EXPECT_EQ(f.engine.count<obj_child_b>(), 1);
    EXPECT_EQ(f.engine.count<obj_child_a>(), 0);
    EXPECT_EQ(f.engine.all_instances().front(), b) << "keeps its place in the creation order";
    EXPECT_EQ(journal, (std::vector<std::string>{"p:create"})) << "neither creation nor destruction runs";
    ASSERT_TRUE(b->on_path()) << "the path under way goes on";
    f.engine.frame();
    EXPECT_EQ(b->x, 12) << "along the path, placed where the old type started it";
    EXPECT_EQ(b->y, 20);
    (void)first;
}

TEST_F(RuntimeTest, DrawsFromGreatestDepthAndCreationOrderWithinADepth) {
    f.engine.start(f.room("room_a"));
    probe("front")->depth = -10;
    probe("back")->depth = 50;
    // The two middle probes keep their default depth, which lies between 50 and -10, so only their
    // age decides between them.
    probe("mid1");
    probe("mid2");
    journal.clear();
    f.engine.frame();
    std::vector<std::string> draws;
    for (auto& j : journal)
        if (j.find(":draw") != std::string::npos) draws.push_back(j);
    EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "mid1:draw", "mid2:draw", "front:draw"}));
}

// The move comes before the slowdown: 3.5, then 2.5, 1.5 and 0.5 add up to 3.5, 6, 7.5 and 8.
// Friction stops at 0 when the remaining 0.5 is less than its 1, so the instance does not start
// moving back.
TEST_F(RuntimeTest, SpeedMovesThenFrictionSlowsToZero) {
    f.engine.start(f.room("room_a"));
    obj_probe* a = probe("a");
    a->vspeed = 3.5;
    a->friction = 1;
    std::vector<double> ys;
    for (int i = 0; i < 5; ++i) {
        f.engine.frame();
        ys.push_back(a->y);
    }
    EXPECT_EQ(ys, (std::vector<double>{3.5, 6, 7.5, 8, 8}));
    EXPECT_EQ(a->vspeed, 0);
}

TEST_F(RuntimeTest, PathsStopRestartOrContinueAtTheirEnd) {
    const Path line("line", {{0, 0}, {10, 0}});
    struct Case {
        PathEnd end;
        bool relative;
        double x_after_15_frames;
        bool still_on_path;
    };
    // The path is 10 pixels long and is walked at 1 a frame, so 15 frames overrun it by 5. An
    // absolute path takes the walker to the path's own coordinates and stops at 10. Restarting
    // goes back to 100 and reaches 105, while continuing goes on from 110 to 115.
    for (const Case c : {Case{PathEnd::Stop, false, 10, false}, Case{PathEnd::Restart, true, 105, true},
                         Case{PathEnd::Continue, true, 115, true}}) {
        // A fresh engine for each case keeps one walker out of the next one's room.
        EngineFixture g;
        g.engine.start(g.room("room_a"));
        struct obj_walker : Instance {
            SW_OBJECT(obj_walker, Instance)
            int ends = 0;
            void on_path_end() override { ++ends; }
        };
        auto* w = g.engine.create<obj_walker>(100, 50);
        w->path_start(line, 1, c.end, c.relative);
        for (int i = 0; i < 15; ++i) g.engine.frame();
        EXPECT_NEAR(w->x, c.x_after_15_frames, 1e-6) << int(c.end);
        EXPECT_EQ(w->y, c.relative ? 50 : 0);
        EXPECT_EQ(w->on_path(), c.still_on_path);
        EXPECT_EQ(w->ends, 1);
    }
}

// A toggle that turns into its other form while frozen halfway along a path must
// go on exactly where it stood, as the same instance, once it is woken.
TEST_F(RuntimeTest, TypeChangeWhileFrozenOnAPathGoesOnWhereItStood) {
    const Path line("line", {{0, 0}, {100, 0}});
    // Walks the same course with or without the type change and returns the state at the end, so
    // the plain run supplies the expected values.
    auto walk = [&](bool change) {
        EngineFixture g;
        g.engine.start(g.room("room_a"));
        auto* a = g.engine.create<obj_child_a>(0, 40);
        a->path_start(line, 2, PathEnd::Stop, true);
        a->alarm[3] = 9;
        a->image_blend = make_colour(10, 20, 30);
        // Five frames at 2 pixels bring it to x = 10 of a 100-pixel path, well short of the end,
        // so the path is still under way both at the freeze and at the final comparison.
        for (int i = 0; i < 5; ++i) g.engine.frame();
        g.engine.deactivate(a);
        // The id is read before the change, since the old pointer is not used once the instance
        // may have been replaced.
        const int id = a->id();
        Instance* now = change ? g.engine.change_type(a, obj_child_b::static_type()) : a;
        g.engine.frame();
        EXPECT_FALSE(now->active()) << "a frozen instance stays frozen through the change";
        EXPECT_EQ(now->id(), id);
        g.engine.activate_all();
        for (int i = 0; i < 5; ++i) g.engine.frame();
        return std::vector<double>{now->x, now->y, now->path_position, double(now->alarm[3]), double(now->on_path()),
                                   double(now->image_blend)};
    };
    EXPECT_EQ(walk(true), walk(false));
}

TEST_F(RuntimeTest, CollisionsAndContactUseHalfOpenBoxes) {
    f.engine.start(f.room("room_a"));
    obj_probe* a = probe("a", 0, 0);
    // The boxes cover 0 to 10 and 10 to 20 with the far edge left out, so they share an edge but
    // no pixel. A shift of 1 is enough to overlap.
    obj_probe* b = probe("b", 10, 0);  // touching, not overlapping
    EXPECT_EQ(f.engine.place_meeting(*a, a->x, a->y, obj_probe::static_type()), nullptr);
    EXPECT_EQ(f.engine.place_meeting(*a, a->x + 1, a->y, obj_probe::static_type()), b);
    b->x = 17;
    // The right edge is at 10 and the obstacle at 17, so contact comes after 7 pixels, before the
    // 13 allowed in the call.
    f.engine.move_contact(*a, 1, 0, 13, &obj_probe::static_type());
    EXPECT_EQ(a->x, 7);
}

TEST_F(RuntimeTest, CollisionHandlersFireAfterMotionForEachOverlappingInstanceOfTheirType) {
    struct obj_bumper : Instance {
        SW_OBJECT(obj_bumper, Instance)
        std::vector<std::string> hits;
        void on_collision(Instance& other) override {
            // Noting x before it is reset shows that the handler sees the position after the move,
            // here 12.
            hits.push_back(other.name() + "@" + std::to_string(int(x)));
            x = xprevious;  // back off, as the puzzle tiles do
            hspeed = 0;
        }
    };
    f.engine.start(f.room("room_a"));
    auto* b = f.engine.create<obj_bumper>(0, 0);
    b->sprite_index = box;
    // The wall's type has to be listed here, as the handler is expected for instances of the
    // listed types.
    b->collides_with = {&obj_probe::static_type()};
    // Steps of 4 put the right edge at 14, 18 and 22. The wall starts at 21, so the third frame is
    // the first overlap. The handler goes back to x = 8 and stops, and the two frames left add no
    // further hit.
    b->hspeed = 4;
    probe("wall", 21, 0);
    for (int i = 0; i < 5; ++i) f.engine.frame();
    EXPECT_EQ(b->hits, (std::vector<std::string>{"obj_probe@12"})) << "moved 4 a frame, overlapped at 12";
    EXPECT_EQ(b->x, 8);
}

TEST_F(RuntimeTest, RestartRecreatesTheRoomAndPersistentInstancesSurvive) {
    const RoomId r = f.room("room_a", {{&obj_probe::static_type(), 1, 1, {}}});
    f.engine.start(r);
    obj_probe* keeper = probe("keeper");
    keeper->persistent = true;
    // The room's own probe is older than the keeper and so stands at the front. Moving it to 99
    // tells it apart from the fresh one, which is placed at 1 again.
    f.engine.all_instances().front()->x = 99;
    journal.clear();
    f.engine.room_restart();
    f.engine.frame();
    ASSERT_EQ(f.engine.all_instances().size(), 2u);
    // The keeper is now the older of the two, as the recreated probe comes after it. This also
    // makes the new probe's room start the last entry, with the keeper's somewhere before it.
    EXPECT_EQ(f.engine.all_instances()[0], keeper);
    EXPECT_EQ(f.engine.all_instances()[1]->x, 1);
    EXPECT_EQ(journal.back(), "p:room_start");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "keeper:room_start"), journal.end());
}

TEST_F(RuntimeTest, GameEndStopsAfterTheFrame) {
    f.engine.start(f.room("room_a"));
    probe("a");
    f.engine.game_end();
    f.engine.frame();
    EXPECT_TRUE(f.engine.ended());
    // Once the game has ended, a further frame must run no handler at all.
    journal.clear();
    f.engine.frame();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace sw::test
