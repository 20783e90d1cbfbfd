/*
 * Draws the screens outside play into the catalogue's back buffer, placing sprites and block-font
 * text at fixed coordinates. The title and intro cards clear the buffer to grey first, while the
 * game-over card, the ending card and the pause box draw over whatever the buffer already holds.
 * Doubled headings are drawn small into the text scratch bitmap and then stretched, so each call
 * wipes that bitmap. The ending card's time comes from a frame count, split at 60 frames a second
 * into hours, minutes and seconds.
 */
#include "presentation/screens.h"

#include <allegro.h>

#include <cstdio>

#include "presentation/direct_draw.h"
#include "shell/state.h"

namespace {

// At 60 frames a second, a minute is 3600 frames and an hour is 216000.
constexpr int FRAMES_PER_SECOND = 60;
constexpr int FRAMES_PER_MINUTE = 60 * FRAMES_PER_SECOND;
constexpr int FRAMES_PER_HOUR = 60 * FRAMES_PER_MINUTE;
constexpr const char* PROMPT = "PRESS ENTER TO START";
constexpr const char* CREDITED = "the Quindle team";

int grey()
{
    return makecol(100, 100, 100);
}

int white()
{
    return makecol(255, 255, 255);
}

// A line written small into the text scratch bitmap, then drawn at twice its size.
void draw_enlarged(const asset_catalogue& assets, const char* text, int x, int y)
{
    // Without this clear, a longer earlier line would still show around the new one. The grey fill
    // is not the mask colour, so stretch_sprite draws it as an opaque grey box behind the doubled
    // text.
    clear_to_color(assets.textbuffer, grey());
    textprintf_ex(assets.textbuffer, assets.blockfont, 0, 0, white(), -1, "%s", text);
    // The whole scratch bitmap is doubled, not just the text's own width, so the box is always
    // twice the bitmap's size.
    stretch_sprite(assets.screenbuffer, assets.textbuffer, x, y, 2 * assets.textbuffer->w,
                   2 * assets.textbuffer->h);
}

void centred(const asset_catalogue& assets, int y, const std::string& text)
{
    textprintf_centre_ex(assets.screenbuffer, assets.blockfont, SCREENWIDTH / 2, y, white(), -1,
                         "%s", text.c_str());
}

}  // namespace

void clear_to_grey(const asset_catalogue& assets)
{
    fill_rectangle(assets.screenbuffer, 0, 0, SCREENWIDTH - 1, SCREENHEIGHT - 1, grey());
}

void draw_title_screen(const asset_catalogue& assets)
{
    clear_to_grey(assets);
    // Centred across the screen, 100 pixels from the top.
    draw_sprite(assets.screenbuffer, assets.title, (SCREENWIDTH - assets.title->w) / 2, 100);
    draw_title_prompt(assets, assets.screenbuffer, white());
}

void draw_title_prompt(const asset_catalogue& assets, BITMAP* target, int colour)
{
    textprintf_centre_ex(target, assets.blockfont, SCREENWIDTH / 2, 480, colour, -1, "%s", PROMPT);
}

void draw_intro_card(const asset_catalogue& assets, int lives, int level)
{
    clear_to_grey(assets);
    draw_sprite(assets.screenbuffer, assets.pondrel, 320, 300);
    textprintf_ex(assets.screenbuffer, assets.blockfont, 420, 350, white(), -1, "x %d", lives);
    // The level is zero-based: level 0 prints "LEVEL 1".
    const std::string title = "LEVEL " + std::to_string(level + 1);
    draw_enlarged(assets, title.c_str(), 270, 150);
}

void draw_game_over_card(const asset_catalogue& assets)
{
    draw_enlarged(assets, "GAME OVER", 230, 230);
}

void draw_ending_card(const asset_catalogue& assets, int score_timer)
{
    centred(assets, 170, "THANK YOU FOR PLAYING!");
    centred(assets, 220, "YOUR TIME - " + play_time_text(score_timer));
    centred(assets, 420, std::string("Game created by ") + CREDITED);
    centred(assets, 470, std::string("Music by ") + CREDITED);
    centred(assets, 520, std::string("Sounds by ") + CREDITED);
}

void draw_pause_box(const asset_catalogue& assets)
{
    // The black rectangle is one pixel larger on every side than the dark one drawn next, which
    // leaves a one-pixel black border.
    rectfill(assets.screenbuffer, 189, 259, 611, 341, makecol(0, 0, 0));
    rectfill(assets.screenbuffer, 190, 260, 610, 340, makecol(50, 50, 50));
    centred(assets, 267, "GAME PAUSED");
    centred(assets, 300, "PRESS ENTER TO RESUME");
}

play_time play_time_of(int score_timer)
{
    // For example, 225000 frames give 1 hour, then 9000 / 3600 = 2 minutes, then 1800 / 60 = 30
    // seconds, which prints as 01:02:30.
    return {score_timer / FRAMES_PER_HOUR, (score_timer % FRAMES_PER_HOUR) / FRAMES_PER_MINUTE,
            (score_timer % FRAMES_PER_MINUTE) / FRAMES_PER_SECOND};
}

std::string play_time_text(int score_timer)
{
    const play_time t = play_time_of(score_timer);
    char text[32];
    // Each field is padded to two digits, and hours above 99 print more digits rather than
    // wrapping.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hours, t.minutes, t.seconds);
    return text;
}
