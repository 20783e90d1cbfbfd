// Recorded journeys played again through the real loops: the controls of every pass and the
// outside events are all a journey needs to give the same frames and the same end every time.
// The journeys kept in tests/replays are regression tests; after a deliberate change to what
// the game shows, write them again with QUINDLE_WRITE_JOURNEYS=1 and look at what changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "flow/program.h"
#include "support/game_stage.h"
#include "support/journey.h"

namespace {

const std::filesystem::path KEPT_JOURNEYS =
    std::filesystem::path(QUINDLE_SOURCE_DIR) / "tests" / "replays";

struct recording {
    journey j;
    std::vector<std::uint64_t> frame_hashes;
    int pauses = 0;  // how many times the pause tune was read
    int thunders = 0;
};

recording record(const std::function<void(game_stage&)>& script, unsigned seed)
{
    game_stage stage;
    recording r;
    r.j.seed = seed;
    stage.noting = &r.j;
    control_recorder recorder(control_input(), stage.g->display);
    script(stage);
    std::srand(seed);
    run_program(*stage.g);
    EXPECT_FALSE(stage.timed_out);
    r.j.sky_flashes = stage.g->flow.sky_flashes;
    r.j.reads = recorder.reads;
    r.frame_hashes = recorder.frame_hashes;
    r.j.frames_digest = fold_hashes(recorder.frame_hashes);
    r.j.end = end_of(*stage.g);
    for (const sound_event& e : stage.seam.of("read"))
        r.pauses += e.subject == stage.g->assets.pausetune;
    r.thunders = stage.seam.plays(stage.g->assets.lightningsound);
    return r;
}

void start_from_title(game_stage& s)
{
    s.then([&s] { return s.on_title(); }, [] {});
    s.after(5, [&s] { s.hold(KEY_ENTER, 3); });
}

// Walks with `walk` held, jumping, running, backdashing and ducking on the way. From the start
// of level 1 the way to walk is left: there is a pit on the right.
void play_a_while(game_stage& s, int walk = KEY_LEFT)
{
    s.then([&s] { return s.playing(); }, [&s, walk] { s.press(walk); });
    s.after(20, [&s] { s.hold(KEY_X, 12); });
    s.after(30, [&s] { s.hold(KEY_Z, 20); });
    s.after(30, [&s, walk] {
        s.release(walk);
        s.hold(KEY_C, 4);
    });
    s.after(20, [&s] { s.hold(KEY_DOWN, 10); });
}

void close_after(game_stage& s, unsigned ticks)
{
    s.after(ticks, [&s] { s.close_window(); });
}

struct scripted_journey {
    const char* name;  // also the kept file's name
    unsigned seed;
    std::function<void(game_stage&)> script;
    std::function<void(const recording&)> shows;  // what the journey is about
};

const scripted_journey journeys[] = {
    {"level_completed", 11,
     [](game_stage& s) {
         start_from_title(s);
         play_a_while(s);
         s.after(10, [&s] { s.walk_into_exit(); });
         // Level 2 has spikes to the left: a jump on the spot.
         s.then([&s] { return s.playing(); }, [&s] { s.hold(KEY_X, 12); });
         close_after(s, 60);
     },
     [](const recording& r) {
         EXPECT_EQ(r.j.end.level, 1);
         EXPECT_EQ(r.j.end.lives, 3);
     }},
    {"death_after_checkpoint", 12,
     [](game_stage& s) {
         start_from_title(s);
         play_a_while(s);
         s.after(10, [&s] {
             tile_cell post{};
             find_tile(s.g->map, 0, TILE_CHECKPOINT, post);
             s.place(post.column * TILE_SIZE, post.row * TILE_SIZE);
         });
         s.after(20, [&s] { s.fall_out(); });
         play_a_while(s);
         close_after(s, 30);
     },
     [](const recording& r) {
         EXPECT_TRUE(r.j.end.checkpoint);
         EXPECT_EQ(r.j.end.lives, 2);
         EXPECT_EQ(r.j.end.level, 0);
     }},
    {"secret_code", 13,
     [](game_stage& s) {
         for (int code : {KEY_LEFT, KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_Z, KEY_X,
                          KEY_Z, KEY_X})
             s.after(4, [&s, code] { s.hold(code, 2); });
         start_from_title(s);
         play_a_while(s);
         close_after(s, 30);
     },
     [](const recording& r) {
         EXPECT_EQ(r.j.end.cheating, 1);
         EXPECT_EQ(r.j.end.lives, 30);
     }},
    {"pause", 14,
     [](game_stage& s) {
         start_from_title(s);
         play_a_while(s);
         s.after(10, [&s] { s.hold(KEY_ENTER, 3); });
         s.after(40, [&s] {
             mouse_b = 1;
             mouse_x = 400;
             mouse_y = 300;
         });
         s.after(5, [&s] { mouse_b = 0; });
         s.after(40, [&s] { s.hold(KEY_ENTER, 3); });
         s.after(20, [&s] { s.lose_focus(); });
         s.after(45, [&s] { s.regain_focus(); });
         s.after(20, [&s] { s.hold(KEY_ENTER, 3); });  // the focus loss left the game paused
         play_a_while(s);
         close_after(s, 30);
     },
     [](const recording& r) {
         EXPECT_EQ(r.pauses, 2) << "the start press and the focus loss";
         EXPECT_EQ(r.j.end.level, 0);
     }},
    // The stormy level with the sky's flash turned off: the thunder and the wake-up remain.
    {"no_sky_flash", 15,
     [](game_stage& s) {
         s.g->flow.sky_flashes = false;
         start_from_title(s);
         for (int level = 0; level < LEVEL_COUNT - 1; level++)
             s.then([&s] { return s.playing(); }, [&s] { s.walk_into_exit(); });
         s.then([&s] { return s.playing() && s.g->run.level == LEVEL_COUNT - 1; }, [] {});
         play_a_while(s, KEY_RIGHT);
         close_after(s, 600);
     },
     [](const recording& r) {
         EXPECT_FALSE(r.j.sky_flashes);
         EXPECT_EQ(r.j.end.level, LEVEL_COUNT - 1);
         EXPECT_GE(r.thunders, 2);
     }},
};

std::string kept_file(const char* name)
{
    return (KEPT_JOURNEYS / (std::string(name) + ".journey")).string();
}

journey read_kept(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    journey j;
    std::string why;
    EXPECT_TRUE(from_text(text.str(), j, why)) << path << ": " << why;
    return j;
}

void expect_replays_as_recorded(const journey& j, const std::vector<std::uint64_t>* hashes)
{
    const replay_result again = replay(j);
    EXPECT_FALSE(again.timed_out);
    EXPECT_EQ(again.overrun, 0) << "the game asked for controls the journey did not have";
    EXPECT_EQ(again.reads_used, j.reads.size()) << "the game ended before the journey did";
    EXPECT_EQ(again.end, j.end);
    EXPECT_EQ(fold_hashes(again.frame_hashes), j.frames_digest);
    if (hashes) {
        ASSERT_EQ(again.frame_hashes.size(), hashes->size());
        for (std::size_t i = 0; i < hashes->size(); i++)
            ASSERT_EQ(again.frame_hashes[i], (*hashes)[i]) << "first different frame: read " << i;
    }
}

}  // namespace

// Each scripted journey, recorded, written as text, read back and replayed twice, gives the
// recording's frames, one by one, and its end.
TEST(Replay, ARecordedJourneyReplaysFrameForFrame)
{
    for (const scripted_journey& sj : journeys) {
        SCOPED_TRACE(sj.name);
        const recording r = record(sj.script, sj.seed);
        sj.shows(r);
        journey from_file;
        std::string why;
        ASSERT_TRUE(from_text(to_text(r.j), from_file, why)) << why;
        ASSERT_EQ(from_file.reads.size(), r.j.reads.size());
        for (int time = 0; time < 2; time++)
            expect_replays_as_recorded(from_file, &r.frame_hashes);
        if (std::getenv("QUINDLE_WRITE_JOURNEYS"))
            std::ofstream(kept_file(sj.name)) << to_text(r.j);
    }
}

TEST(Replay, KeptJourneysStillPlayTheSame)
{
    for (const scripted_journey& sj : journeys) {
        SCOPED_TRACE(sj.name);
        const std::string path = kept_file(sj.name);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        expect_replays_as_recorded(read_kept(path), nullptr);
    }
}

// The replay notices a journey that has been tampered with: other controls, or controls
// missing before the window is closed.
TEST(Replay, ADifferentJourneyDoesNotPassForTheRecordedOne)
{
    const journey kept = read_kept(kept_file("level_completed"));
    ASSERT_FALSE(kept.reads.empty());

    journey no_jump = kept;
    for (controls& c : no_jump.reads)
        c.jump = false;
    EXPECT_NE(fold_hashes(replay(no_jump).frame_hashes), kept.frames_digest);

    journey cut_short = kept;
    cut_short.reads.resize(kept.reads.size() / 2);
    const replay_result r = replay(cut_short);
    EXPECT_GT(r.overrun, 0);
}

// The journey keeps that the sky did not flash: read back it still says so, and played with
// the flash it shows other screens, so playback must take the recorded choice.
TEST(Replay, AJourneyKeepsWhetherTheSkyFlashed)
{
    const journey kept = read_kept(kept_file("no_sky_flash"));
    EXPECT_FALSE(kept.sky_flashes);
    journey flashing = kept;
    flashing.sky_flashes = true;
    EXPECT_NE(fold_hashes(replay(flashing).frame_hashes), kept.frames_digest);
}

TEST(JourneyText, RefusesWhatIsNotAJourney)
{
    const char* bad[] = {"",
                         "quindle\n",
                         "quindle journey\nread 0 -\n",
                         "quindle journey\nread 2 Q\n",
                         "quindle journey\nevent 5 dance\n",
                         "quindle journey\nevent x close\n",
                         "quindle journey\nplace 1 2\n"};
    for (const char* text : bad) {
        journey j;
        std::string why;
        EXPECT_FALSE(from_text(text, j, why)) << text;
        EXPECT_FALSE(why.empty());
    }
}
