// The drawing state the screens ask for: colour, blend mode, the clip box and the bound texture.
#include "render/draw.h"

#include "render/recorder.h"

// A record of the kind with every field zero.
static DrawRecord change_of(RecordKind kind)
{
    DrawRecord change{};
    change.kind = kind;
    return change;
}

void set_colour(const Colour &colour)
{
    DrawRecord change = change_of(RecordKind::colour);
    change.colour = colour;
    record(change);
}

void set_blend(Blend blend)
{
    DrawRecord change = change_of(RecordKind::blend);
    change.blend = blend;
    record(change);
}

void clip_to(int x, int y, int width, int height)
{
    DrawRecord change = change_of(RecordKind::clip);
    change.clip = ClipBox{x, y, width, height};
    record(change);
}

void clip_off()
{
    record(change_of(RecordKind::clip_off));
}

void bind_texture(std::uint32_t texture)
{
    DrawRecord change = change_of(RecordKind::bind);
    change.texture = texture;
    record(change);
}
