// The colours the game draws with: the colour record, the blend modes and the one palette of the screens.
#pragma once

// A colour: red, green, blue, alpha.
struct Colour {
    float r, g, b, a;
};

// Normal alpha blending, or additive (the glows and particles add light to the picture).
enum class Blend { normal, additive };

constexpr Colour white{1, 1, 1, 1};
constexpr Colour translucent_white{1, 1, 1, 0.7f};
constexpr Colour dim_white{1, 1, 1, 0.6f};
constexpr Colour yellow{1, 1, 0, 1};
// A menu item under the pointer or the focus; a row or value of a page is yellow.
constexpr Colour item_hover{1, 1, 0, 0.9f};
constexpr Colour failure_red{1, 0.45f, 0.4f, 1};
// The glows added to the picture: the menu's on the pointer, the play screen's on the block.
constexpr Colour pointer_glow{1, 0.5f, 0.6f, 0.2f};
constexpr Colour block_glow{0.2f, 0.3f, 0.0f, 0.6f};
