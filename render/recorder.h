// The frame recorder: a frame's draws and drawing-state changes kept as plain records and sent to GL at the frame's end, or not at all when both buffers already show that frame.
#pragma once

#include <cstdint>

#include "render/palette.h"

// Every quad lies in the plane z = quad_depth in front of the camera.
constexpr float quad_depth = -1.81f;

// A textured quad in GL units: its bottom-left corner before the rotation (in degrees, about
// that corner), its size and its texture corners.
struct QuadRecord {
    float left;
    float bottom;
    float width;
    float height;
    float angle;
    float u_left;
    float u_right;
    float v_top;
    float v_bottom;
};

struct ClipBox {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

enum class RecordKind : std::uint32_t { bind, quad, colour, blend, clip, clip_off };

// One draw or state change. Only the fields of its kind are set, the others stay zero.
struct DrawRecord {
    RecordKind kind;
    std::uint32_t texture;       // bind
    Blend blend;                 // blend
    std::uint32_t opaque_cover;  // quad: 1 for an opaque picture that covers the window
    Colour colour;               // colour
    ClipBox clip;                // clip
    QuadRecord quad;             // quad
};

// Outside a frame the record is sent to GL at once (and the buffers no longer hold a frame the
// recorder knows); inside one it is kept for the frame's submission.
void record(const DrawRecord &record);

// Starts recording a frame.
void begin_frame();
// Stops recording and sends the frame's records to GL in their order, unless the frame is the
// very one both buffers already hold; returns whether it sent them. The loop swaps after a
// frame it sent (present_frame); tests read the back buffer in between.
bool submit_frame();
// submit_frame, then the buffer swap when the frame was sent.
void present_frame();
// The buffers no longer hold what was last submitted (an exposed or re-created window, new
// textures): the next frames are submitted until both buffers hold the same frame again.
// Safe to call from SDL's event filter.
void forget_shown_frames();
// The window's size in pixels, with picture_view the picture's place in it: clip boxes, given
// in the picture's pixels, are moved and scaled there, and the black bars around the picture are
// cleared with the first frames sent after the buffers were forgotten. Set with every window.
void place_picture(int window_width, int window_height);
// GL's viewport set to the picture's place in the window given to place_picture.
void view_picture();
// For tests: whether the last frame ended by submit_frame was sent to GL.
bool last_frame_submitted();
