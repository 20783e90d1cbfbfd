#include "shell/recording.h"

#include <allegro.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <system_error>

#include "shell/callbacks.h"
#include "shell/ending_watch.h"
#include "shell/file_reader.h"

namespace {

std::string system_error(int error)
{
    return std::generic_category().message(error);
}

bool all_digits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The longest name a folder entry may have here, and what a temporary adds to the file's name:
// ".tmp.", a process id and "." with six letters of its own.
constexpr std::size_t LONGEST_NAME = 255;
constexpr std::size_t TEMPORARY_SUFFIX = 5 + 10 + 1 + 6;

struct split_path {
    std::string folder;  // with its last slash, or "" for the working folder
    std::string name;
};

split_path split(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The start of the temporaries' names for `path`: its name cut short enough that a file name
// of any legal length still leaves room for the suffix.
std::string temporary_prefix(const std::string& path)
{
    const split_path p = split(path);
    return p.name.substr(0, LONGEST_NAME - TEMPORARY_SUFFIX) + ".tmp.";
}

// A temporary file of a recorder of the same file whose process has ended: the prefix, the
// process id, and (since temporaries are made by mkostemp) "." and six more letters.
bool left_by_an_ended_recorder(const std::string& name, const std::string& prefix)
{
    if (name.rfind(prefix, 0) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    const std::string digits = rest.substr(0, dot);
    if (!all_digits(digits) || (dot != std::string::npos && rest.size() - dot != 7))
        return false;
    const long pid = std::atol(digits.c_str());
    return pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void remove_ended_recorders_files(const std::string& path)
{
    const std::string folder = split(path).folder.empty() ? "./" : split(path).folder;
    const std::string prefix = temporary_prefix(path);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir))
        if (left_by_an_ended_recorder(entry->d_name, prefix))
            unlink((folder + entry->d_name).c_str());
    closedir(dir);
}

bool write_all(int fd, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The file to play back, read whole; a pipe, a device or a file too large is refused unread.
bool read_recording(const std::string& path, std::string& text, std::string& why)
{
    const file_read outcome = read_regular_file(path, MOST_RECORDING_BYTES, text);
    if (outcome)
        return true;
    const bool unopened = outcome.what == file_read::trouble::cannot_open ||
                          outcome.what == file_read::trouble::cannot_read;
    why = (unopened ? "cannot read it: " : "") + why_unread(outcome, MOST_RECORDING_BYTES);
    return false;
}

bool read_and_check(const std::string& path, journey& j, std::string& why)
{
    try {
        std::string text;
        return read_recording(path, text, why) && from_text(text, j, why);
    } catch (const std::bad_alloc&) {
        why = "there is not enough memory to play it back";
        return false;
    }
}

// What runs while a game is recorded or played back.
struct session {
    std::string path;
    bool recording = false;
    journey j;
    recording_file file;
    std::unique_ptr<control_recorder> recorder;
    std::unique_ptr<control_player> player;
    std::unique_ptr<clock_seam> clock;
    playback_clock* playback = nullptr;
};

std::unique_ptr<session> current;
outside_world world;

// Allegro's handlers in place of the game's own while a session runs: they tell the outside
// world, and the clock tells the game at its next look. The volume follows the window's focus
// as it does in every game.
void count_tick()
{
    world.tick();
}

void focus_lost()
{
    set_volume(0, 0);
    if (current->recording)
        world.set_focus_away(true);
}

void focus_back()
{
    set_volume(DIGIVOLUME, MIDIVOLUME);
    if (current->recording)
        world.set_focus_away(false);
}

void end_asked()
{
    world.ask_to_end();
}

// The game's clock moves only at its looks, which a playback paces as the recording did: the
// watch on a stopped clock looks at the library's own ticks instead.
void take_over_the_library()
{
    remove_int(timer_handler);
    hand_focus_changes_to(focus_lost, focus_back);
    timer = 0;
    pause_request = false;
    install_int_ex(count_tick, BPS_TO_TIMER(60));
    hand_exit_requests_to(end_asked);
    watch_clock_ticks(world.ticks);
}

int say(const std::string& line)
{
    std::fprintf(stderr, "quindle: %s\n", line.c_str());
    return 1;
}

int finish_recording(session& s, const journey_end& end)
{
    s.j.reads = s.recorder->reads;
    s.j.shown = s.recorder->frame_hashes;
    s.j.frames_digest = fold_hashes(s.j.shown);
    s.j.end = end;
    std::string why;
    if (!s.file.keep(to_text(s.j), why))
        return say(s.path + ": the recording could not be kept (" + why + "); " + s.path +
                   " is left as it was");
    return 0;
}

int finish_playback(session& s, const journey_end& end)
{
    playback_clock& clock = *s.playback;
    if (!clock.trouble.empty())
        return say(s.path + ": " + clock.trouble);
    if (clock.stopped_by_player())
        return 0;
    const control_player& player = *s.player;
    if (player.first_difference >= 0)
        return say(s.path + ": playback stopped: the screen at read " +
                   std::to_string(player.first_difference) + " differs from the recording");
    if (player.overrun > 0 || player.next != s.j.reads.size() ||
        clock.looks_taken() != s.j.looks.size())
        return say(s.path + ": the game ended at read " + std::to_string(player.next) + " of " +
                   std::to_string(s.j.reads.size()) + ", not where the recording did");
    if (!(end == s.j.end))
        return say(s.path + ": the game ended elsewhere than the recording did");
    return 0;
}

}  // namespace

void outside_world::tick()
{
    ticks++;
    news++;
    news.notify_all();
}

void outside_world::set_focus_away(bool away)
{
    focus_away = away;
    news++;
    news.notify_all();
}

void outside_world::ask_to_end()
{
    end_asked = true;
    news++;
    news.notify_all();
}

void outside_world::wait_for_news(unsigned seen)
{
    news.wait(seen);
}

recording_clock::recording_clock(clock_seam& inner, outside_world& world, journey& j,
                                 const std::vector<controls>& reads_made)
    : inner(inner), world(world), j(j), reads_made(reads_made), taken(world.ticks.load())
{
}

void recording_clock::rest(unsigned milliseconds)
{
    inner.rest(milliseconds);
    look();
}

// A look is taken only when there is something to learn, so that a wait costs one look a tick.
void recording_clock::wait_for_tick(unsigned seen)
{
    while (timer.load() == seen && !exit_request) {
        const unsigned news = world.news.load();
        if (something_new())
            look();
        else
            world.wait_for_news(news);
    }
}

bool recording_clock::something_new() const
{
    return world.ticks.load() != taken || world.focus_away.load() != pause_request.load() ||
           (world.end_asked.load() && !exit_request);
}

void recording_clock::look()
{
    const unsigned now = world.ticks.load();
    const unsigned ticks = now - taken;
    taken = now;
    timer += ticks;
    const std::size_t look_number = j.looks.size();
    j.looks.push_back(ticks);
    const bool away = world.focus_away.load();
    if (away != pause_request.load()) {
        pause_request = away;
        j.outside.push_back({look_number, reads_made.size(), away ? "lose_focus" : "regain_focus"});
    }
    if (world.end_asked.load() && !exit_request) {
        exit_request = 1;
        j.outside.push_back({look_number, reads_made.size(), "close"});
    }
}

playback_clock::playback_clock(clock_seam& inner, outside_world& world, const journey& j,
                               const control_player& player)
    : inner(inner), world(world), j(j), player(player), last_look_tick(world.ticks.load())
{
}

void playback_clock::rest(unsigned milliseconds)
{
    inner.rest(milliseconds);
    look();
}

void playback_clock::wait_for_tick(unsigned seen)
{
    while (timer.load() == seen && !exit_request)
        look();
}

// Waits until the world's clock has run on from the last look as far as the recording's did,
// so that every screen stays up at least as long as it did. A playback that has fallen behind
// stays behind rather than hurry through what comes next.
void playback_clock::pace(unsigned ticks)
{
    for (;;) {
        const unsigned news = world.news.load();
        const unsigned now = world.ticks.load();
        if (static_cast<int>(now - last_look_tick - ticks) >= 0 || world.end_asked.load()) {
            last_look_tick = now;
            return;
        }
        world.wait_for_news(news);
    }
}

void playback_clock::stop(const std::string& why)
{
    if (trouble.empty())
        trouble = why;
    exit_request = 1;
}

void playback_clock::look()
{
    if (player.first_difference >= 0)
        return stop("playback stopped: the screen at read " +
                    std::to_string(player.first_difference) + " differs from the recording");
    if (player.overrun > 0)
        return stop("playback stopped: the game read the controls more often than recorded");
    if (next >= j.looks.size())
        return stop("playback stopped: the game went on after the recording ended");
    pace(j.looks[next]);
    timer += j.looks[next];
    for (; next_outside < j.outside.size() && j.outside[next_outside].look == next;
         next_outside++) {
        const outside_event& e = j.outside[next_outside];
        if (e.read != player.next)
            return stop("playback stopped: at look " + std::to_string(next) +
                        " the game had read " + std::to_string(player.next) +
                        " controls, the recording " + std::to_string(e.read));
        if (e.what == "close")
            exit_request = 1;
        else
            pause_request = e.what == "lose_focus";
    }
    if (world.end_asked.load() && !exit_request) {
        stopped_by_hand = true;
        exit_request = 1;
    }
    next++;
}

recording_file::~recording_file()
{
    abandon();
}

void recording_file::abandon()
{
    if (fd < 0)
        return;
    close(fd);
    fd = -1;
    unlink(temp.c_str());
}

// Whatever is at the path may be replaced by the recording when it is a regular file, a
// symbolic link (the link goes, what it points to stays as it was) or nothing; a folder, a pipe
// or a device stays as it is.
bool recording_file::open(const std::string& where, std::string& why)
{
    path = where;
    struct stat found {};
    if (lstat(path.c_str(), &found) == 0 && !S_ISREG(found.st_mode) && !S_ISLNK(found.st_mode)) {
        why = S_ISDIR(found.st_mode) ? "it is a folder" : "it is not a regular file";
        return false;
    }
    remove_ended_recorders_files(path);
    // A new file of the game's own, whatever else may be at names like it: never a link
    // someone placed there, never another's file.
    std::string name =
        split(path).folder + temporary_prefix(path) + std::to_string(getpid()) + ".XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        why = "cannot write beside it: " + system_error(errno);
        return false;
    }
    temp = name;
    // mkostemp makes the file for its owner alone; a recording is as readable as any file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return true;
}

bool recording_file::keep(const std::string& text, std::string& why)
{
    if (fd < 0) {
        why = "no file was made ready";
        return false;
    }
    const bool written = write_all(fd, text) && fsync(fd) == 0;
    const int error = errno;
    const bool closed = close(fd) == 0;
    fd = -1;
    if (!written || !closed) {
        unlink(temp.c_str());
        why = system_error(written ? errno : error);
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        why = system_error(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

bool start_recording_or_playback(const settings& chosen, std::string& why)
{
    if (chosen.record_path.empty() && chosen.play_path.empty())
        return true;
    if (!chosen.record_path.empty() && !chosen.play_path.empty()) {
        why = "--record and --play cannot be used together";
        return false;
    }
    auto s = std::make_unique<session>();
    s->recording = !chosen.record_path.empty();
    s->path = s->recording ? chosen.record_path : chosen.play_path;
    std::string problem;
    bool ready = false;
    if (s->recording) {
        ready = s->file.open(s->path, problem);
        s->j.sky_flashes = chosen.window.flashes;
    } else {
        ready = read_and_check(s->path, s->j, problem);
        if (ready && (s->j.looks.empty() || s->j.shown.empty() || !s->j.events.empty())) {
            problem = "a journey of the tests, not a game recorded in its window";
            ready = false;
        }
    }
    if (!ready) {
        why = s->path + ": " + problem;
        return false;
    }
    current = std::move(s);
    return true;
}

bool sky_flashes_for_this_game(const settings& chosen)
{
    return current && !current->recording ? current->j.sky_flashes : chosen.window.flashes;
}

void take_over_the_outside(const BITMAP* picture)
{
    if (!current)
        return;
    session& s = *current;
    clock_seam& real_clock = game_clock();
    if (s.recording) {
        s.j.seed = static_cast<unsigned>(std::time(nullptr));
        s.recorder = std::make_unique<control_recorder>(control_input(), picture);
        s.clock = std::make_unique<recording_clock>(real_clock, world, s.j, s.recorder->reads);
    } else {
        s.player = std::make_unique<control_player>(s.j.reads, picture, &s.j.shown);
        auto playback = std::make_unique<playback_clock>(real_clock, world, s.j, *s.player);
        s.playback = playback.get();
        s.clock = std::move(playback);
    }
    std::srand(s.j.seed);
    take_over_the_library();
    use_clock_seam(s.clock.get());
}

int finish_recording_or_playback(const journey_end& end)
{
    if (!current)
        return 0;
    session& s = *current;
    return s.recording ? finish_recording(s, end) : finish_playback(s, end);
}
