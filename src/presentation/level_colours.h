// Each level's sky and its two ground strips, darker from level to level. The picture checks
// in tools/look read this table too, so they always judge the pictures on the game's colours:
// keep one row a level in this plain form.
#pragma once

struct rgb {
    int r, g, b;
};

struct level_palette {
    rgb sky, upper_strip, lower_strip;
};

constexpr level_palette LEVEL_COLOURS[5] = {
    {{166, 235, 255}, {29, 114, 0}, {9, 94, 0}}, {{136, 195, 215}, {24, 99, 0}, {7, 79, 0}},
    {{106, 155, 175}, {19, 84, 0}, {5, 64, 0}},  {{76, 115, 135}, {14, 69, 0}, {3, 49, 0}},
    {{46, 75, 95}, {9, 54, 0}, {1, 34, 0}},
};
