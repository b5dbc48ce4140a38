// The frame recorder: a frame's draws and drawing-state changes kept as plain records and sent to GL at the frame's end, or not at all when both buffers already show that frame.
#include "render/recorder.h"

#include <SDL.h>
#include <GL/gl.h>

#include <atomic>
#include <cstring>
#include <vector>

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

// Under the usual blend function and an opaque current colour, a source alpha of 1 makes
// the blended pixel the source pixel itself, so blending can be left out.
static bool blending_keeps_source()
{
    if (!glIsEnabled(GL_BLEND))
        return false;
    GLint source = 0;
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    return source == GL_SRC_ALPHA && destination == GL_ONE_MINUS_SRC_ALPHA && colour[3] == 1;
}

// Emitted counter-clockwise so that the quad faces the viewer under back-face culling; a
// negative width or height reverses it and culls it.
static void send_quad(const QuadRecord &quad)
{
    glLoadIdentity();
    glTranslatef(quad.left, quad.bottom, 0);
    glRotatef(quad.angle, 0, 0, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(quad.u_left, quad.v_top);
    glVertex3f(0, quad.height, quad_depth);
    glTexCoord2f(quad.u_left, quad.v_bottom);
    glVertex3f(0, 0, quad_depth);
    glTexCoord2f(quad.u_right, quad.v_bottom);
    glVertex3f(quad.width, 0, quad_depth);
    glTexCoord2f(quad.u_right, quad.v_top);
    glVertex3f(quad.width, quad.height, quad_depth);
    glEnd();
}

// A background picture covering the window is drawn without blending, which gives the same
// pixels (a read-back test compares them) for about a third less work per pixel in a
// software rasteriser.
static void send_opaque_cover(const QuadRecord &quad)
{
    if (!blending_keeps_source()) {
        send_quad(quad);
        return;
    }
    glDisable(GL_BLEND);
    send_quad(quad);
    glEnable(GL_BLEND);
}

static void send(const DrawRecord &record)
{
    switch (record.kind) {
    case RecordKind::bind:
        glBindTexture(GL_TEXTURE_2D, record.texture);
        break;
    case RecordKind::quad:
        if (record.opaque_cover == 1)
            send_opaque_cover(record.quad);
        else
            send_quad(record.quad);
        break;
    case RecordKind::colour:
        glColor4f(record.colour.r, record.colour.g, record.colour.b, record.colour.a);
        break;
    case RecordKind::blend:
        glBlendFunc(GL_SRC_ALPHA, record.blend == Blend::additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        break;
    case RecordKind::clip:
        glScissor(record.clip.x, record.clip.y, record.clip.width, record.clip.height);
        glEnable(GL_SCISSOR_TEST);
        break;
    case RecordKind::clip_off:
        glDisable(GL_SCISSOR_TEST);
        break;
    }
}

void record(const DrawRecord &record)
{
    if (recording) {
        frame_records.push_back(record);
        return;
    }
    send(record);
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
    if (buffers_unknown.exchange(false))
        shown_in_a_row = 0;
    const bool same = same_as_shown();
    last_submitted = !same || shown_in_a_row < 2;
    if (!last_submitted)
        return false;
    for (const DrawRecord &record : frame_records)
        send(record);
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
