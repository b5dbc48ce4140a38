// The frame recorder: a frame's draws and drawing-state changes kept as plain records and sent to GL at the frame's end, or not at all when both buffers already show that frame.
#include "render/recorder.h"

#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/view.h"
#include "render/platform.h"

// Every field is four bytes wide, so a record has no padding and two frames compare byte for byte.
static_assert(sizeof(DrawRecord) == 21 * sizeof(std::uint32_t), "DrawRecord has padding");

// The frame being recorded, and the frame last submitted; both keep their capacity.
static std::vector<DrawRecord> frame_records;
static std::vector<DrawRecord> shown_records;
// How many submissions in a row were of shown_records since the buffers were last known:
// from 2 on, the front and the back buffer both hold it.
static int shown_in_a_row = 0;
// Set by forget_shown_frames, which SDL's event filter may call from its own thread.
static std::atomic<bool> buffers_unknown{true};
static bool recording = false;
static bool last_submitted = false;
// The window the picture is drawn in, set by place_picture.
static int window_width = picture_width;
static int window_height = picture_height;
// Frames still to clear the bars with: both buffers, once the buffers are unknown.
static int bar_clears_due = 0;

// Under the usual blend function and an opaque current colour, a source alpha of 1 makes
// the blended pixel the source pixel itself, so blending can be left out.
static bool blending_keeps_source()
{
    if (!gl_reports_blend_function() || !glIsEnabled(GL_BLEND))
        return false;
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    GLfloat colour[4] = {0, 0, 0, 0};
    read_current_colour(colour);
    return source == GL_SRC_ALPHA && destination == GL_ONE_MINUS_SRC_ALPHA && colour[3] == 1;
}

// One corner of a quad as the vertex arrays take it: position, texture coordinate, colour.
struct QuadCorner {
    GLfloat x, y, z;
    GLfloat u, v;
    GLfloat r, g, b, a;
};

// The corners of the quads of one run, kept with their capacity from run to run.
static std::vector<QuadCorner> run_corners;

// The quad's corners turned by its angle about its bottom-left corner and moved there, in
// that order, with the sine and cosine the GL's own rotation takes; emitted counter-clockwise
// so that the quad faces the viewer under back-face culling (a negative width or height
// reverses them and culls it).
static void add_corners(const QuadRecord &quad, const GLfloat colour[4])
{
    const double radians = quad.angle * M_PI / 180.0;
    const GLfloat sine = static_cast<GLfloat>(std::sin(radians));
    const GLfloat cosine = static_cast<GLfloat>(std::cos(radians));
    const auto corner = [&](GLfloat x, GLfloat y, GLfloat u, GLfloat v) {
        run_corners.push_back(QuadCorner{cosine * x - sine * y + quad.left, sine * x + cosine * y + quad.bottom,
                                         quad_depth, u, v, colour[0], colour[1], colour[2], colour[3]});
    };
    corner(0, quad.height, quad.u_left, quad.v_top);
    corner(0, 0, quad.u_left, quad.v_bottom);
    corner(quad.width, 0, quad.u_right, quad.v_bottom);
    corner(quad.width, quad.height, quad.u_right, quad.v_top);
}

// Quads are placed by their corners, so the modelview matrix is the identity for the draw.
static void draw_run_corners()
{
    if (run_corners.empty())
        return;
    const QuadCorner &first = run_corners.front();
    glLoadIdentity();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(QuadCorner), &first.x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(QuadCorner), &first.u);
    glColorPointer(4, GL_FLOAT, sizeof(QuadCorner), &first.r);
    // Every quad has one colour on its four corners, so flat shading gives the pixels smooth
    // shading gives, with less to interpolate per pixel (about 5 % of a frame in a software
    // rasteriser); the set-up's smooth shading is put back after the draw.
    glShadeModel(GL_FLAT);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(run_corners.size()));
    glShadeModel(GL_SMOOTH);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// A sprite's draw replaces the modelview matrix with its own placement; after a run it holds
// the placement of the run's last quad, as if each quad had been drawn with its own matrix.
static void leave_placed_at_last_quad(const DrawRecord *first, const DrawRecord *last)
{
    while (last != first && (last - 1)->kind != RecordKind::quad)
        --last;
    if (last == first)
        return;
    const QuadRecord &quad = (last - 1)->quad;
    glTranslatef(quad.left, quad.bottom, 0);
    glRotatef(quad.angle, 0, 0, 1);
}

// Quads and colour changes that follow one another go to the GL in one draw, each quad in the
// colour current at its place in the run.
static void send_run(const DrawRecord *first, const DrawRecord *last)
{
    GLfloat colour[4] = {1, 1, 1, 1};
    read_current_colour(colour);
    run_corners.clear();
    for (const DrawRecord *record = first; record != last; ++record) {
        if (record->kind == RecordKind::colour) {
            colour[0] = record->colour.r;
            colour[1] = record->colour.g;
            colour[2] = record->colour.b;
            colour[3] = record->colour.a;
        } else {
            add_corners(record->quad, colour);
        }
    }
    draw_run_corners();
    leave_placed_at_last_quad(first, last);
    // The current colour is undefined after a draw from a colour array: it is set to the
    // colour the run ends in.
    glColor4fv(colour);
}

// A background picture covering the window is drawn without blending, which gives the same
// pixels (a read-back test compares them) for about a third less work per pixel in a
// software rasteriser.
static void send_opaque_cover(const DrawRecord &cover)
{
    if (!blending_keeps_source()) {
        send_run(&cover, &cover + 1);
        return;
    }
    glDisable(GL_BLEND);
    send_run(&cover, &cover + 1);
    glEnable(GL_BLEND);
}

// Quads and colours can join a run; an opaque cover is drawn on its own.
static bool joins_run(const DrawRecord &record)
{
    return record.kind == RecordKind::colour || (record.kind == RecordKind::quad && record.opaque_cover != 1);
}

// The picture's place in GL window coordinates (origin bottom-left).
static ClipBox picture_box()
{
    return ClipBox{picture_view.x, window_height - picture_view.y - picture_view.height, picture_view.width,
                   picture_view.height};
}

// A distance along a side of the picture, in window pixels, to the nearest pixel edge.
static int scaled(int distance, int side, int picture_side)
{
    return static_cast<int>(std::lround(static_cast<double>(distance) * side / picture_side));
}

// A clip box in the picture's pixels, in window pixels: both edges of each side are scaled, so
// boxes that meet in the picture meet in the window.
static ClipBox clip_in_window(const ClipBox &clip)
{
    const ClipBox picture = picture_box();
    const int left = scaled(clip.x, picture.width, picture_width);
    const int bottom = scaled(clip.y, picture.height, picture_height);
    return ClipBox{picture.x + left, picture.y + bottom,
                   scaled(clip.x + clip.width, picture.width, picture_width) - left,
                   scaled(clip.y + clip.height, picture.height, picture_height) - bottom};
}

static void clip_window_box(const ClipBox &box)
{
    glScissor(box.x, box.y, box.width, box.height);
}

// The four strips of the window beside the picture, cleared to the clear colour (black); at
// most two of them are not empty. The frame's clip box is left as it was.
static void clear_bars()
{
    const ClipBox picture = picture_box();
    const ClipBox bars[4] = {
        {0, 0, picture.x, window_height},
        {picture.x + picture.width, 0, window_width - picture.x - picture.width, window_height},
        {0, 0, window_width, picture.y},
        {0, picture.y + picture.height, window_width, window_height - picture.y - picture.height},
    };
    const auto empty = [](const ClipBox &bar) { return bar.width <= 0 || bar.height <= 0; };
    if (std::all_of(bars, bars + 4, empty))
        return;
    const GLboolean clipped = glIsEnabled(GL_SCISSOR_TEST);
    GLint kept[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, kept);
    glEnable(GL_SCISSOR_TEST);
    for (const ClipBox &bar : bars) {
        if (empty(bar))
            continue;
        clip_window_box(bar);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glScissor(kept[0], kept[1], kept[2], kept[3]);
    if (!clipped)
        glDisable(GL_SCISSOR_TEST);
}

void view_picture()
{
    const ClipBox picture = picture_box();
    glViewport(picture.x, picture.y, picture.width, picture.height);
}

void place_picture(int width, int height)
{
    window_width = width;
    window_height = height;
    forget_shown_frames();
}

// A record that joins no run: a change of texture, blend function or clip box, or an opaque
// cover. Colours always join a run.
static void send_alone(const DrawRecord &record)
{
    switch (record.kind) {
    case RecordKind::bind:
        glBindTexture(GL_TEXTURE_2D, record.texture);
        break;
    case RecordKind::quad:
        send_opaque_cover(record);
        break;
    case RecordKind::colour:
        break;
    case RecordKind::blend:
        glBlendFunc(GL_SRC_ALPHA, record.blend == Blend::additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        break;
    case RecordKind::clip:
        clip_window_box(clip_in_window(record.clip));
        glEnable(GL_SCISSOR_TEST);
        break;
    case RecordKind::clip_off:
        glDisable(GL_SCISSOR_TEST);
        break;
    }
}

// The records in their order, runs of quads and colours each in one draw.
static void send(const DrawRecord *first, const DrawRecord *last)
{
    while (first != last) {
        if (!joins_run(*first)) {
            send_alone(*first);
            ++first;
            continue;
        }
        const DrawRecord *run_end = first;
        while (run_end != last && joins_run(*run_end))
            ++run_end;
        send_run(first, run_end);
        first = run_end;
    }
}

void record(const DrawRecord &record)
{
    if (recording) {
        frame_records.push_back(record);
        return;
    }
    send(&record, &record + 1);
    forget_shown_frames();
}

void begin_frame()
{
    frame_records.clear();
    recording = true;
}

static bool same_as_shown()
{
    return frame_records.size() == shown_records.size()
        && std::memcmp(frame_records.data(), shown_records.data(), frame_records.size() * sizeof(DrawRecord)) == 0;
}

// The GL state a frame starts in is the state the frame before it left, and records equal to
// that frame's set the same state again, so equal records draw equal pixels.
bool submit_frame()
{
    recording = false;
    if (buffers_unknown.exchange(false)) {
        shown_in_a_row = 0;
        bar_clears_due = 2;
    }
    const bool same = same_as_shown();
    last_submitted = !same || shown_in_a_row < 2;
    if (!last_submitted)
        return false;
    if (bar_clears_due > 0) {
        --bar_clears_due;
        clear_bars();
    }
    send(frame_records.data(), frame_records.data() + frame_records.size());
    shown_in_a_row = same ? shown_in_a_row + 1 : 1;
    frame_records.swap(shown_records);
    return true;
}

void present_frame()
{
    if (submit_frame())
        SDL_GL_SwapBuffers();
}

void forget_shown_frames()
{
    buffers_unknown = true;
}

bool last_frame_submitted()
{
    return last_submitted;
}
